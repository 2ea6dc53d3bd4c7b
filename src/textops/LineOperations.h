#pragma once
// What the paragraph commands of "Строки (абзацы)" do to the text of the paragraphs they
// touch: each line (paragraph) is transformed on its own, or the lines are sorted.
#include <QString>
#include <QStringView>

namespace tvx::textops {

// The operation codes, shared by the menu and the keyboard.
enum LineOp : int {
  kUnindent = 0,
  kIndent = 1,
  kIndentOther = 2,  // indent with the other character: a TAB after spaces, a space after a TAB
  kInsertAtStart = 3,
  kInsertAtEnd = 4,
  kRemoveIndent = 5,
  kTrimRight = 6,
  kDelete = 7,
  kDeleteEmpty = 8,
  kCapitalize = 9,
  kDeleteAtStart = 10,
  kDeleteAtEnd = 11,
  kSortText = 12,
  kSortExact = 13,
  kSortTextWithoutDuplicates = 14,
  kSortExactWithoutDuplicates = 15,
};

// The code the item mnu_StrEdit(index) runs, -1 for the items that run none (the two
// selections and the separators). Items 12..15 ask for their text first.
int LineOpOfMenuIndex(int index);

// The leading blanks (spaces and tabs) of a line.
QStringView IndentOf(QStringView line);

// One line transformed; for kDelete, and for kDeleteEmpty on a blank line, nullopt-like:
// *removed is set and the result is empty. text is the argument of the insert and
// delete codes (an empty text changes nothing).
QString TransformLine(int code, QStringView line, const QString& text, bool* removed);

// The paragraphs of a range transformed: lines separated by CR; endsWithBreak: the range
// ends with a paragraph mark, so the empty piece after it is no line. The result has a CR
// after every line it keeps, except the last when the range did not end with one.
QString ApplyLineOp(int code, const QString& range, bool endsWithBreak, const QString& text);

}  // namespace tvx::textops
