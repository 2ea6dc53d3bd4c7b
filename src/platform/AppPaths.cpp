/*
 * Works out where the program, its settings file and its read-only data live. DetectAppPaths fills
 * AppPaths once from the executable's path. ResolveSettingsFile and FindDataFile then build
 * further paths from that result.
 */
#include "platform/AppPaths.h"
#include "SourceDataDir.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/PathNames.h"

namespace tvx::platform {

QString SettingsNameFor(const QString& executablePath) {
  QString base = QFileInfo(executablePath).completeBaseName();
  // "/opt/x/TAVRINOX" gives "Tavrinox.ini" and "/opt/x/tv-beta" gives "tv-beta.ini". A path with
  // no base name also gives "Tavrinox.ini".
  if (base.isEmpty() || base.compare(u"Tavrinox", Qt::CaseInsensitive) == 0)
    base = QStringLiteral("Tavrinox");
  return base + QStringLiteral(".ini");
}

AppPaths DetectAppPaths(const QString& executablePath) {
  AppPaths p;
  p.programFolder = QFileInfo(executablePath).absolutePath();
  p.settingsName = SettingsNameFor(executablePath);

  const QString home = qEnvironmentVariable("TAVRINOX_HOME");
  const QFileInfo portable(p.programFolder + u'/' + p.settingsName);
  if (!home.isEmpty()) {
    p.settingsFolder = QDir(home).absolutePath();
  } else if (portable.isFile() && portable.isWritable()) {
    p.settingsFolder = p.programFolder;
  } else {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, so the folder never depends on the current working
    // folder.
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
      config = QDir::homePath() + QStringLiteral("/.config");
    p.settingsFolder = config + QStringLiteral("/tavrinox");
  }
  // The folder is created on every call, and the result of mkpath is not checked.
  QDir().mkpath(p.settingsFolder);
  p.mainSettingsPath = p.settingsFolder + u'/' + p.settingsName;
  return p;
}

QString ResolveSettingsFile(const AppPaths& paths, const QString& fileName) {
  // Empty names, and names that isBareName rejects, come back exactly as given.
  if (fileName.isEmpty() || !isBareName(fileName)) return fileName;
  return paths.settingsFolder + u'/' + fileName;
}

QString FindDataFile(const AppPaths& paths, const QString& name) {
  const QString candidates[] = {
      paths.settingsFolder + u'/' + name,
      paths.programFolder + u'/' + name,
      QDir::cleanPath(paths.programFolder + QStringLiteral("/../share/tavrinox/") + name),
      QStringLiteral(TAVRINOX_SOURCE_DATA_DIR) + u'/' + name,
  };
  // The first candidate that is an existing regular file wins, so a copy in the settings folder
  // takes the place of an installed one.
  for (const QString& c : candidates)
    if (QFileInfo(c).isFile()) return c;
  return {};
}

}  // namespace tvx::platform
