#pragma once
// A few sections of the settings file keep lists as plain lines of text, not as
// key=value pairs (file filters, history, favorites, the substitution list). They are
// read and written as a whole, on the text of the whole file; any line ends are accepted.
#include <QString>

#include <functional>

namespace tvx::settings {

// The section's lines, without its header; the section ends where the next one begins.
// Empty for a missing section.
QString ReadRawSection(const QString& wholeText, const QString& name);

// The file text with the section's lines put in; a new section goes at the end, after a
// blank line. Lines end in CR LF, as the program writes its own files.
QString WriteRawSection(const QString& wholeText, const QString& name, const QString& body);

// Changes the section in a settings file: make gets the lines stored now and gives the
// lines to store. The same lines need no write, and no empty section is made. Goes through
// platform::updateIniText: under the file's lock, never over a file that could not be read.
bool UpdateRawSection(const QString& file, const QString& name,
                      const std::function<QString(const QString& stored)>& make, QString* error = nullptr);

}  // namespace tvx::settings
