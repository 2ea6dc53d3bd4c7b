#pragma once
// Settings groups: alternative settings files, one of which is current, chosen by
// the type of the file being opened.
#include <QString>
#include <optional>
#include <vector>

#include "platform/CommandLine.h"
#include "shell/Settings.h"

namespace tvx::shell {

// Reads [IniFiles] "Groups" of the main settings file into files.groups.
void LoadSettingsGroups(SettingsFiles& files);

struct GroupChoice {
  int groupNumber = 0;  // 0 = the main settings file
  QString path;         // full path of the chosen settings file
};

// The group whose ".Mask" lists the extension (first match, without regard to case),
// or the main settings file. A group with an empty ".File" is never chosen.
GroupChoice ChooseGroupByExtension(const SettingsFiles& files, const QString& extension);

// Mode "start": fixes the current settings file from the command line (or from
// "LastGroup" when no document is named or a report is asked for).
void ChooseSettingsFile(SettingsFiles& files, const platform::CommandLine& commandLine);

// Mode "open": the settings file for a document with this extension, or nothing when
// it is the current one already.
std::optional<GroupChoice> ChooseSettingsFileForOpen(const SettingsFiles& files,
                                                     const QString& extension);

// Items of the group submenu: item 0 is the main settings file, then one item for each
// group with both a ".Item" text and a ".File".
struct GroupMenuItem {
  QString text;
  QString file;         // as stored (completed with the settings folder when used)
  int groupNumber = 0;  // the group the item selects
};
std::vector<GroupMenuItem> BuildGroupMenuItems(const SettingsFiles& files);

// "Подключенный Ini-файл: " + the current item's text + "   [Ctrl+F12]".
QString GroupMenuCaption(const std::vector<GroupMenuItem>& items, int currentGroup);

// "LastGroup" in [IniFiles] of the main file, written at close when groups exist.
bool WriteLastGroup(const SettingsFiles& files, QString* error = nullptr);

}  // namespace tvx::shell
