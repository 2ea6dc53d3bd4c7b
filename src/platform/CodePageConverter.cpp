/*
 * Converts between bytes in a numbered code page and UTF-16 text through an ICU converter. ICU's
 * substitute callbacks put '?' in the place of bad input, and the same callbacks count undecodable
 * byte sequences and characters the code page cannot hold. The counts build up over every decode
 * and encode until reset(). Input is converted in chunks, and the output buffer grows whenever ICU
 * reports overflow. Only the last chunk of a call with flush set ends ICU's state, so a sequence
 * split across calls or chunks is still joined.
 */
#include "platform/CodePageConverter.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <algorithm>

#include "platform/CodePages.h"

namespace tvx::platform {

namespace {

// invalid counts undecodable byte sequences, lost counts characters that could not be encoded, and
// firstLost holds the first lost code point.
struct Counts {
  qint64 invalid = 0;
  qint64 lost = 0;
  char32_t firstLost = 0;
};

// ICU converts at most INT32_MAX units per call; blocks larger than this are split.
constexpr qsizetype kMaxChunk = qsizetype(1) << 28;

void U_CALLCONV toUnicodeCounting(const void* context, UConverterToUnicodeArgs* args,
                                  const char* codeUnits, int32_t length,
                                  UConverterCallbackReason reason, UErrorCode* err) {
  // Only unassigned, illegal and irregular input is counted; ICU's reset, close and clone calls of
  // the callback are not.
  if (reason <= UCNV_IRREGULAR) ++static_cast<Counts*>(const_cast<void*>(context))->invalid;
  UCNV_TO_U_CALLBACK_SUBSTITUTE(nullptr, args, codeUnits, length, reason, err);
}

void U_CALLCONV fromUnicodeCounting(const void* context, UConverterFromUnicodeArgs* args,
                                    const UChar* codeUnits, int32_t length, UChar32 codePoint,
                                    UConverterCallbackReason reason, UErrorCode* err) {
  if (reason <= UCNV_IRREGULAR) {
    auto* counts = static_cast<Counts*>(const_cast<void*>(context));
    // firstLost is set only when lost goes from 0 to 1, so it keeps the earliest lost character.
    if (counts->lost++ == 0) counts->firstLost = char32_t(codePoint);
  }
  UCNV_FROM_U_CALLBACK_SUBSTITUTE(nullptr, args, codeUnits, length, codePoint, reason, err);
}

}  // namespace

struct CodePageConverter::Impl {
  UConverter* cnv = nullptr;
  // Impl lives on the heap, so a move only passes the pointer along and the address given to ICU
  // stays valid.
  Counts counts;  // the callbacks' context: stays put when the converter moves

  ~Impl() {
    if (cnv) ucnv_close(cnv);
  }
};

CodePageConverter::CodePageConverter(int codePage) : codePage_(codePage), d_(std::make_unique<Impl>()) {
  const QByteArray name = CodePageIcuName(codePage).toLatin1();
  // A code page with no ICU name, or one ICU cannot open, leaves the converter invalid. decode and
  // encode then produce nothing.
  if (name.isEmpty()) return;
  UErrorCode status = U_ZERO_ERROR;
  UConverter* cnv = ucnv_open(name.constData(), &status);
  if (U_FAILURE(status)) return;
  static const UChar question[] = {u'?'};
  ucnv_setSubstString(cnv, question, 1, &status);
  ucnv_setToUCallBack(cnv, toUnicodeCounting, &d_->counts, nullptr, nullptr, &status);
  ucnv_setFromUCallBack(cnv, fromUnicodeCounting, &d_->counts, nullptr, nullptr, &status);
  // ICU functions do nothing once status holds a failure, so this one check covers the substitute
  // string and both callbacks.
  if (U_FAILURE(status)) {
    ucnv_close(cnv);
    return;
  }
  d_->cnv = cnv;
}

CodePageConverter::~CodePageConverter() = default;
CodePageConverter::CodePageConverter(CodePageConverter&&) noexcept = default;
CodePageConverter& CodePageConverter::operator=(CodePageConverter&&) noexcept = default;

bool CodePageConverter::isValid() const { return d_ && d_->cnv; }

int CodePageConverter::maxBytesPerChar() const { return isValid() ? ucnv_getMaxCharSize(d_->cnv) : 0; }

QString CodePageConverter::decode(const char* data, qsizetype size, bool flush) {
  QString out;
  decodeAppend(data, size, flush, out);
  return out;
}

void CodePageConverter::decodeAppend(const char* data, qsizetype size, bool flush, QString& out) {
  if (!isValid()) return;
  const char* src = data;
  const char* const end = data + size;
  qsizetype used = out.size();
  do {
    const char* const chunkEnd = src + std::min<qsizetype>(end - src, kMaxChunk);
    const bool last = chunkEnd == end;
    // A byte gives at most one code unit in nearly every code page; more room is made
    // when ICU asks for it.
    out.resize(used + (chunkEnd - src) + 16);
    for (;;) {
      UChar* const base = reinterpret_cast<UChar*>(out.data());
      UChar* target = base + used;
      UErrorCode status = U_ZERO_ERROR;
      // Passing flush only for the last chunk keeps ICU's state across chunks within one call.
      ucnv_toUnicode(d_->cnv, &target, base + out.size(), &src, chunkEnd, nullptr, flush && last,
                     &status);
      used = target - base;
      if (status != U_BUFFER_OVERFLOW_ERROR) {
        if (U_FAILURE(status)) src = chunkEnd;  // cannot happen with substitution; give up the chunk
        break;
      }
      // On overflow the buffer grows by the bytes still left, plus a quarter of its size, plus 16,
      // and conversion resumes at used.
      out.resize(used + (chunkEnd - src) + out.size() / 4 + 16);
    }
  } while (src != end);
  // The spare room is trimmed, so out ends exactly after the converted text.
  out.resize(used);
}

QByteArray CodePageConverter::encode(QStringView text, bool flush) {
  QByteArray out;
  encodeAppend(text, flush, out);
  return out;
}

void CodePageConverter::encodeAppend(QStringView text, bool flush, QByteArray& out) {
  if (!isValid()) return;
  const UChar* src = reinterpret_cast<const UChar*>(text.utf16());
  const UChar* const end = src + text.size();
  const qsizetype maxBytes = ucnv_getMaxCharSize(d_->cnv);
  qsizetype used = out.size();
  do {
    // Dividing by maxBytes keeps each chunk's byte output near 2^28. With maxBytes 4, a chunk
    // holds at most 2^26 UTF-16 units.
    const UChar* const chunkEnd = src + std::min<qsizetype>(end - src, kMaxChunk / maxBytes);
    const bool last = chunkEnd == end;
    out.resize(used + UCNV_GET_MAX_BYTES_FOR_STRING(chunkEnd - src, maxBytes));
    for (;;) {
      char* const base = out.data();
      char* target = base + used;
      UErrorCode status = U_ZERO_ERROR;
      ucnv_fromUnicode(d_->cnv, &target, base + out.size(), &src, chunkEnd, nullptr, flush && last,
                       &status);
      used = target - base;
      if (status != U_BUFFER_OVERFLOW_ERROR) {
        if (U_FAILURE(status)) src = chunkEnd;
        break;
      }
      out.resize(used + (chunkEnd - src + 16) * maxBytes);
    }
  } while (src != end);
  out.resize(used);
}

qint64 CodePageConverter::invalidSequences() const { return d_ ? d_->counts.invalid : 0; }
qint64 CodePageConverter::lostCharacters() const { return d_ ? d_->counts.lost : 0; }
char32_t CodePageConverter::firstLostCharacter() const { return d_ ? d_->counts.firstLost : 0; }

// Clears both ICU's partial sequence state and the counters, so the next conversion starts fresh.
void CodePageConverter::reset() {
  if (!d_) return;
  if (d_->cnv) ucnv_reset(d_->cnv);
  d_->counts = {};
}

}  // namespace tvx::platform
