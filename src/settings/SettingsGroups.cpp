/*
 * Settings groups are listed in the main file's [IniFiles] "Groups" key. Each group has
 * "<name>.Mask", "<name>.File" and "<name>.Item" keys in that same section of the main file.
 * ChooseSettingsFile loads the list at start and takes either the group named by "LastGroup" or
 * the first group whose mask lists the command-line document's extension;
 * ChooseSettingsFileForOpen applies the same mask rule when a document opens. Group numbers are
 * 1-based positions in the list, with 0 for the main file. WriteLastGroup stores the number for
 * the next start, and the menu helpers build items and a caption from the same keys.
 */
#include "settings/SettingsGroups.h"

#include "platform/PathNames.h"
#include "messages/Catalogs.h"
#include "settings/IniValues.h"

namespace tvx::settings {

using messages::CatalogEntry;
using messages::CatalogText;
namespace {

const QString kIniFiles = QStringLiteral("IniFiles");

QString groupKey(const QString& group, const char16_t* suffix) {
  // The suffix is appended directly to the name, so a group "Web" gives the key "Web.Mask".
  return group + QString::fromUtf16(suffix);
}

QString groupFile(const SettingsFiles& files, int index) {
  // index is 0-based into files.groups. The value is always read from the main file.
  return ReadIniString(kIniFiles, groupKey(files.groups[index], u".File"), files.mainPath());
}

GroupChoice choiceFor(const SettingsFiles& files, int index, const QString& file) {
  // A negative index or an empty file name falls back to the main file. Otherwise the 0-based
  // index becomes the 1-based group number, and the stored name is completed by
  // ResolveSettingsFile.
  if (index < 0 || file.isEmpty()) return {0, files.mainPath()};
  return {index + 1, platform::ResolveSettingsFile(files.paths, file)};
}

// The extension used for the group choice: from the file name only, and only the part
// before a double quote left by a quoted path.
QString commandLineExtension(const platform::CommandLine& cl) {
  // With a wrong switch, the whole trimmed command text stands in for the path whose extension is
  // taken.
  const QString source = cl.kind == platform::CommandKind::WrongSwitch ? cl.text.trimmed() : cl.path;
  QString ext = platform::extensionOf(source);
  const qsizetype quote = ext.indexOf(u'"');
  if (quote >= 0) ext.truncate(quote);
  return ext;
}

}  // namespace

void LoadSettingsGroups(SettingsFiles& files) {
  const QString groups = ReadIniString(kIniFiles, QStringLiteral("Groups"), files.mainPath());
  // Empty text gives no groups rather than one group with an empty name. "A;;B" gives three names,
  // one of them empty.
  files.groups = groups.isEmpty() ? QStringList() : groups.split(u';');
}

GroupChoice ChooseGroupByExtension(const SettingsFiles& files, const QString& extension) {
  for (int i = 0; i < files.groups.size(); ++i) {
    const QString mask = ReadIniString(kIniFiles, groupKey(files.groups[i], u".Mask"), files.mainPath());
    // ListContains is false for an empty mask, so a group without a mask is never chosen by
    // extension.
    if (!ListContains(mask, extension)) continue;
    const QString file = groupFile(files, i);
    if (file.isEmpty()) continue;  // a group without a file is never chosen
    return choiceFor(files, i, file);
  }
  return {0, files.mainPath()};
}

void ChooseSettingsFile(SettingsFiles& files, const platform::CommandLine& cl) {
  LoadSettingsGroups(files);
  GroupChoice choice{0, files.mainPath()};
  if (!files.groups.isEmpty()) {
    if (cl.kind == platform::CommandKind::Empty || cl.kind == platform::CommandKind::Report) {
      const int last =
          IniSmallInt(ReadIniString(kIniFiles, QStringLiteral("LastGroup"), files.mainPath()));
      // "LastGroup" holds a 1-based number. A missing or bad value reads as -1 and gives index -2,
      // while "0" gives index -1; both are rejected, and the main file stays in use. With groups
      // "A;B", "2" selects B, and "3" is out of range.
      const int index = last - 1;
      if (index >= 0 && index < files.groups.size()) choice = choiceFor(files, index, groupFile(files, index));
    } else {
      choice = ChooseGroupByExtension(files, commandLineExtension(cl));
    }
  }
  files.currentGroup = choice.groupNumber;
  files.currentPath = choice.path;
}

std::optional<GroupChoice> ChooseSettingsFileForOpen(const SettingsFiles& files,
                                                     const QString& extension) {
  const GroupChoice choice = ChooseGroupByExtension(files, extension);
  // The paths are compared as exact strings.
  if (choice.path == files.currentPath) return std::nullopt;
  return choice;
}

std::vector<GroupMenuItem> BuildGroupMenuItems(const SettingsFiles& files) {
  std::vector<GroupMenuItem> items;
  // The main file is always the first item and carries group number 0.
  items.push_back({CatalogText(4, 3, {files.paths.settingsName}), files.mainPath(), 0});
  for (int i = 0; i < files.groups.size(); ++i) {
    const QString text = ReadIniString(kIniFiles, groupKey(files.groups[i], u".Item"), files.mainPath());
    const QString file = groupFile(files, i);
    if (text.isEmpty() || file.isEmpty()) continue;
    // A skipped group does not renumber the ones after it. An item's position in the menu can
    // therefore differ from its group number.
    items.push_back({text, file, i + 1});
  }
  return items;
}

QString GroupMenuCaption(const std::vector<GroupMenuItem>& items, int currentGroup) {
  QString current;
  for (const GroupMenuItem& item : items)
    if (item.groupNumber == currentGroup) current = item.text;
  return CatalogEntry(4, 2) + current + QStringLiteral("   [Ctrl+F12]");
}

bool WriteLastGroup(const SettingsFiles& files, QString* error) {
  // Without any groups, "LastGroup" is never written.
  if (files.groups.isEmpty()) return true;
  return WriteIniString(kIniFiles, QStringLiteral("LastGroup"), QString::number(files.currentGroup),
                        files.mainPath(), error);
}

}  // namespace tvx::settings
