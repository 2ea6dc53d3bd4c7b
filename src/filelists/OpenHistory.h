#pragma once
// The documents opened in this window (the recent list, with Back and Forward) and the
// stored open history across runs: lines "path|selection start|selection end|first
// visible line" in the raw section "RecentFiles" of the main settings file.
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tvx::filelists {

// Where the caret, the selection and the scroll stood when a document was left;
// selStart -1: not known.
struct LastedPos {
  int selStart = -1;
  int selEnd = 0;
  int firstLine = 0;
  bool operator==(const LastedPos&) const = default;
};

struct RecentItem {
  QString path;  // as recorded, a web page with its "#anchor"
  LastedPos pos;
  int webStep = 0;
};

struct RecentList {
  std::vector<RecentItem> items;  // oldest first; empty until the first document is recorded
  int current = 0;
  QString lastRecorded;
  bool touched = false;  // something was recorded in this run: the stored history is written
  int direction = 0;     // 0 none, 1 forward, 2 back: only while Back or Forward runs
  int navState = 0;      // 0 idle, 1 stepping forward or to a chosen item, 2 back
};

// Where a web anchor starts ("#" and what follows), or -1: the last "#", when it is not
// the first character and a "." stands before it.
qsizetype AnchorStart(const QString& path);
QString WithoutAnchor(const QString& path);

// Full paths are compared as the file system does: exactly.
bool SamePath(const QString& a, const QString& b);

// Records a document that has just been opened: after the current item, forgetting the
// items that followed it. False (nothing changes) when path is the last recorded one.
bool RecordOpened(RecentList& list, const QString& path);

// One stored line for an item.
QString AuditLine(const RecentItem& item);

// The stored text with the recent list added after it: at most maxLines lines, the last
// stored line dropped when it repeats the first recent item.
QString MergeAuditText(const QString& stored, const std::vector<RecentItem>& items, int maxLines);

// The position remembered for path by the latest stored line that has one (the anchor
// of a stored path is ignored); caretOnly: the selection collapses to its start.
std::optional<LastedPos> FindStoredPosition(const QString& stored, const QString& path, bool caretOnly);

// The path part of each line of a history text, oldest first (line breaks at its end
// make no line).
QStringList AuditPaths(const QString& merged);

// Splits text into its lines at CR LF (also a lone LF or CR).
QStringList SplitLines(const QString& text);

}  // namespace tvx::filelists
