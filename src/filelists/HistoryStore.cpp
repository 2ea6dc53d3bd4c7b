/*
 * Reads and writes the "RecentFiles" section of the main settings file. SaveAuditText merges
 * inside UpdateRawSection's callback, so the merge works on the stored text passed to that
 * callback rather than on an earlier read.
 */
#include "filelists/HistoryStore.h"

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
  return settings::UpdateRawSection(
      mainPath, kSection, [&](const QString& stored) { return MergeAuditText(stored, items, maxLines); }, error);
}

}  // namespace tvx::filelists
