#pragma once
// Where the program and its settings live.
#include <QString>

namespace tvx::platform {

struct AppPaths {
  QString programFolder;     // folder of the executable, no trailing "/"
  QString settingsFolder;    // where Tavrinox.ini and the group files live
  QString settingsName;      // "Tavrinox.ini", or the executable's own name with ".ini"
  QString mainSettingsPath;  // settingsFolder + "/" + settingsName
};

// The settings name: the executable's base name, written exactly "Tavrinox" when it
// is that name in any letter case, plus ".ini".
QString SettingsNameFor(const QString& executablePath);

// Settings folder: TAVRINOX_HOME when set; else the program folder when it holds a
// writable settings file (portable use); else $XDG_CONFIG_HOME/tavrinox
// (~/.config/tavrinox).
AppPaths DetectAppPaths(const QString& executablePath);

// A settings-group file name without a folder lives in the settings folder.
QString ResolveSettingsFile(const AppPaths& paths, const QString& fileName);

// Read-only data installed with the program (MultiCode.ini, Readme.txt): the settings
// folder first, then beside the executable, ../share/tavrinox, and the source tree's data/.
// "" when not found.
QString FindDataFile(const AppPaths& paths, const QString& name);

}  // namespace tvx::platform
