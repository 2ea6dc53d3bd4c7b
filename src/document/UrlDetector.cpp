/*
 * Scans one text from left to right for addresses that start a word with one of the listed
 * prefixes, case ignored. Each runs up to a blank, bracket, quote or control character, minus any
 * trailing sentence punctuation. Results are non-overlapping [start, end) pairs.
 */
#include "document/UrlDetector.h"

#include <QString>

namespace tvx::document {

namespace {

const QStringView kPrefixes[] = {u"http://", u"https://", u"ftp://", u"file:", u"mailto:", u"news:",
                                 u"nntp:", u"telnet:", u"gopher:", u"wais:", u"prospero:", u"www."};

bool endsAddress(QChar ch) {
  return ch.isSpace() || ch == u'<' || ch == u'>' || ch == u'"' || ch == u'\'' || ch == u'(' ||
         ch == u')' || ch == u'[' || ch == u']' || ch == u'{' || ch == u'}' || ch == u'«' ||
         ch == u'»' || ch.category() == QChar::Other_Control;
}

// Punctuation that closes a sentence rather than the address.
bool trailingPunctuation(QChar ch) {
  return ch == u'.' || ch == u',' || ch == u';' || ch == u':' || ch == u'!' || ch == u'?';
}

}  // namespace

std::vector<std::pair<int, int>> FindUrls(QStringView text) {
  std::vector<std::pair<int, int>> found;
  const int n = int(text.size());
  for (int i = 0; i < n; ++i) {
    const QChar ch = text[i];
    // A quick filter: only the first letters of the prefixes, in either case, can start an
    // address.
    if (!(ch == u'h' || ch == u'H' || ch == u'f' || ch == u'F' || ch == u'm' || ch == u'M' ||
          ch == u'n' || ch == u'N' || ch == u't' || ch == u'T' || ch == u'g' || ch == u'G' ||
          ch == u'w' || ch == u'W' || ch == u'p' || ch == u'P'))
      continue;
    // An address starts a word.
    if (i > 0 && text[i - 1].isLetterOrNumber()) continue;
    qsizetype prefix = 0;
    for (QStringView p : kPrefixes) {
      if (text.mid(i).startsWith(p, Qt::CaseInsensitive)) {
        prefix = p.size();
        break;
      }
    }
    if (!prefix) continue;
    int end = i + int(prefix);
    while (end < n && !endsAddress(text[end])) ++end;
    while (end > i + prefix && trailingPunctuation(text[end - 1])) --end;
    if (end > i + prefix) {
      found.emplace_back(i, end);
      i = end - 1;
    }
  }
  return found;
}

}  // namespace tvx::document
