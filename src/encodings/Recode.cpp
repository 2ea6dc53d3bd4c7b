/*
 * Repairs text through three code page converters: the system code page turns the text back into
 * its bytes, the from-code page decodes those bytes into letters, the to-code page writes the
 * letters, and the system code page reads the result back. When all three pages use one byte per
 * character, RecodeSingleByte does this once per byte value through 256-entry tables instead of
 * converting the whole text. Any character or byte without a counterpart stops the recoding with a
 * failure outcome, which RecodeFailureText turns into the user's message. BuildRecodePairs lists
 * the pairs the recoding menu offers.
 */
#include "encodings/Recode.h"

#include <array>
#include <optional>

#include "encodings/EncodingNames.h"
#include "platform/CodePageConverter.h"

namespace tvx::encodings {

std::vector<RecodePair> BuildRecodePairs(const EncodingState& state) {
  std::vector<RecodePair> pairs;
  // A negative currentGroup means all code pages are chosen, and no pairs are offered.
  if (state.currentGroup < 0) return pairs;
  std::vector<int> rows;
  // Rows before 6 never take part.
  for (int row = 6; row < int(state.table.size()); ++row) {
    const EncodingRow& r = state.table[size_t(row)];
    if (r.kind == kKindDosPlus || r.unavailable != 0 || !IsCodePageAvailable(r.codePage)) continue;
    rows.push_back(row);
  }
  // Every ordered pair of usable rows is taken, so 3 usable rows give 3 × 2 = 6 pairs, sorted by
  // from-row and then to-row.
  for (const int from : rows)
    for (const int to : rows) {
      if (from == to) continue;
      RecodePair p;
      p.fromRow = from;
      p.toRow = to;
      p.fromCodePage = state.table[size_t(from)].codePage;
      p.toCodePage = state.table[size_t(to)].codePage;
      p.caption = EncodingName(state, from, true) + QStringLiteral(" --> ") + EncodingName(state, to, true);
      pairs.push_back(std::move(p));
    }
  return pairs;
}

namespace {

// LostChar and LostByte set only one of the two fields, so RecodeFailureText can tell which case
// it is; the text stays empty.
RecodeOutcome LostChar(char32_t c, int codePage) {
  RecodeOutcome out;
  out.ok = false;
  out.lostChar = c;
  out.codePage = codePage;
  return out;
}

RecodeOutcome LostByte(int byte, int codePage) {
  RecodeOutcome out;
  out.ok = false;
  out.lostByte = byte;
  out.codePage = codePage;
  return out;
}

// The first byte of bytes that the code page cannot decode alone, -1 when none.
int FirstUndecodableByte(const QByteArray& bytes, int codePage) {
  platform::CodePageConverter probe(codePage);
  for (const char b : bytes) {
    // The converter is reset before each byte, so no state from the previous byte affects the
    // result.
    probe.reset();
    probe.decode(&b, 1, true);
    if (probe.invalidSequences() > 0) return int(static_cast<unsigned char>(b));
  }
  return -1;
}

// Code pages of one byte a character: a table of the 256 bytes carries every character,
// which is what a text of many megabytes wants.
std::optional<RecodeOutcome> RecodeSingleByte(QStringView text, platform::CodePageConverter& sys,
                                              platform::CodePageConverter& from,
                                              platform::CodePageConverter& to) {
  // If any of the three pages can use more than one byte per character, the caller falls back to
  // converting the whole text.
  if (sys.maxBytesPerChar() != 1 || from.maxBytesPerChar() != 1 || to.maxBytesPerChar() != 1) return std::nullopt;
  constexpr char16_t kNone = 0xFFFF;  // a noncharacter: never a decoded result
  // For each byte of the system code page: its character, and what it recodes to (or
  // why it cannot).
  std::array<char16_t, 256> sysChar{};
  std::array<char16_t, 256> result{};
  std::array<RecodeOutcome, 256> failure{};
  // For byte v, sysChar is what the editor shows for it and result is the character it becomes: v
  // is decoded with the from-code page, that letter is encoded with the to-code page, and the
  // single byte produced is decoded with the system code page.
  for (int v = 0; v < 256; ++v) {
    const char byte = char(v);
    sys.reset();
    const QString c = sys.decode(&byte, 1, true);
    // A byte that is invalid, or that decodes to anything but one UTF-16 unit, gets no character,
    // so text containing that character cannot be taken back to bytes.
    sysChar[size_t(v)] = (sys.invalidSequences() == 0 && c.size() == 1) ? c[0].unicode() : kNone;
    result[size_t(v)] = kNone;
    from.reset();
    const QString u = from.decode(&byte, 1, true);
    if (from.invalidSequences() > 0 || u.isEmpty()) {
      // The failure is only stored here; it is reported only if the text really contains this
      // byte.
      failure[size_t(v)] = LostByte(v, from.codePage());
      continue;
    }
    to.reset();
    const QByteArray r = to.encode(u, true);
    // The result must be exactly one byte, or the table would have no single character to put
    // back.
    if (to.lostCharacters() > 0 || r.size() != 1) {
      failure[size_t(v)] = LostChar(u.at(0).unicode(), to.codePage());
      continue;
    }
    sys.reset();
    const QString back = sys.decode(r.constData(), 1, true);
    if (sys.invalidSequences() > 0 || back.size() != 1) {
      failure[size_t(v)] = LostByte(int(static_cast<unsigned char>(r[0])), sys.codePage());
      continue;
    }
    result[size_t(v)] = back[0].unicode();
  }
  // The reverse map from each UTF-16 unit to its system byte, with -1 where no byte decodes to
  // that unit.
  std::vector<qint16> byteOf(0x10000, -1);
  // The loop runs downward, so when two bytes decode to the same character the lower byte is kept.
  for (int v = 255; v >= 0; --v)
    if (sysChar[size_t(v)] != kNone) byteOf[sysChar[size_t(v)]] = qint16(v);

  RecodeOutcome out;
  out.text.resize(text.size());
  char16_t* dst = reinterpret_cast<char16_t*>(out.text.data());
  const char16_t* src = reinterpret_cast<const char16_t*>(text.data());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qint16 v = byteOf[src[i]];
    if (v < 0) {
      // A valid surrogate pair is combined so the message names the whole character, for example
      // D83D followed by DE00 gives U+1F600.
      const char32_t c = QChar::isHighSurrogate(src[i]) && i + 1 < text.size() && QChar::isLowSurrogate(src[i + 1])
                             ? QChar::surrogateToUcs4(src[i], src[i + 1])
                             : char32_t(src[i]);
      return LostChar(c, sys.codePage());
    }
    const char16_t r = result[size_t(v)];
    // The first character of the text whose byte has no result ends the recoding with that byte's
    // stored failure.
    if (r == kNone) return failure[size_t(v)];
    dst[i] = r;
  }
  // Each UTF-16 unit maps to exactly one unit, so the output has the same length as the input.
  return out;
}

}  // namespace

RecodeOutcome RecodeBytes(QStringView text, int fromCodePage, int toCodePage, int systemCodePage) {
  platform::CodePageConverter sys(systemCodePage), from(fromCodePage), to(toCodePage);
  // A converter that cannot be made leaves lostByte at -1 and lostChar at 0, which
  // RecodeFailureText reports as a code page that is not available.
  if (!sys.isValid()) return LostByte(-1, systemCodePage);
  if (!from.isValid()) return LostByte(-1, fromCodePage);
  if (!to.isValid()) return LostByte(-1, toCodePage);
  if (std::optional<RecodeOutcome> fast = RecodeSingleByte(text, sys, from, to)) return *fast;

  // In the general path each converter is reset before use, and the first step that loses anything
  // ends the recoding.
  sys.reset();
  const QByteArray bytes = sys.encode(text, true);
  if (sys.lostCharacters() > 0) return LostChar(sys.firstLostCharacter(), systemCodePage);
  from.reset();
  const QString letters = from.decode(bytes.constData(), bytes.size(), true);
  // The whole-text decode gives only a count of invalid sequences, so the bytes are checked again
  // one at a time to name the first bad one.
  if (from.invalidSequences() > 0) return LostByte(FirstUndecodableByte(bytes, fromCodePage), fromCodePage);
  to.reset();
  const QByteArray recoded = to.encode(letters, true);
  if (to.lostCharacters() > 0) return LostChar(to.firstLostCharacter(), toCodePage);
  sys.reset();
  RecodeOutcome out;
  out.text = sys.decode(recoded.constData(), recoded.size(), true);
  if (sys.invalidSequences() > 0) return LostByte(FirstUndecodableByte(recoded, systemCodePage), systemCodePage);
  return out;
}

// A lost byte is checked first and written as two hex digits; a lost character is written with at
// least four hex digits; with neither, the code page itself is reported.
QString RecodeFailureText(const RecodeOutcome& outcome) {
  QString what;
  if (outcome.lostByte >= 0)
    what = QStringLiteral("байт 0x%1 не соответствует никакому символу в кодовой странице %2")
               .arg(outcome.lostByte, 2, 16, QLatin1Char('0'))
               .arg(outcome.codePage);
  else if (outcome.lostChar != 0)
    what = QStringLiteral("символ '%1' (U+%2) нельзя записать в кодовой странице %3")
               .arg(QString::fromUcs4(&outcome.lostChar, 1))
               .arg(uint(outcome.lostChar), 4, 16, QLatin1Char('0'))
               .arg(outcome.codePage);
  else
    what = QStringLiteral("кодовая страница %1 недоступна").arg(outcome.codePage);
  return QStringLiteral("Перекодировка невозможна: %1. Текст не изменен.").arg(what);
}

}  // namespace tvx::encodings
