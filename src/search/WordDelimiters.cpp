/*
 * Tests characters against one fixed delimiter set and finds word bounds around a position;
 * stripping keeps CR and LF although they count as delimiters.
 */
#include "search/WordDelimiters.h"

#include <algorithm>

namespace tvx::search {

const QString& WordDelimiters() {
  static const QString delimiters = QStringLiteral(" .,:;?!=+-*)([]{}></\\&|\"\t\r\n");
  return delimiters;
}

bool IsWordDelimiter(QChar ch) { return WordDelimiters().contains(ch); }

QString StripDelimiters(QStringView text) {
  QString out;
  out.reserve(text.size());
  for (const QChar ch : text)
    if (ch == u'\r' || ch == u'\n' || !IsWordDelimiter(ch)) out += ch;
  return out;
}

// Returns the index after the nearest delimiter left of p: p=4 in "ab cd" finds the space at 2 and
// gives 3.
int WordStartBefore(QStringView text, int p) {
  if (p <= 0) return 0;
  for (qsizetype i = std::min<qsizetype>(p, text.size()); i >= 1; --i)
    if (IsWordDelimiter(text[i - 1])) return int(i);
  return 0;
}

int WordEndAfter(QStringView text, int p) {
  const int length = int(text.size());
  // A position on or past the last character gives the length without testing that character.
  if (p + 1 >= length) return length;
  for (qsizetype i = std::max(p, 0); i < length; ++i)
    if (IsWordDelimiter(text[i])) return int(i);
  return length;
}

}  // namespace tvx::search
