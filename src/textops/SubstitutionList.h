#pragma once
// The substitution list's rows and what they give: the stored section, the sorted order
// the list shows, aliases for the macros, the word-completion match and the text a row
// inserts around the word at the caret.
#include <QString>
#include <QStringList>

#include <optional>

namespace tvx::textops {

// A row, as stored and as typed, holds at most this many characters.
constexpr int kMaxSubstitutionRowChars = 1023;


enum class RowKind {
  Plain,        // inserted as it is, after its macros
  Alias,        // alias=text: the text is inserted, the alias names it for the macros
  LineCommand,  // alias_=text: run as a command line
  FileCommand,  // alias*=text: opened as a file in a new window
};

struct RowParts {
  RowKind kind = RowKind::Plain;
  QString alias;  // without its "_" or "*"
  QString text;   // what the row inserts, before its macros; "==" made "=" for a plain row
};

RowParts ParseRow(const QString& row);

// What the search fields receive: "#alias#" for a row with an alias, else the row's text.
QString RowForSearchField(const QString& row);

// The rows of the stored section: lines with blanks and tabs trimmed, empty ones left
// out, in the list's order.
QStringList ParseSubstitutionSection(const QString& body);
// The section body for rows: one a line, CR LF between them.
QString SubstitutionSectionBody(const QStringList& rows);

// The list's order: ascending, without regard to case, as Russian text.
bool RowLess(const QString& a, const QString& b);
void SortRows(QStringList& rows);
// Puts row at its place in sorted rows; its index.
int InsertSorted(QStringList& rows, const QString& row);
// The index of a row equal to text without regard to case; -1 when none is.
int FindEqualRow(const QStringList& rows, const QString& text);

// The first row whose alias is alias (without regard to case): the row begins with the
// alias and its first "=" stands right behind it. -1 when none.
int FindAliasRow(const QStringList& rows, const QString& alias);
// The text after that row's first "=", not trimmed.
std::optional<QString> AliasText(const QStringList& rows, const QString& alias);

// The first row beginning with prefix (without regard to case), -1 when none.
int FirstRowWithPrefix(const QStringList& rows, const QString& prefix, int from = 0);

// Completion of the word typed so far: the row to select (-1 none) and whether it
// completes the word at once: it is the only row beginning with the word, and the text
// already at the word's place is not exactly that row.
struct WordMatch {
  int selected = -1;
  bool unique = false;
};
// textAtWord: the document's text from the word's start, as long as the matched row.
WordMatch MatchWord(const QStringList& rows, const QString& word, const QString& textAtWord);

// The caret mark of an inserted text: the first "|", unless it is doubled ("||" then
// stands for one "|" and the text has no mark).
struct CaretMark {
  bool present = false;
  QString head;  // before the mark (or the whole text, with "||" made "|")
  QString tail;  // after it
};
CaretMark SplitCaretMark(const QString& text);

// Which insertion the modifier keys held at the moment ask for.
enum class InsertForm { Normal, HeadOnly, TailOnly };  // -, Ctrl+Alt, Ctrl+Alt+Shift

// What replaces the word (or the selection) when a row is inserted.
struct Insertion {
  QString text;
  // The word stays selected at [wordAt, wordAt + wordLength) inside text.
  bool wordSelected = false;
  int wordAt = 0;
  int wordLength = 0;
  // The caret goes to this offset inside text; -1: after the insertion.
  int caretAt = -1;
};
// rowText: the expanded text of the row; word: the selected word (may be empty); space:
// the key was Space (else Enter); aliasRow: the row has an alias.
Insertion ComposeInsertion(const QString& rowText, const QString& word, bool space, bool aliasRow,
                           InsertForm form);

}  // namespace tvx::textops
