#pragma once
// The list of the program's windows as the Window menu and the Ctrl+Tab cycle show it.
#include <QString>
#include <vector>

#include "platform/WindowRegistry.h"

namespace tvx::windows {

// The windows of records that are ours by title (the caption's suffix, in any letter
// case); this window's own record always stays.
std::vector<platform::WindowRecord> ProgramWindows(std::vector<platform::WindowRecord> records, qint64 ownPid);

// A title without the program's suffix: the caption of its list item.
QString ListCaption(const QString& title);

// Index of the record of pid; -1 when it is not listed.
int IndexOfPid(const std::vector<platform::WindowRecord>& windows, qint64 pid);

// The status text while Ctrl+Tab steps through the windows: "[2:3]  name".
QString CycleText(int target, int count, const QString& caption);

// Where the next Ctrl+Tab goes from target: the next window, the first after the last.
int NextTarget(int target, int count);

}  // namespace tvx::windows
