/*
 * Helpers that filter the registry's records to the program's windows and produce the list
 * captions and the Ctrl+Tab positions.
 */
#include "windows/WindowList.h"

#include <algorithm>

#include "document/DocumentState.h"

namespace tvx::windows {

std::vector<platform::WindowRecord> ProgramWindows(std::vector<platform::WindowRecord> records, qint64 ownPid) {
  std::erase_if(records, [ownPid](const platform::WindowRecord& r) {
    // Other windows are dropped when their title is empty or lacks the suffix; the own record
    // stays whatever its title.
    return r.pid != ownPid && (r.title.isEmpty() || !r.title.endsWith(document::kTitleSuffix, Qt::CaseInsensitive));
  });
  return records;
}

QString ListCaption(const QString& title) {
  if (title.endsWith(document::kTitleSuffix, Qt::CaseInsensitive)) return title.chopped(document::kTitleSuffix.size());
  return title;
}

int IndexOfPid(const std::vector<platform::WindowRecord>& windows, qint64 pid) {
  const auto it = std::find_if(windows.begin(), windows.end(), [pid](const auto& r) { return r.pid == pid; });
  return it == windows.end() ? -1 : int(it - windows.begin());
}

QString CycleText(int target, int count, const QString& caption) {
  // The zero-based target is shown one-based: target 0 of 2 gives "[1:2]  ".
  return QStringLiteral("[%1:%2]  ").arg(target + 1).arg(count) + caption;
}

// Wraps around: target 2 of 3 gives 0; no windows gives 0.
int NextTarget(int target, int count) { return count <= 0 ? 0 : (target + 1) % count; }

}  // namespace tvx::windows
