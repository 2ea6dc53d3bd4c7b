#pragma once
// Several settings files for one program, e.g. one for web pages and one for texts: the
// file in use follows the kind of document that is opened.
#include <QString>
#include <optional>
#include <vector>

#include "platform/CommandLine.h"
#include "settings/Settings.h"

namespace tvx::settings {

// The list of groups, from the main settings file.
void LoadSettingsGroups(SettingsFiles& files);

struct GroupChoice {
  int groupNumber = 0;  // 0 = the main settings file
  QString path;         // full path of the chosen settings file
};

// The first group meant for this extension, else the main file; a group that names no
// file cannot be chosen.
GroupChoice ChooseGroupByExtension(const SettingsFiles& files, const QString& extension);

// At start: the group of the document on the command line; without one (or for a
// report), the group that was in use when the program last closed.
void ChooseSettingsFile(SettingsFiles& files, const platform::CommandLine& commandLine);

// On opening a document: the group to switch to, or nothing when the current one fits.
std::optional<GroupChoice> ChooseSettingsFileForOpen(const SettingsFiles& files,
                                                     const QString& extension);

// The group submenu: the main file first, then every group that has a caption and a file.
struct GroupMenuItem {
  QString text;
  QString file;         // as stored (completed with the settings folder when used)
  int groupNumber = 0;  // the group the item selects
};
std::vector<GroupMenuItem> BuildGroupMenuItems(const SettingsFiles& files);

// The submenu's own caption names the group in use.
QString GroupMenuCaption(const std::vector<GroupMenuItem>& items, int currentGroup);

// Remembers the group in use for the next start.
bool WriteLastGroup(const SettingsFiles& files, QString* error = nullptr);

}  // namespace tvx::settings
