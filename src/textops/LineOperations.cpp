/*
 * Turns the text of a range of paragraphs into its edited form. ApplyLineOp either hands the whole
 * range to SortLines, or cuts it at each CR and passes every piece through TransformLine.
 * TransformLine splits a line into its leading blanks and the rest, then applies the code to them.
 * LineOpOfMenuIndex maps menu item indexes onto these codes.
 */
#include "textops/LineOperations.h"

#include <initializer_list>

#include "textops/CaseConversion.h"
#include "textops/SortLines.h"

namespace tvx::textops {

namespace {

bool IsBlank(QChar ch) { return ch == u' ' || ch == u'\t'; }

QString Concat(std::initializer_list<QStringView> parts) {
  qsizetype size = 0;
  for (const QStringView part : parts) size += part.size();
  QString out;
  out.reserve(size);
  for (const QStringView part : parts) out += part;
  return out;
}

QStringView TrimmedRight(QStringView line) {
  qsizetype end = line.size();
  while (end > 0 && IsBlank(line[end - 1])) --end;
  return line.first(end);
}

}  // namespace

// Indexes 0, 1, 2, 5, 11, 16 and 18 have no case and fall to -1.
int LineOpOfMenuIndex(int index) {
  switch (index) {
    case 3: return kDelete;
    case 4: return kDeleteEmpty;
    case 6: return kIndent;
    case 7: return kUnindent;
    case 8: return kIndentOther;
    case 9: return kRemoveIndent;
    case 10: return kTrimRight;
    case 12: return kInsertAtStart;
    case 13: return kDeleteAtStart;
    case 14: return kInsertAtEnd;
    case 15: return kDeleteAtEnd;
    case 17: return kCapitalize;
    case 19: return kSortText;
    case 20: return kSortExact;
    case 21: return kSortTextWithoutDuplicates;
    case 22: return kSortExactWithoutDuplicates;
    default: return -1;
  }
}

QStringView IndentOf(QStringView line) {
  qsizetype n = 0;
  while (n < line.size() && IsBlank(line[n])) ++n;
  return line.first(n);
}

QString TransformLine(int code, QStringView line, const QString& text, bool* removed) {
  *removed = false;
  const QStringView indent = IndentOf(line);
  const QStringView rest = line.sliced(indent.size());
  switch (code) {
    case kUnindent:
      if (indent.isEmpty()) return line.toString();
      // Only the last blank of the indent goes: "\t  x" becomes "\t x".
      return Concat({indent.chopped(1), rest});
    case kIndent:
    case kIndentOther: {
      // kIndent repeats the kind of the indent's last blank, so a line with no indent gets a
      // space; kIndentOther uses the other kind, so such a line gets a TAB.
      const bool tabLast = !indent.isEmpty() && indent.back() == u'\t';
      const bool tab = code == kIndent ? tabLast : !tabLast;
      return Concat({indent, tab ? u"\t" : u" ", rest});
    }
    case kInsertAtStart:
      return Concat({text, line});
    case kInsertAtEnd:
      return Concat({line, text});
    case kRemoveIndent:
      return rest.toString();
    case kTrimRight:
      return TrimmedRight(line).toString();
    case kDelete:
      *removed = true;
      return {};
    case kDeleteEmpty:
      *removed = TrimmedRight(line).isEmpty();
      return *removed ? QString() : line.toString();
    case kCapitalize:
      return Concat({indent, CapitalizeFirst(rest)});
    case kDeleteAtStart:
      // The match ignores case and starts after the indent, which is kept: with text "// ", "  //
      // x" becomes "  x".
      if (!text.isEmpty() && rest.startsWith(text, Qt::CaseInsensitive))
        return Concat({indent, rest.sliced(text.size())});
      return line.toString();
    case kDeleteAtEnd: {
      const QStringView trimmed = TrimmedRight(line);
      // Trailing blanks are dropped before matching and stay dropped on a match: with text ";",
      // "a;  " becomes "a".
      if (!text.isEmpty() && trimmed.endsWith(text, Qt::CaseInsensitive)) return trimmed.chopped(text.size()).toString();
      return line.toString();
    }
    default:
      return line.toString();
  }
}

QString ApplyLineOp(int code, const QString& range, bool endsWithBreak, const QString& text) {
  if (code >= kSortText && code <= kSortExactWithoutDuplicates) {
    QString sorted = range;
    SortLines(sorted, SortKind(code - kSortText));
    return sorted;
  }
  QString out;
  out.reserve(range.size() + range.size() / 16 + 16);
  const QStringView all(range);
  // The empty piece after a final paragraph mark is no line.
  const qsizetype end = endsWithBreak && all.endsWith(u'\r') ? all.size() - 1 : all.size();
  qsizetype from = 0;
  for (;;) {
    qsizetype cr = all.first(end).indexOf(u'\r', from);
    const bool last = cr < 0;
    if (last) cr = end;
    bool removed = false;
    const QString line = TransformLine(code, all.sliced(from, cr - from), text, &removed);
    if (!removed) {
      out += line;
      out += u'\r';
    }
    if (last) break;
    from = cr + 1;
  }
  // When all lines are removed, out is empty and nothing is chopped.
  if (!endsWithBreak && out.endsWith(u'\r')) out.chop(1);
  return out;
}

}  // namespace tvx::textops
