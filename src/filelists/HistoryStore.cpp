#include "filelists/HistoryStore.h"

#include <QFileInfo>

#include "platform/FileLock.h"
#include "platform/IniFile.h"
#include "settings/RawSections.h"

namespace tvx::filelists {

namespace {
const QString kSection = QStringLiteral("RecentFiles");
}

QString ReadAuditText(const QString& mainPath) {
  const platform::IniText whole = platform::loadIniText(mainPath);
  return whole.existed ? settings::ReadRawSection(whole.text, kSection) : QString();
}

bool SaveAuditText(const QString& mainPath, const std::vector<RecentItem>& items, int maxLines, QString* error) {
  const platform::FileLock lock(mainPath);
  platform::IniText whole = platform::loadIniText(mainPath);
  // A file that is there but cannot be read is never replaced by the history alone.
  if (!whole.existed && QFileInfo::exists(mainPath)) {
    if (error) *error = mainPath + QStringLiteral(": cannot be read");
    return false;
  }
  const QString stored = whole.existed ? settings::ReadRawSection(whole.text, kSection) : QString();
  whole.text = settings::WriteRawSection(whole.text, kSection, MergeAuditText(stored, items, maxLines));
  return platform::storeIniText(mainPath, whole, error);
}

}  // namespace tvx::filelists
