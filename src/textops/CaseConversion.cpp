/*
 * Converts the letter case of a text one whole character at a time. CharLength, CodePointAt and
 * AppendCodePoint read and write a surrogate pair as a single code point. ToTitleCase splits words
 * with IsWordSeparator. InvertCase asks the keyboard maps through FindKey whether each letter
 * needs Shift.
 */
#include "textops/CaseConversion.h"

namespace tvx::textops {

namespace {

// Length in UTF-16 units of the character at i: 2 for a surrogate pair, else 1.
qsizetype CharLength(QStringView text, qsizetype i) {
  // A high surrogate at the end, or one not followed by a low one, counts as 1, so a lone half is
  // copied through unchanged.
  return (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
}

char32_t CodePointAt(QStringView text, qsizetype i, qsizetype length) {
  return length == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
}

void AppendCodePoint(QString& out, char32_t c) {
  if (QChar::requiresSurrogates(c)) {
    out += QChar(QChar::highSurrogate(c));
    out += QChar(QChar::lowSurrogate(c));
  } else {
    out += QChar(char16_t(c));
  }
}

bool IsWordSeparator(QChar ch) {
  switch (ch.unicode()) {
    case u' ': case u'\t': case u'\n': case u'\v': case u'\f': case u'\r': case 0:
      return true;
    default:
      return false;
  }
}

}  // namespace

QString ToLowerCase(QStringView text) { return text.toString().toLower(); }

QString ToUpperCase(QStringView text) { return text.toString().toUpper(); }

QString ToTitleCase(QStringView text) {
  QString out;
  out.reserve(text.size());
  qsizetype i = 0;
  while (i < text.size()) {
    if (IsWordSeparator(text[i])) {
      out += text[i++];
      continue;
    }
    const qsizetype first = CharLength(text, i);
    // Only the word's first code point is title-cased; the rest of the word, up to the next
    // separator, is lowered in one piece (for "ПРИВЕТ мир", "П" stays, "РИВЕТ" becomes "ривет",
    // and "мир" becomes "Мир").
    AppendCodePoint(out, QChar::toTitleCase(CodePointAt(text, i, first)));
    qsizetype end = i + first;
    while (end < text.size() && !IsWordSeparator(text[end])) ++end;
    out += text.sliced(i + first, end - i - first).toString().toLower();
    i = end;
  }
  return out;
}

QString InvertCase(QStringView text, LayoutId other) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype length = CharLength(text, i);
    const char32_t c = CodePointAt(text, i, length);
    if (QChar::isLower(c) || QChar::isUpper(c) || QChar::isTitleCase(c)) {
      // FindKey returns key -1 for code points above 0xFFFF or not on the map, so such letters
      // always go to upper case; only a letter found on a shifted row is lowered.
      const KeyStroke stroke = FindKey(c >= 128 ? other : kLatinLayout, c);
      const bool shifted = stroke.key >= 0 && stroke.shift;
      AppendCodePoint(out, shifted ? QChar::toLower(c) : QChar::toUpper(c));
    } else {
      out += text.sliced(i, length);
    }
    i += length;
  }
  return out;
}

QString CapitalizeFirst(QStringView text) {
  if (text.isEmpty()) return {};
  const qsizetype first = CharLength(text, 0);
  // The first character is upper-cased as a whole code point, so a surrogate pair is never split
  // from its second half.
  return text.first(first).toString().toUpper() + text.sliced(first).toString().toLower();
}

}  // namespace tvx::textops
