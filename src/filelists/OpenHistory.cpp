/*
 * Works on plain values: recording an open in the recent list, formatting and merging stored
 * history lines, and finding a remembered position. Nothing here touches the editor or files.
 * Paths are compared with SamePath; WithoutAnchor cuts the anchor where a stored or opened path
 * may carry one.
 */
#include "filelists/OpenHistory.h"

#include <QRegularExpression>

#include <algorithm>

namespace tvx::filelists {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The field at index as an int, or nullopt when that field is missing or not a number.
std::optional<int> Number(const QStringList& fields, int index) {
  if (index >= fields.size()) return std::nullopt;
  bool ok = false;
  const int v = fields[index].toInt(&ok);
  if (!ok) return std::nullopt;
  return v;
}

// Everything before the first "|"; a line without one is all path.
QString PathPart(const QString& line) {
  const qsizetype bar = line.indexOf(u'|');
  return bar < 0 ? line : line.left(bar);
}

QString TrimTrailingBreaks(QString text) {
  while (text.endsWith(u'\n') || text.endsWith(u'\r')) text.chop(1);
  return text;
}

}  // namespace

// For "a/page.html#top" the "#" at 11 has a "." before it, so 11. For "#x" (the "#" at 0) or
// "notes#1" (no "." before it) the result is -1.
qsizetype AnchorStart(const QString& path) {
  const qsizetype hash = path.lastIndexOf(u'#');
  if (hash <= 0) return -1;
  if (path.left(hash).indexOf(u'.') < 0) return -1;
  return hash;
}

QString WithoutAnchor(const QString& path) {
  const qsizetype at = AnchorStart(path);
  return at < 0 ? path : path.left(at);
}

bool SamePath(const QString& a, const QString& b) { return a == b; }

bool RecordOpened(RecentList& list, const QString& path) {
  // The check applies only to a non-empty list, so the first path is always recorded, even when
  // lastRecorded already equals it.
  if (!list.items.empty() && SamePath(path, list.lastRecorded)) return false;
  if (list.items.empty()) {
    list.items.push_back({});
  } else if (list.current >= int(list.items.size()) - 1) {
    list.items.push_back({});
  } else {
    // Drops the items after current and leaves one slot: with 5 items and current 1 the size
    // becomes 3, and the new item is index 2.
    list.items.resize(size_t(list.current) + 2);
  }
  RecentItem& item = list.items.back();
  item = RecentItem{path, LastedPos{}, 0};
  list.current = int(list.items.size()) - 1;
  list.touched = true;
  list.lastRecorded = path;
  return true;
}

QString AuditLine(const RecentItem& item) {
  return QStringLiteral("%1|%2|%3|%4").arg(item.path).arg(item.pos.selStart).arg(item.pos.selEnd).arg(item.pos.firstLine);
}

QStringList SplitLines(const QString& text) {
  static const QRegularExpression kBreak(QStringLiteral("\r\n|\n|\r"));
  return text.split(kBreak);
}

QString MergeAuditText(const QString& stored, const std::vector<RecentItem>& items, int maxLines) {
  // maxLines 0 or less keeps nothing.
  if (maxLines <= 0) return {};
  const int n = int(items.size());
  QStringList recent;
  // Only the last maxLines items are kept: with 7 items and maxLines 5, items 2 to 6.
  for (int i = std::max(0, n - maxLines); i < n; ++i) recent << AuditLine(items[size_t(i)]);
  const QString storedText = TrimTrailingBreaks(stored);
  if (storedText.isEmpty()) return recent.join(kCrLf);
  QStringList lines = SplitLines(storedText);
  // A window that saves twice (reopen, then close) would otherwise repeat its first item.
  if (n > 0 && SamePath(PathPart(lines.last()), items.front().path)) {
    lines.removeLast();
    if (lines.isEmpty()) return recent.join(kCrLf);
  }
  if (n > maxLines) return recent.join(kCrLf);
  // Stored lines fill the rest: with 10 stored lines, maxLines 8 and 3 items, the last 5 stored
  // lines come first, then the 3 items.
  const int keep = std::min(int(lines.size()), maxLines - n);
  QStringList result = lines.mid(lines.size() - keep);
  result << recent;
  return result.join(kCrLf);
}

std::optional<LastedPos> FindStoredPosition(const QString& stored, const QString& path, bool caretOnly) {
  const QStringList lines = SplitLines(stored);
  int start = 0;  // a line without a usable start keeps the number of the line read before it
  // Reads from the newest line backwards, so the latest match wins.
  for (qsizetype i = lines.size() - 1; i >= 0; --i) {
    const QStringList fields = lines[i].split(u'|');
    if (!SamePath(WithoutAnchor(fields[0]), path)) continue;
    if (const auto n = Number(fields, 1)) start = *n;
    if (start < 0) continue;
    LastedPos pos;
    pos.selStart = start;
    // A missing or non-numeric end or first line counts as 0.
    pos.selEnd = caretOnly ? start : Number(fields, 2).value_or(0);
    pos.firstLine = Number(fields, 3).value_or(0);
    return pos;
  }
  return std::nullopt;
}

QStringList AuditPaths(const QString& merged) {
  QStringList paths;
  const QString text = TrimTrailingBreaks(merged);
  // An empty text gives an empty list rather than one empty path.
  if (text.isEmpty()) return paths;
  for (const QString& line : SplitLines(text)) paths << PathPart(line);
  return paths;
}

}  // namespace tvx::filelists
