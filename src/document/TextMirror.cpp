/*
 * Keeps a copy of the document text in a gap buffer laid out for fast searching. While the text
 * uses at most 128 distinct UTF-16 units beyond ASCII, each character takes one byte: bytes below
 * 0x80 are ASCII, and higher bytes index highUnits_. Text that needs a 129th such unit switches
 * the whole buffer to UTF-16, and wide_ stays set until clear(). assignText loads a text and turns
 * every line end into CR; replace applies an edit by moving the gap to it. Lookup tables give each
 * code its case-folded code and word-character flag, and indexOf and lastIndexOf scan the part
 * before the gap, a small copy across it, and the part after it.
 */
#include "document/TextMirror.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace tvx::document {

namespace {

// Surrogate halves are left as they are. Any other unit is case-folded on its own and cast back to
// one UTF-16 unit.
char16_t foldUnit(char16_t unit) {
  if (QChar::isSurrogate(unit)) return unit;
  return char16_t(QChar::toCaseFolded(char32_t(unit)));
}

// Characters that take a position in the document without ending a paragraph.
bool isKeptOut(char16_t unit) {
  return unit == 0x2028 || unit == 0xFDD0 || unit == 0xFDD1 || unit == 0xFFFC;
}

// Marks a folded unit that no stored code folds to. Real codes are below 256, so it cannot collide
// with one.
constexpr uint16_t kNoCode = 0xFFFF;

}  // namespace

// assignText refuses text that contains any of these characters, so callers can test for them
// first.
bool HasKeptOutChars(QStringView text) {
  for (const QChar ch : text)
    if (isKeptOut(ch.unicode())) return true;
  return false;
}

// U+2028 becomes a line feed and the other kept-out characters are dropped. Example: "a", U+2028,
// "b", U+FFFC gives "a\nb".
QString WithoutKeptOutChars(QStringView text) {
  QString out;
  out.reserve(text.size());
  for (const QChar ch : text) {
    if (ch.unicode() == 0x2028) out += u'\n';
    else if (!isKeptOut(ch.unicode())) out += ch;
  }
  return out;
}

// A run of the text that lies in one piece of memory: logical positions
// [base, base + length).
struct TextMirror::Piece {
  // Points at one-byte codes or at UTF-16 units, depending on wide_.
  const void* data;
  qsizetype length;
  qsizetype base;
};

// The two tables have one entry per UTF-16 unit. They are allocated once and only reset
// afterwards.
TextMirror::TextMirror()
    : codeOfUnit_(std::make_unique<uint8_t[]>(65536)),
      codeOfFolded_(std::make_unique<uint16_t[]>(65536)) {
  resetTables();
}

TextMirror::~TextMirror() = default;

// Gives every ASCII character its own code. codeOfFolded_ maps a folded unit to its representative
// code, and foldedCode_ maps each code to the representative of its folded form. Example: 'A' and
// 'a' both fold to 0x61, so foldedCode_ holds 0x61 for both.
void TextMirror::resetTables() {
  highCount_ = 0;
  std::memset(codeOfUnit_.get(), 0, 65536);
  std::fill_n(codeOfFolded_.get(), 65536, kNoCode);
  for (int c = 0; c < 0x80; ++c) {
    const char16_t folded = foldUnit(char16_t(c));
    if (codeOfFolded_[folded] == kNoCode) codeOfFolded_[folded] = folded;
    foldedCode_[c] = uint8_t(codeOfFolded_[folded]);
    wordCode_[c] = QChar(char16_t(c)).isLetterOrNumber();
  }
}

// Returns a unit's one-byte code, handing out the next free code from 0x80 on first sight. It
// returns -1 once all 128 are taken. Example: U+00C9 seen first gets 0x80, and codeOfFolded_[0xE9]
// becomes 0x80. U+00E9 then gets 0x81, and foldedCode_[0x81] is 0x80, so a case-insensitive search
// matches both.
int TextMirror::codeFor(char16_t unit) {
  if (unit < 0x80) return unit;
  // Code 0 in codeOfUnit_ means "no code yet"; this is safe because non-ASCII units only get codes
  // of 0x80 and above.
  if (const int code = codeOfUnit_[unit]) return code;
  if (highCount_ == 128) return -1;
  const int code = 0x80 + highCount_;
  highUnits_[highCount_++] = unit;
  codeOfUnit_[unit] = uint8_t(code);
  const char16_t folded = foldUnit(unit);
  if (codeOfFolded_[folded] == kNoCode) codeOfFolded_[folded] = uint16_t(code);
  foldedCode_[code] = uint8_t(codeOfFolded_[folded]);
  wordCode_[code] = QChar(unit).isLetterOrNumber();
  return code;
}

// Also resets the code tables, so codes handed out for an earlier text do not fill up the 128
// slots.
void TextMirror::clear() {
  bytes_.reset();
  units_.reset();
  wide_ = false;
  capacity_ = gapStart_ = gapEnd_ = size_ = 0;
  resetTables();
}

// Makes room for a total of characters, so later inserts up to that size need no reallocation.
void TextMirror::reserve(qsizetype characters) {
  if (characters > size_) ensureGap(characters - size_);
}

// Replaces the whole content. CR LF, a lone LF and U+2029 each become one CR. Example: "a\r\nb\nc"
// is stored as "a\rb\rc", size 5. Text holding a kept-out character leaves the mirror empty and
// returns false.
bool TextMirror::assignText(QStringView text) {
  clear();
  const qsizetype n = text.size();
  const char16_t* src = text.utf16();
  // Room to grow by a few per cent before the first reallocation; untouched pages of
  // the gap cost no memory.
  capacity_ = n + std::max<qsizetype>(n / 64, 4096);
  // Example: one million characters get 15,625 spare slots; texts under 262,144 characters get
  // 4,096.
  bytes_ = std::make_unique_for_overwrite<uint8_t[]>(capacity_);
  uint8_t* out = bytes_.get();
  qsizetype w = 0;
  qsizetype i = 0;
  for (; i < n; ++i) {
    const char16_t u = src[i];
    if (u < 0x80) {
      if (u == '\r') {
        out[w++] = '\r';
        if (i + 1 < n && src[i + 1] == '\n') ++i;
      } else {
        out[w++] = uint8_t(u == '\n' ? '\r' : u);
      }
      continue;
    }
    if (u == 0x2029) {
      out[w++] = '\r';
      continue;
    }
    if (isKeptOut(u)) {
      clear();
      return false;
    }
    const int code = codeFor(u);
    if (code < 0) break;  // more than 128 characters beyond ASCII: go on in UTF-16
    out[w++] = uint8_t(code);
  }
  // The first i units are already stored as codes. They are decoded into the UTF-16 buffer, and
  // the loop resumes at unit i, the one that found no free code.
  if (i < n) {
    units_ = std::make_unique_for_overwrite<char16_t[]>(capacity_);
    char16_t* wout = units_.get();
    for (qsizetype k = 0; k < w; ++k) wout[k] = out[k] < 0x80 ? out[k] : highUnits_[out[k] - 0x80];
    bytes_.reset();
    wide_ = true;
    for (; i < n; ++i) {
      const char16_t u = src[i];
      if (u == '\r') {
        wout[w++] = '\r';
        if (i + 1 < n && src[i + 1] == '\n') ++i;
      } else if (u == '\n' || u == 0x2029) {
        wout[w++] = '\r';
      } else if (isKeptOut(u)) {
        clear();
        return false;
      } else {
        wout[w++] = u;
      }
    }
  }
  // The gap takes the whole tail of the buffer, so the first insert at the end moves nothing.
  size_ = w;
  gapStart_ = w;
  gapEnd_ = capacity_;
  return true;
}

// Converts both stored parts to UTF-16 in place, keeping gapStart_, gapEnd_ and capacity_
// unchanged.
void TextMirror::widen() {
  auto units = std::make_unique_for_overwrite<char16_t[]>(capacity_);
  const uint8_t* in = bytes_.get();
  auto decode = [this](uint8_t c) { return c < 0x80 ? char16_t(c) : highUnits_[c - 0x80]; };
  for (qsizetype k = 0; k < gapStart_; ++k) units[k] = decode(in[k]);
  for (qsizetype k = gapEnd_; k < capacity_; ++k) units[k] = decode(in[k]);
  units_ = std::move(units);
  bytes_.reset();
  wide_ = true;
}

// Moves the text between pos and the gap across the gap. Example: gap [10,20) and pos 6 move units
// 6..9 to 16..19, giving gap [6,16).
void TextMirror::moveGap(qsizetype pos) {
  const size_t unit = wide_ ? 2 : 1;
  uint8_t* base = wide_ ? reinterpret_cast<uint8_t*>(units_.get()) : bytes_.get();
  if (pos < gapStart_) {
    const qsizetype n = gapStart_ - pos;
    std::memmove(base + (gapEnd_ - n) * unit, base + pos * unit, n * unit);
    gapStart_ = pos;
    gapEnd_ -= n;
  } else if (pos > gapStart_) {
    const qsizetype n = pos - gapStart_;
    std::memmove(base + gapStart_ * unit, base + gapEnd_ * unit, n * unit);
    gapStart_ += n;
    gapEnd_ += n;
  }
}

// Grows the buffer by the need plus an eighth of the size, and at least 4,096. Example: size
// 100,000 and need 10 give capacity 112,510. The tail moves to the new end, so the gap widens.
void TextMirror::ensureGap(qsizetype needed) {
  if (gapEnd_ - gapStart_ >= needed) return;
  const qsizetype tail = capacity_ - gapEnd_;
  const qsizetype newCapacity = size_ + needed + std::max<qsizetype>(size_ / 8, 4096);
  const size_t unit = wide_ ? 2 : 1;
  if (wide_) {
    auto grown = std::make_unique_for_overwrite<char16_t[]>(newCapacity);
    if (gapStart_) std::memcpy(grown.get(), units_.get(), gapStart_ * unit);
    if (tail) std::memcpy(grown.get() + newCapacity - tail, units_.get() + gapEnd_, tail * unit);
    units_ = std::move(grown);
  } else {
    auto grown = std::make_unique_for_overwrite<uint8_t[]>(newCapacity);
    if (gapStart_) std::memcpy(grown.get(), bytes_.get(), gapStart_);
    if (tail) std::memcpy(grown.get() + newCapacity - tail, bytes_.get() + gapEnd_, tail);
    bytes_ = std::move(grown);
  }
  capacity_ = newCapacity;
  gapEnd_ = newCapacity - tail;
}

// Unlike assignText, this stores the added units as given, with no line-end or kept-out handling.
// Out-of-range positions and counts are clamped.
void TextMirror::replace(qsizetype pos, qsizetype removed, QStringView added) {
  pos = std::clamp<qsizetype>(pos, 0, size_);
  removed = std::clamp<qsizetype>(removed, 0, size_ - pos);
  if (!wide_) {
    for (const QChar ch : added) {
      const char16_t u = ch.unicode();
      // codeFor also registers each new unit here, so the copy below finds every one of them in
      // codeOfUnit_. Only a unit with no free code left widens the whole buffer.
      if (u >= 0x80 && !codeOfUnit_[u] && codeFor(u) < 0) {
        widen();
        break;
      }
    }
  }
  moveGap(pos);
  // Once the gap sits at pos, the removed characters are taken into it by moving its end past
  // them.
  gapEnd_ += removed;
  size_ -= removed;
  ensureGap(added.size());
  const char16_t* src = added.utf16();
  if (wide_) {
    if (!added.isEmpty()) std::memcpy(units_.get() + gapStart_, src, added.size() * 2);
  } else {
    uint8_t* out = bytes_.get() + gapStart_;
    for (qsizetype k = 0; k < added.size(); ++k)
      out[k] = src[k] < 0x80 ? uint8_t(src[k]) : codeOfUnit_[src[k]];
  }
  gapStart_ += added.size();
  size_ += added.size();
}

// physical() turns the logical position into a buffer index that skips the gap.
char16_t TextMirror::at(qsizetype pos) const {
  const qsizetype p = physical(pos);
  if (wide_) return units_[p];
  const uint8_t c = bytes_[p];
  return c < 0x80 ? char16_t(c) : highUnits_[c - 0x80];
}

QString TextMirror::mid(qsizetype pos, qsizetype length) const {
  pos = std::clamp<qsizetype>(pos, 0, size_);
  length = std::clamp<qsizetype>(length, 0, size_ - pos);
  QString out(length, Qt::Uninitialized);
  char16_t* dst = reinterpret_cast<char16_t*>(out.data());
  // The part before the gap, then the part after it, each read straight through.
  const auto copy = [&](qsizetype from, qsizetype count, char16_t* to) {
    if (count <= 0) return;
    const qsizetype p = physical(from);
    if (wide_) {
      std::memcpy(to, units_.get() + p, size_t(count) * 2);
      return;
    }
    const uint8_t* in = bytes_.get() + p;
    for (qsizetype k = 0; k < count; ++k) to[k] = in[k] < 0x80 ? char16_t(in[k]) : highUnits_[in[k] - 0x80];
  };
  // The number of requested characters that lie before the gap; the rest come from after it.
  // Example: gapStart_ 5, pos 3, length 6 give 2 before and 4 after.
  const qsizetype before = std::clamp<qsizetype>(gapStart_ - pos, 0, length);
  copy(pos, before, dst);
  copy(pos + before, length - before, dst + before);
  return out;
}

// Compares exact UTF-16 units, with no case folding. A range running past the end does not match.
bool TextMirror::matchesAt(qsizetype pos, QStringView text) const {
  if (pos < 0 || pos + text.size() > size_) return false;
  for (qsizetype k = 0; k < text.size(); ++k)
    if (at(pos + k) != text[k].unicode()) return false;
  return true;
}

bool TextMirror::isWordAt(qsizetype pos) const {
  const qsizetype p = physical(pos);
  if (wide_) return QChar(units_[p]).isLetterOrNumber();
  return wordCode_[bytes_[p]];
}

// A match is a whole word when neither the character just before it nor the one just after it is a
// letter or digit. The start and end of the text count as boundaries.
bool TextMirror::wholeWordAt(qsizetype pos, qsizetype length) const {
  if (pos > 0 && isWordAt(pos - 1)) return false;
  if (pos + length < size_ && isWordAt(pos + length)) return false;
  return true;
}

// The needle in the stored form: codes of the one-byte form (case-folded representatives
// when case does not matter), or the UTF-16 text itself. False when no stored character
// can match one of the needle's, so there is nothing to find.
bool TextMirror::encodeNeedle(QStringView needle, Qt::CaseSensitivity cs, std::u16string& out) const {
  // Case-sensitive: a non-ASCII unit that has no code cannot be in the text, so the search ends at
  // once. Case-insensitive: each unit becomes the representative code of its folded form, the same
  // code foldedCode_ gives for the stored bytes.
  out.clear();
  out.reserve(needle.size());
  for (const QChar ch : needle) {
    const char16_t u = ch.unicode();
    if (wide_) {
      out.push_back(u);
    } else if (cs == Qt::CaseSensitive) {
      const int code = u < 0x80 ? u : codeOfUnit_[u];
      if (code == 0 && u != 0) return false;
      out.push_back(char16_t(code));
    } else {
      const uint16_t rep = codeOfFolded_[foldUnit(u)];
      if (rep == kNoCode) return false;
      out.push_back(rep);
    }
  }
  return true;
}

// Searches one contiguous piece and returns a logical position (piece.base plus the offset), or
// -1. Whole-word tests use logical positions, so they can look across the gap.
qsizetype TextMirror::searchPiece(const Piece& piece, const std::u16string& needle,
                                  Qt::CaseSensitivity cs, bool wholeWord, bool backward) const {
  const qsizetype m = qsizetype(needle.size());
  const qsizetype n = piece.length;
  if (n < m) return -1;
  auto accept = [&](qsizetype k) { return !wholeWord || wholeWordAt(piece.base + k, m); };

  if (wide_) {
    const QStringView hay(static_cast<const char16_t*>(piece.data), n);
    const QStringView pat(needle.data(), m);
    if (!backward) {
      for (qsizetype k = hay.indexOf(pat, 0, cs); k >= 0; k = hay.indexOf(pat, k + 1, cs))
        if (accept(k)) return piece.base + k;
    } else {
      // Backward search steps down one start at a time, so a rejected whole-word hit does not hide
      // an earlier match.
      for (qsizetype from = n - m; from >= 0;) {
        const qsizetype k = hay.lastIndexOf(pat, from, cs);
        if (k < 0) break;
        if (accept(k)) return piece.base + k;
        from = k - 1;
      }
    }
    return -1;
  }

  const uint8_t* hay = static_cast<const uint8_t*>(piece.data);
  // Each needle code is below 256 here, so the narrowing keeps its value.
  std::string pat(needle.begin(), needle.end());  // codes fit in a byte
  const uint8_t* p = reinterpret_cast<const uint8_t*>(pat.data());
  if (cs == Qt::CaseSensitive) {
    if (!backward) {
      for (qsizetype k = 0; k + m <= n;) {
        // After a hit that fails the whole-word test, the search resumes one byte later, so
        // overlapping matches are still found.
        const void* hit = memmem(hay + k, n - k, p, m);
        if (!hit) break;
        const qsizetype at = static_cast<const uint8_t*>(hit) - hay;
        if (accept(at)) return piece.base + at;
        k = at + 1;
      }
    } else {
      for (qsizetype last = n - m; last >= 0;) {
        // Finds the last occurrence of the first byte at or before last. memcmp then checks the
        // rest, which stays in bounds because last is at most n - m.
        const void* hit = memrchr(hay, p[0], last + 1);
        if (!hit) break;
        const qsizetype at = static_cast<const uint8_t*>(hit) - hay;
        if (std::memcmp(hay + at, p, m) == 0 && accept(at)) return piece.base + at;
        last = at - 1;
      }
    }
    return -1;
  }
  // Compares folded codes of the text with the needle's representative codes.
  auto matches = [&](qsizetype at) {
    for (qsizetype j = 0; j < m; ++j)
      if (foldedCode_[hay[at + j]] != p[j]) return false;
    return true;
  };
  if (!backward) {
    for (qsizetype at = 0; at + m <= n; ++at)
      if (foldedCode_[hay[at]] == p[0] && matches(at) && accept(at)) return piece.base + at;
  } else {
    for (qsizetype at = n - m; at >= 0; --at)
      if (foldedCode_[hay[at]] == p[0] && matches(at) && accept(at)) return piece.base + at;
  }
  return -1;
}

// Finds the first match lying wholly inside [from, to). The pieces are searched in order of their
// start positions: before the gap, across it, after it. So the first hit is the lowest position.
qsizetype TextMirror::indexOf(QStringView needle, qsizetype from, qsizetype to,
                              Qt::CaseSensitivity cs, bool wholeWord) const {
  const qsizetype m = needle.size();
  from = std::clamp<qsizetype>(from, 0, size_);
  to = std::clamp<qsizetype>(to, 0, size_);
  if (m == 0 || to - from < m) return -1;
  std::u16string pat;
  if (!encodeNeedle(needle, cs, pat)) return -1;
  const size_t unit = wide_ ? 2 : 1;
  const uint8_t* base = wide_ ? reinterpret_cast<const uint8_t*>(units_.get()) : bytes_.get();
  const qsizetype gap = gapEnd_ - gapStart_;

  if (from < gapStart_) {
    const Piece before{base + from * unit, std::min(gapStart_, to) - from, from};
    if (const qsizetype hit = searchPiece(before, pat, cs, wholeWord, false); hit >= 0) return hit;
  }
  // Matches that cross the gap, on a copy of the few characters around it.
  const qsizetype lo = std::max(from, gapStart_ - m + 1);
  // A match crossing the gap starts within m-1 characters before it and ends within m-1 after it.
  // Example: m=3 and gapStart_ 10 give the window 8..11, holding starts 8 and 9.
  const qsizetype hi = std::min(to, gapStart_ + m - 1);
  if (lo < gapStart_ && hi > gapStart_ && hi - lo >= m) {
    std::basic_string<uint8_t> copy((hi - lo) * unit, 0);
    for (qsizetype k = lo; k < hi; ++k)
      std::memcpy(copy.data() + (k - lo) * unit, base + physical(k) * unit, unit);
    const Piece across{copy.data(), hi - lo, lo};
    if (const qsizetype hit = searchPiece(across, pat, cs, wholeWord, false); hit >= 0) return hit;
  }
  // The after-gap piece starts at the logical position a, which is stored gap characters further
  // on.
  const qsizetype a = std::max(from, gapStart_);
  if (to - a >= m) {
    const Piece after{base + (a + gap) * unit, to - a, a};
    return searchPiece(after, pat, cs, wholeWord, false);
  }
  return -1;
}

// Finds the last match ending at or before endLimit, searching from the start of the text. Pieces
// are tried after the gap first, then across it, then before it, so the first hit is the highest
// position.
qsizetype TextMirror::lastIndexOf(QStringView needle, qsizetype endLimit, Qt::CaseSensitivity cs,
                                  bool wholeWord) const {
  const qsizetype m = needle.size();
  endLimit = std::clamp<qsizetype>(endLimit, 0, size_);
  if (m == 0 || endLimit < m) return -1;
  std::u16string pat;
  if (!encodeNeedle(needle, cs, pat)) return -1;
  const size_t unit = wide_ ? 2 : 1;
  const uint8_t* base = wide_ ? reinterpret_cast<const uint8_t*>(units_.get()) : bytes_.get();
  const qsizetype gap = gapEnd_ - gapStart_;

  if (endLimit > gapStart_) {
    const Piece after{base + (gapStart_ + gap) * unit, endLimit - gapStart_, gapStart_};
    if (const qsizetype hit = searchPiece(after, pat, cs, wholeWord, true); hit >= 0) return hit;
  }
  // The same window as in indexOf, bounded below by 0 instead of from.
  const qsizetype lo = std::max<qsizetype>(0, gapStart_ - m + 1);
  const qsizetype hi = std::min(endLimit, gapStart_ + m - 1);
  if (lo < gapStart_ && hi > gapStart_ && hi - lo >= m) {
    std::basic_string<uint8_t> copy((hi - lo) * unit, 0);
    for (qsizetype k = lo; k < hi; ++k)
      std::memcpy(copy.data() + (k - lo) * unit, base + physical(k) * unit, unit);
    const Piece across{copy.data(), hi - lo, lo};
    if (const qsizetype hit = searchPiece(across, pat, cs, wholeWord, true); hit >= 0) return hit;
  }
  // The before-gap piece is cut at endLimit when that comes before the gap.
  const qsizetype b = std::min(gapStart_, endLimit);
  if (b >= m) {
    const Piece before{base, b, 0};
    return searchPiece(before, pat, cs, wholeWord, true);
  }
  return -1;
}

}  // namespace tvx::document
