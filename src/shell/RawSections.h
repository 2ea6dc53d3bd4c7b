#pragma once
// Sections of a settings file that hold free text instead of key=value lines
// ("FilesFilter", "RecentFiles", "Favourite", "SubStr"). Both functions work on the
// whole file text; line ends are normalised to CR LF first.
#include <QString>

namespace tvx::shell {

// The text between the header line "[name]" (any letter case, at the start of the text
// or of a line) and the line break before the next line beginning with "[". Empty when
// the name is empty or the section is missing.
QString ReadRawSection(const QString& wholeText, const QString& name);

// The whole text with the section's body replaced, or the section appended after a blank
// line when it is missing and body is not empty. The result has CR LF line ends.
QString WriteRawSection(const QString& wholeText, const QString& name, const QString& body);

}  // namespace tvx::shell
