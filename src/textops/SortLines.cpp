#include "textops/SortLines.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/tblcoll.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "search/WordDelimiters.h"

namespace tvx::textops {

namespace {

// One line to sort: where its key lies in the key store, the key's first bytes for the
// quick comparison, and the line's place in the text.
struct Entry {
  quint64 prefix = 0;  // the key's first 8 bytes, big-endian, zero-padded
  quint32 keyOffset = 0;
  quint32 keyLength = 0;
  quint32 line = 0;
};

struct LineSpan {
  qsizetype start = 0;
  qsizetype length = 0;
};

std::vector<LineSpan> SplitLines(const QString& text) {
  std::vector<LineSpan> lines;
  qsizetype from = 0;
  for (;;) {
    const qsizetype cr = text.indexOf(u'\r', from);
    if (cr < 0) {
      lines.push_back({from, text.size() - from});
      return lines;
    }
    lines.push_back({from, cr - from});
    from = cr + 1;
  }
}

std::array<bool, 128> DelimiterTable() {
  std::array<bool, 128> table{};
  for (const QChar ch : search::WordDelimiters())
    if (ch.unicode() < 128) table[ch.unicode()] = true;
  return table;
}

// The collator of the text kinds: Russian, case ignored (secondary strength), and ё a
// letter of its own right after е as in the alphabet; ICU's Russian order treats ё as е
// with a mark, which puts "ёж" before "ель".
std::unique_ptr<icu::Collator> MakeTextCollator() {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> base(icu::Collator::createInstance(icu::Locale("ru"), status));
  std::unique_ptr<icu::Collator> collator;
  if (U_SUCCESS(status)) {
    icu::UnicodeString rules;
    if (auto* ruleBased = dynamic_cast<icu::RuleBasedCollator*>(base.get())) rules = ruleBased->getRules();
    rules += icu::UnicodeString(u"&е<ё<<<Ё");
    UErrorCode ruleStatus = U_ZERO_ERROR;
    collator = std::make_unique<icu::RuleBasedCollator>(rules, ruleStatus);
    if (U_FAILURE(ruleStatus)) collator = std::move(base);
  }
  if (!collator) {
    status = U_ZERO_ERROR;
    collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) return nullptr;
  }
  collator->setStrength(icu::Collator::SECONDARY);
  return collator;
}

// Keys kept one after another in one buffer; the entries point into it.
class KeyStore {
 public:
  explicit KeyStore(size_t reserveBytes) { bytes_.reserve(reserveBytes); }

  quint32 size() const { return quint32(bytes_.size()); }
  const uint8_t* at(quint32 offset) const { return bytes_.data() + offset; }

  void appendBytes(const uint8_t* data, size_t length) { bytes_.insert(bytes_.end(), data, data + length); }
  // Room for length more bytes at the end; give back what was not used with shrinkBy.
  uint8_t* grow(size_t length) {
    bytes_.resize(bytes_.size() + length);
    return bytes_.data() + bytes_.size() - length;
  }
  void shrinkBy(size_t length) { bytes_.resize(bytes_.size() - length); }

 private:
  std::vector<uint8_t> bytes_;
};

quint64 PrefixOf(const uint8_t* key, quint32 length) {
  quint64 prefix = 0;
  for (quint32 i = 0; i < 8; ++i) prefix = (prefix << 8) | (i < length ? key[i] : 0);
  return prefix;
}

// UTF-16 units reordered so that comparing them as numbers compares code points: the
// surrogates (characters beyond the BMP) go above U+E000..U+FFFF.
inline char16_t CodePointOrder(char16_t unit) {
  if (unit >= 0xE000) return char16_t(unit - 0x800);
  if (unit >= 0xD800) return char16_t(unit + 0x2000);
  return unit;
}

// The exact keys, as big-endian units in code-point order, so the byte order of the key
// is its order.
void BuildExactKeys(const QString& text, const std::vector<LineSpan>& lines, KeyStore& store,
                    std::vector<Entry>& entries) {
  const char16_t* data = reinterpret_cast<const char16_t*>(text.constData());
  for (quint32 i = 0; i < lines.size(); ++i) {
    const LineSpan& line = lines[i];
    const quint32 offset = store.size();
    uint8_t* out = store.grow(size_t(line.length) * 2);
    uint8_t* p = out;
    for (qsizetype k = 0; k < line.length; ++k) {
      const char16_t unit = data[line.start + k];
      if (unit == u' ' || unit == u'\t') continue;
      const char16_t ordered = CodePointOrder(unit);
      *p++ = uint8_t(ordered >> 8);
      *p++ = uint8_t(ordered & 0xFF);
    }
    const quint32 length = quint32(p - out);
    store.shrinkBy(size_t(line.length) * 2 - length);
    entries.push_back({PrefixOf(store.at(offset), length), offset, length, i});
  }
}

// The text keys: the line without delimiters, as the collator's sort key.
bool BuildTextKeys(const QString& text, const std::vector<LineSpan>& lines, KeyStore& store,
                   std::vector<Entry>& entries) {
  const std::unique_ptr<icu::Collator> collator = MakeTextCollator();
  if (!collator) return false;
  static const std::array<bool, 128> delimiter = DelimiterTable();
  const char16_t* data = reinterpret_cast<const char16_t*>(text.constData());
  std::vector<char16_t> stripped;
  for (quint32 i = 0; i < lines.size(); ++i) {
    const LineSpan& line = lines[i];
    stripped.clear();
    for (qsizetype k = 0; k < line.length; ++k) {
      const char16_t unit = data[line.start + k];
      if (unit >= 128 || !delimiter[unit]) stripped.push_back(unit);
    }
    if (stripped.empty()) {
      entries.push_back({0, store.size(), 0, i});
      continue;
    }
    const int32_t length = int32_t(stripped.size());
    // Usually a little more than one byte a character at this strength.
    int32_t room = length * 3 + 16;
    const quint32 offset = store.size();
    uint8_t* out = store.grow(size_t(room));
    int32_t needed = collator->getSortKey(reinterpret_cast<const UChar*>(stripped.data()), length, out, room);
    if (needed > room) {
      store.shrinkBy(size_t(room));
      room = needed;
      out = store.grow(size_t(room));
      needed = collator->getSortKey(reinterpret_cast<const UChar*>(stripped.data()), length, out, room);
    }
    store.shrinkBy(size_t(room - needed));
    entries.push_back({PrefixOf(store.at(offset), quint32(needed)), offset, quint32(needed), i});
  }
  return true;
}

int CompareKeys(const KeyStore& store, const Entry& a, const Entry& b) {
  if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
  const quint32 common = std::min(a.keyLength, b.keyLength);
  if (common > 8) {
    const int c = std::memcmp(store.at(a.keyOffset) + 8, store.at(b.keyOffset) + 8, common - 8);
    if (c != 0) return c;
  }
  if (a.keyLength != b.keyLength) return a.keyLength < b.keyLength ? -1 : 1;
  return 0;
}

}  // namespace

void SortLines(QString& text, SortKind kind) {
  if (text.isEmpty()) return;
  const bool exact = kind == SortKind::Exact || kind == SortKind::ExactWithoutDuplicates;
  const bool withoutDuplicates = kind == SortKind::TextWithoutDuplicates || kind == SortKind::ExactWithoutDuplicates;
  const std::vector<LineSpan> lines = SplitLines(text);

  KeyStore store(size_t(text.size()) * (exact ? 2 : 1) + 64);
  std::vector<Entry> entries;
  entries.reserve(lines.size());
  if (exact) BuildExactKeys(text, lines, store, entries);
  else if (!BuildTextKeys(text, lines, store, entries)) return;

  // The lines with a key are sorted among themselves and fill, in order, the places
  // that such lines held; equal keys keep their order through the line number.
  std::vector<Entry> sorted;
  sorted.reserve(entries.size());
  for (const Entry& e : entries)
    if (e.keyLength > 0) sorted.push_back(e);
  std::sort(sorted.begin(), sorted.end(), [&store](const Entry& a, const Entry& b) {
    const int c = CompareKeys(store, a, b);
    return c != 0 ? c < 0 : a.line < b.line;
  });

  QString out;
  out.reserve(text.size());
  const Entry* previous = nullptr;  // the line output last, when its key is not empty
  size_t next = 0;
  bool first = true;
  for (const Entry& place : entries) {
    const Entry& e = place.keyLength > 0 ? sorted[next++] : place;
    if (e.keyLength > 0 && withoutDuplicates && previous && CompareKeys(store, *previous, e) == 0) continue;
    previous = e.keyLength > 0 ? &e : nullptr;
    if (!first) out += u'\r';
    first = false;
    out += QStringView(text).sliced(lines[e.line].start, lines[e.line].length);
  }
  text = std::move(out);
}

}  // namespace tvx::textops
