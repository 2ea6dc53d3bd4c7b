/*
 * Parses, orders and matches the rows of the substitution list and works out what a chosen row
 * puts into the text. Each row is plain text, "alias=text", or "==" for a literal equals sign,
 * with a trailing "_" or "*" on the alias marking a line or file command. ParseSubstitutionSection
 * reads the settings body into rows that SortRows orders with the fixed collator. InsertSorted
 * keeps that order only if the rows are already sorted. ComposeInsertion uses SplitCaretMark to
 * place the caret, or to wrap the word, at a "|" in the row.
 */
#include "textops/SubstitutionList.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace tvx::textops {

namespace {

const QCollator& RowCollator() {
  // Read-only after its first use; the list's order never depends on the user's locale.
  static const QCollator collator = [] {
    QCollator c{QLocale(QLocale::Russian, QLocale::Russia)};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
  }();
  return collator;
}

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

}  // namespace

RowParts ParseRow(const QString& row) {
  RowParts parts;
  const qsizetype eq = row.indexOf(u'=');
  if (eq < 0) {
    parts.text = row;
    return parts;
  }
  // Only the first "=" is examined: "a==b" yields plain text "a=b", while "ab_=x" yields alias
  // "ab", text "x" and LineCommand.
  if (eq + 1 < row.size() && row[eq + 1] == u'=') {
    parts.text = row.left(eq) + row.mid(eq + 1);
    return parts;
  }
  parts.alias = row.left(eq);
  parts.text = row.mid(eq + 1);
  parts.kind = RowKind::Alias;
  if (parts.alias.endsWith(u'_')) {
    parts.kind = RowKind::LineCommand;
    parts.alias.chop(1);
  } else if (parts.alias.endsWith(u'*')) {
    parts.kind = RowKind::FileCommand;
    parts.alias.chop(1);
  }
  return parts;
}

QString RowForSearchField(const QString& row) {
  const RowParts parts = ParseRow(row);
  if (parts.kind == RowKind::Plain) return parts.text;
  // The alias keeps its suffix mark, so "ab_=x" gives "#ab_#".
  return u'#' + row.left(row.indexOf(u'=')) + u'#';
}

QStringList ParseSubstitutionSection(const QString& body) {
  QStringList rows;
  qsizetype from = 0;
  // A CR, LF or CRLF ends a line, and surrounding spaces and tabs are trimmed. Blank lines are
  // dropped, so an empty body yields no rows.
  while (from <= body.size()) {
    qsizetype end = from;
    while (end < body.size() && body[end] != u'\r' && body[end] != u'\n') ++end;
    qsizetype a = from, b = end;
    while (a < b && IsBlank(body[a])) ++a;
    while (b > a && IsBlank(body[b - 1])) --b;
    if (b > a) rows << body.mid(a, b - a);
    if (end >= body.size()) break;
    from = end + (body[end] == u'\r' && end + 1 < body.size() && body[end + 1] == u'\n' ? 2 : 1);
  }
  SortRows(rows);
  return rows;
}

QString SubstitutionSectionBody(const QStringList& rows) { return rows.join(QStringLiteral("\r\n")); }

bool RowLess(const QString& a, const QString& b) { return RowCollator().compare(a, b) < 0; }

// Stable, so rows equal under the collator keep their order.
void SortRows(QStringList& rows) { std::stable_sort(rows.begin(), rows.end(), RowLess); }

int InsertSorted(QStringList& rows, const QString& row) {
  // Upper bound puts the row after any collator-equal rows. The rows must already be sorted with
  // RowLess.
  const auto at = std::upper_bound(rows.begin(), rows.end(), row, RowLess);
  const int index = int(at - rows.begin());
  rows.insert(index, row);
  return index;
}

int FindEqualRow(const QStringList& rows, const QString& text) {
  for (int i = 0; i < rows.size(); ++i)
    if (rows[i].compare(text, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

int FindAliasRow(const QStringList& rows, const QString& alias) {
  for (int i = 0; i < rows.size(); ++i) {
    const QString& row = rows[i];
    // The first "=" must sit right after the alias, so "ab_=x" is found by "ab_" but not by "ab".
    if (row.size() > alias.size() && row[alias.size()] == u'=' &&
        QStringView(row).left(alias.size()).compare(alias, Qt::CaseInsensitive) == 0 &&
        row.indexOf(u'=') == alias.size())
      return i;
  }
  return -1;
}

std::optional<QString> AliasText(const QStringList& rows, const QString& alias) {
  const int i = FindAliasRow(rows, alias);
  if (i < 0) return std::nullopt;
  return rows[i].mid(alias.size() + 1);
}

int FirstRowWithPrefix(const QStringList& rows, const QString& prefix, int from) {
  for (int i = std::max(0, from); i < rows.size(); ++i)
    if (rows[i].startsWith(prefix, Qt::CaseInsensitive)) return i;
  return -1;
}

WordMatch MatchWord(const QStringList& rows, const QString& word, const QString& textAtWord) {
  WordMatch match;
  match.selected = FirstRowWithPrefix(rows, word);
  if (match.selected < 0) return match;
  const bool another = FirstRowWithPrefix(rows, word, match.selected + 1) >= 0;
  const QString& row = rows[match.selected];
  // Unique only if no later row shares the prefix and the text at the word does not already begin
  // with the row. With rows "apple" and "apricot", "ap" selects "apple" but is not unique.
  match.unique = !another && QStringView(textAtWord).left(row.size()) != row;
  return match;
}

CaretMark SplitCaretMark(const QString& text) {
  CaretMark mark;
  const qsizetype bar = text.indexOf(u'|');
  if (bar < 0) {
    mark.head = text;
  } else if (bar + 1 < text.size() && text[bar + 1] == u'|') {
    mark.head = text.left(bar) + text.mid(bar + 1);
  } else {
    mark.present = true;
    mark.head = text.left(bar);
    mark.tail = text.mid(bar + 1);
  }
  return mark;
}

Insertion ComposeInsertion(const QString& rowText, const QString& word, bool space, bool aliasRow,
                           InsertForm form) {
  Insertion out;
  const CaretMark mark = SplitCaretMark(rowText);
  if (!mark.present) {
    out.text = mark.head;
    if (space) out.text += u' ';
    return out;
  }
  const QString& h = mark.head;
  const QString& t = mark.tail;
  const bool matched = word.isEmpty() || aliasRow || rowText.startsWith(word, Qt::CaseInsensitive);
  const QString gap = space ? QStringLiteral(" ") : QString();
  // A row text that neither begins with the word nor is an alias wraps the word and selects it.
  // "(|)" with word "x" gives "(x)", with wordAt 1 and wordLength 1.
  if (!matched) {
    out.wordSelected = true;
    out.wordLength = int(word.size());
    switch (form) {
      case InsertForm::HeadOnly:
        out.text = h + word;
        out.wordAt = int(h.size());
        break;
      case InsertForm::TailOnly:
        out.text = word + t;
        out.wordAt = 0;
        break;
      case InsertForm::Normal:
        out.text = h + word + t;
        out.wordAt = int(h.size());
        break;
    }
    return out;
  }
  switch (form) {
    case InsertForm::HeadOnly:
      out.text = h + gap;
      out.caretAt = int(h.size());
      break;
    case InsertForm::TailOnly:
      // No caretAt is set here.
      out.text = t + gap;  // the caret stays after it
      break;
    case InsertForm::Normal:
      out.text = h + gap + t;
      out.caretAt = int(h.size());
      break;
  }
  return out;
}

}  // namespace tvx::textops
