/*
 * Converts between QString and bytes in Windows code pages through ICU, and checks UTF-8 strictly.
 * A code page number is first mapped to an ICU name, and names not listed are found by actually
 * opening a "windows-N" or "ibm-N" converter. Each conversion opens its own converter, closed by
 * the unique_ptr deleter, and installs callbacks that substitute as ICU does but raise a flag, so
 * callers learn whether the result is exact. Lengths are checked against int32_t, the length type
 * of ICU's API.
 */
#include "platform/IcuConvert.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

namespace tvx::platform {
namespace {

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter openConverter(const QString& name) {
  if (name.isEmpty()) return {};
  UErrorCode status = U_ZERO_ERROR;
  Converter c(ucnv_open(name.toLatin1().constData(), &status));
  if (U_FAILURE(status)) return {};
  return c;
}

// Substitute as ICU would, but remember that a substitution happened.
void U_CALLCONV toUnicodeNoting(const void* context, UConverterToUnicodeArgs* args,
                                const char* codeUnits, int32_t length,
                                UConverterCallbackReason reason, UErrorCode* err) {
  // Reasons up to UCNV_IRREGULAR are unassigned, illegal or irregular input. The later reasons
  // (reset, close, clone) are bookkeeping calls and must not count as a substitution.
  if (reason <= UCNV_IRREGULAR) *static_cast<bool*>(const_cast<void*>(context)) = true;
  UCNV_TO_U_CALLBACK_SUBSTITUTE(nullptr, args, codeUnits, length, reason, err);
}

void U_CALLCONV fromUnicodeNoting(const void* context, UConverterFromUnicodeArgs* args,
                                  const UChar* codeUnits, int32_t length, UChar32 codePoint,
                                  UConverterCallbackReason reason, UErrorCode* err) {
  if (reason <= UCNV_IRREGULAR) *static_cast<bool*>(const_cast<void*>(context)) = true;
  UCNV_FROM_U_CALLBACK_SUBSTITUTE(nullptr, args, codeUnits, length, codePoint, reason, err);
}

// ICU takes lengths and capacities as int32_t, so no buffer may exceed this.
constexpr qsizetype kMaxIcuLength = std::numeric_limits<int32_t>::max();

}  // namespace

QString icuNameForCodePage(int codePage) {
  switch (codePage) {
    case 65001: return QStringLiteral("UTF-8");
    case 65000: return QStringLiteral("UTF-7");
    case 1200: return QStringLiteral("UTF-16LE");
    case 1201: return QStringLiteral("UTF-16BE");
    case 20127: return QStringLiteral("US-ASCII");
    default: break;
  }
  // Zero and negative numbers get no name, without probing ICU.
  if (codePage <= 0) return {};
  for (const char* prefix : {"windows-", "ibm-"}) {
    const QString name = QLatin1String(prefix) + QString::number(codePage);
    // Opening is the probe, and the temporary converter is closed again at once; 1252 yields
    // "windows-1252" when ICU has that converter.
    if (openConverter(name)) return name;
  }
  return {};
}

// Probes ICU by opening and closing a converter on each call.
bool isCodePageAvailable(int codePage) { return !icuNameForCodePage(codePage).isEmpty(); }

QString decodeCodePage(const QByteArray& bytes, int codePage, bool* ok) {
  if (ok) *ok = false;
  Converter cnv = openConverter(icuNameForCodePage(codePage));
  // Inputs over half the int32_t range are refused, which keeps the output buffer of bytes.size()
  // + 16 units within ICU's length type.
  if (!cnv || bytes.size() > kMaxIcuLength / 2) return {};
  // Empty input succeeds with an empty string, but only after the converter opened, so an unknown
  // code page still reports failure.
  if (bytes.isEmpty()) {
    if (ok) *ok = true;
    return {};
  }
  bool substituted = false;
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setToUCallBack(cnv.get(), toUnicodeNoting, &substituted, nullptr, nullptr, &status);
  if (U_FAILURE(status)) return {};

  // One UTF-16 unit per byte is enough for almost every code page; ICU reports the exact
  // size when it is not.
  QString out(bytes.size() + 16, Qt::Uninitialized);
  const auto convert = [&]() {
    status = U_ZERO_ERROR;
    return ucnv_toUChars(cnv.get(), reinterpret_cast<UChar*>(out.data()), int32_t(out.size()),
                         bytes.constData(), int32_t(bytes.size()), &status);
  };
  int32_t n = convert();
  // On overflow ICU returns the length it needs. The buffer grows to that length, and the flag is
  // cleared because the bytes are converted again from the start.
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    out.resize(qsizetype(n) + 1);
    substituted = false;
    n = convert();
  }
  if (U_FAILURE(status)) return {};
  out.truncate(n);
  if (ok) *ok = !substituted;
  return out;
}

QByteArray encodeCodePage(const QString& text, int codePage, bool* lossless) {
  if (lossless) *lossless = false;
  Converter cnv = openConverter(icuNameForCodePage(codePage));
  if (!cnv) return {};
  if (text.isEmpty()) {
    if (lossless) *lossless = true;
    return {};
  }
  UErrorCode status = U_ZERO_ERROR;
  // A one-byte '?' works for single-byte code pages.
  ucnv_setSubstChars(cnv.get(), "?", 1, &status);
  if (U_FAILURE(status)) {
    // Multi-byte encodings (UTF-16) take the substitute as a character instead.
    status = U_ZERO_ERROR;
    static const UChar question[] = {u'?'};
    ucnv_setSubstString(cnv.get(), question, 1, &status);
    // The status is cleared whatever happened. A converter that refuses both substitutes keeps its
    // own, and the conversion still runs.
    status = U_ZERO_ERROR;
  }
  bool substituted = false;
  ucnv_setFromUCallBack(cnv.get(), fromUnicodeNoting, &substituted, nullptr, nullptr, &status);
  if (U_FAILURE(status)) return {};

  // Room for the worst case of each UTF-16 unit plus slack: ten characters in a code page with a
  // maximum of one byte per character get 26 bytes.
  const qint64 capacity = qint64(text.size()) * ucnv_getMaxCharSize(cnv.get()) + 16;
  if (capacity > kMaxIcuLength) return {};
  QByteArray out(qsizetype(capacity), Qt::Uninitialized);
  status = U_ZERO_ERROR;
  const int32_t n = ucnv_fromUChars(cnv.get(), out.data(), int32_t(out.size()),
                                    reinterpret_cast<const UChar*>(text.constData()),
                                    int32_t(text.size()), &status);
  if (U_FAILURE(status)) return {};
  out.truncate(n);
  if (lossless) *lossless = !substituted;
  return out;
}

// Each lead byte fixes the number of trail bytes and the allowed range of the first trail byte.
// Every later trail byte only needs the 10xxxxxx form.
bool isValidUtf8(const QByteArray& bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  const unsigned char* const end = p + bytes.size();
  while (p < end) {
    // Settings files are mostly ASCII: skip eight plain bytes at a time.
    while (end - p >= 8) {
      std::uint64_t chunk;
      std::memcpy(&chunk, p, 8);
      // A chunk with any high bit set ends the fast run, and the byte loop below takes over at the
      // chunk's first byte. memcpy avoids an unaligned read.
      if (chunk & 0x8080808080808080ULL) break;
      p += 8;
    }
    if (p == end) break;
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int trail;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the first trail byte
    // C0 and C1 are excluded because they only produce overlong two-byte forms.
    if (c >= 0xC2 && c <= 0xDF) {
      trail = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      trail = 2;
      // E0 9F BF is rejected: it is the three-byte form of U+07FF, which fits in two bytes.
      if (c == 0xE0) lo = 0xA0;       // overlong
      else if (c == 0xED) hi = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      trail = 3;
      if (c == 0xF0) lo = 0x90;       // overlong
      else if (c == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
      return false;  // C0, C1 overlong leads, F5..FF and stray trail bytes
    }
    // The lead must be followed by all its trail bytes, so a lead among the last trail bytes of
    // the array fails.
    if (end - p <= trail) return false;
    if (p[1] < lo || p[1] > hi) return false;
    for (int i = 2; i <= trail; ++i)
      if ((p[i] & 0xC0) != 0x80) return false;
    p += trail + 1;
  }
  return true;
}

}  // namespace tvx::platform
