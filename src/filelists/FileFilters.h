#pragma once
// The file-type filters of the file manager: item 0 lists the files with the current
// document's extension, the others come from the raw section "FilesFilter", a text of
// pairs name "|" mask list "|" ... that may run over several lines.
#include <QString>
#include <QStringList>

#include <vector>

namespace tvx::filelists {

struct FileFilter {
  QString name;   // for item 0 the whole caption
  QString masks;  // ";"-separated wildcard masks
  bool ownCaption = false;  // item 0: the name is the caption
  QString caption() const;
  // A quick filter asks for its masks each time it is chosen.
  bool quick() const { return name.startsWith(u'>'); }
};

// What the section holds when it is empty or missing.
QString DefaultFilterText();

// The pairs of the section's text, line breaks removed.
std::vector<FileFilter> ParseFilters(const QString& sectionBody);
// The section's text as the program writes it: one pair a line, "name|masks|", the last
// line without its "|".
QString FilterSectionText(const std::vector<FileFilter>& filters);

// True when the text after the last "." of one of the masks equals extension (ignoring case).
bool IsExtInString(const QString& masks, const QString& extension);

// The extension a new document gets under these masks: the first mask's text after its
// last "." without "*" and "?"; "txt" when that is empty or there is no "."; nothing
// when the first mask is empty.
QString DefaultExtensionFor(const QString& masks);

// The first filter from index 1 on whose masks hold extension; -1 when none does.
int FilterForExtension(const std::vector<FileFilter>& filters, const QString& extension);

// The file-type list of the Open and Save As dialogs: caption "|" masks for each filter.
QString DialogFilterText(const std::vector<FileFilter>& filters);

// The masks of a list, blanks around each removed, empty ones kept out.
QStringList SplitMasks(const QString& masks);

}  // namespace tvx::filelists
