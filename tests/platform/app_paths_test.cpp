/*
 * Checks how the settings file name follows the executable's name, how the settings folder is
 * chosen between the home folder, a writable settings file beside the program and the XDG config
 * folder, and in which order data files are searched.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "TestSupport.h"
#include "platform/AppPaths.h"

using namespace tvx::platform;

TEST(AppPaths, SettingsNameFollowsTheExecutable) {
  // A program name matching the default name in any letter case maps to the one capitalised
  // settings file name.
  EXPECT_EQ(SettingsNameFor("/usr/bin/tavrinox"), QStringLiteral("Tavrinox.ini"));
  EXPECT_EQ(SettingsNameFor("/opt/x/TAVRINOX"), QStringLiteral("Tavrinox.ini"));
  // Any other program name keeps its own spelling and simply gets ".ini" appended.
  EXPECT_EQ(SettingsNameFor("/opt/x/tavrinox-work"), QStringLiteral("tavrinox-work.ini"));
}

class AppPathsHome : public testsupport::TempHomeTest {};

TEST_F(AppPathsHome, HomeOverridesPortableAndXdg) {
  const AppPaths p = DetectAppPaths("/usr/bin/tavrinox");
  EXPECT_EQ(p.settingsFolder, home());
  EXPECT_EQ(p.mainSettingsPath, path("Tavrinox.ini"));
  EXPECT_EQ(ResolveSettingsFile(p, "web.ini"), path("web.ini"));
  // An absolute name is returned as given instead of being joined to the settings folder.
  EXPECT_EQ(ResolveSettingsFile(p, "/etc/x.ini"), QStringLiteral("/etc/x.ini"));
}

TEST_F(AppPathsHome, PortableAndXdgFolders) {
  qunsetenv("TAVRINOX_HOME");
  const QString config = path("config");
  qputenv("XDG_CONFIG_HOME", config.toUtf8());
  const QString exe = path("bin/tavrinox");
  EXPECT_EQ(DetectAppPaths(exe).settingsFolder, config + "/tavrinox");
  testsupport::writeAll(path("bin/Tavrinox.ini"), "[Setup]\r\n");
  // Once a settings file exists in the program's folder, that folder wins over the XDG config
  // folder.
  EXPECT_EQ(DetectAppPaths(exe).settingsFolder, path("bin")) << "a writable settings file beside the program";
  qunsetenv("XDG_CONFIG_HOME");
}

TEST_F(AppPathsHome, DataFilesAreFoundInOrder) {
  const AppPaths p = DetectAppPaths(path("bin/tavrinox"));
  testsupport::writeAll(path("bin/MultiCode.ini"), "beside");
  EXPECT_EQ(FindDataFile(p, "MultiCode.ini"), path("bin/MultiCode.ini"));
  testsupport::writeAll(path("MultiCode.ini"), "settings");
  // The copy in the settings folder is found before the one beside the program, so the settings
  // folder is searched first.
  EXPECT_EQ(FindDataFile(p, "MultiCode.ini"), path("MultiCode.ini"));
  // A file found nowhere gives an empty string rather than a guessed path.
  EXPECT_TRUE(FindDataFile(p, "no-such-file.ini").isEmpty());
}
