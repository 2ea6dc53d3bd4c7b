#include "platform/LocaleInfo.h"

#include <unicode/uloc.h>

namespace tvx::platform {
namespace {

struct PrimaryRow {
  int primary;
  LocaleCodePages pages;
};

// Primary language id (low 10 bits of the locale number) -> code pages.
constexpr PrimaryRow kPrimaryRows[] = {
    {0x19, {1251, 866, 10007}},  // Russian
    {0x22, {1251, 866, 10017}},  // Ukrainian
    {0x23, {1251, 866, 10007}},  // Belarusian
    {0x02, {1251, 866, 10007}},  // Bulgarian
    {0x2f, {1251, 866, 10007}},  // Macedonian
    {0x3f, {1251, 866, 10007}},  // Kazakh
    {0x44, {1251, 866, 10007}},  // Tatar
    {0x09, {1252, 437, 10000}},  // English
    {0x07, {1252, 850, 10000}},  // German
    {0x0c, {1252, 850, 10000}},  // French
    {0x0a, {1252, 850, 10000}},  // Spanish
    {0x10, {1252, 850, 10000}},  // Italian
    {0x13, {1252, 850, 10000}},  // Dutch
    {0x16, {1252, 850, 10000}},  // Portuguese
    {0x1d, {1252, 850, 10000}},  // Swedish
    {0x06, {1252, 850, 10000}},  // Danish
    {0x14, {1252, 850, 10000}},  // Norwegian
    {0x0b, {1252, 850, 10000}},  // Finnish
    {0x15, {1250, 852, 10029}},  // Polish
    {0x05, {1250, 852, 10029}},  // Czech
    {0x1b, {1250, 852, 10029}},  // Slovak
    {0x0e, {1250, 852, 10029}},  // Hungarian
    {0x24, {1250, 852, 10029}},  // Slovenian
    {0x1a, {1250, 852, 10082}},  // Croatian
    {0x18, {1250, 852, 10029}},  // Romanian
    {0x1c, {1250, 852, 10029}},  // Albanian
    {0x08, {1253, 737, 10006}},  // Greek
    {0x1f, {1254, 857, 10081}},  // Turkish
    {0x0d, {1255, 862, 10005}},  // Hebrew
    {0x01, {1256, 720, 10004}},  // Arabic
    {0x25, {1257, 775, 10029}},  // Estonian
    {0x26, {1257, 775, 10029}},  // Latvian
    {0x27, {1257, 775, 10029}},  // Lithuanian
    {0x2a, {1258, 1258, 10000}},  // Vietnamese
    {0x1e, {874, 874, 10021}},   // Thai
    {0x11, {932, 932, 10001}},   // Japanese
    {0x12, {949, 949, 10003}},   // Korean
};

}  // namespace

LocaleCodePages DefaultCodePagesFor(int lcid) {
  const int primary = lcid & 0x3ff;
  if (primary == 0x04) {  // Chinese: traditional for Taiwan, Hong Kong and Macao
    const bool traditional = lcid == 1028 || lcid == 3076 || lcid == 5124;
    return traditional ? LocaleCodePages{950, 950, 10002} : LocaleCodePages{936, 936, 10008};
  }
  for (const PrimaryRow& row : kPrimaryRows)
    if (row.primary == primary) return row.pages;
  return {};
}

int LcidForLocaleName(const QString& name) {
  // Drop ".UTF-8" and "@modifier"; "C" and "POSIX" name no language.
  QString n = name.section(u'.', 0, 0).section(u'@', 0, 0).trimmed();
  if (n.isEmpty() || n == u"C" || n == u"POSIX") return 0;
  const QByteArray id = n.toLatin1();
  const uint32_t lcid = uloc_getLCID(id.constData());
  if (lcid != 0) return int(lcid);
  // A bare language ("ru") may not map by itself: try its usual country.
  char likely[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  uloc_addLikelySubtags(id.constData(), likely, sizeof likely, &status);
  if (U_FAILURE(status)) return 0;
  char country[ULOC_COUNTRY_CAPACITY] = {};
  char language[ULOC_LANG_CAPACITY] = {};
  uloc_getLanguage(likely, language, sizeof language, &status);
  uloc_getCountry(likely, country, sizeof country, &status);
  if (U_FAILURE(status)) return 0;
  const QByteArray simple = QByteArray(language) + '_' + country;
  return int(uloc_getLCID(simple.constData()));
}

ThreadLocale DetectThreadLocale() {
  QString name;
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    name = qEnvironmentVariable(var);
    if (!name.isEmpty()) break;
  }
  ThreadLocale tl;
  const int lcid = LcidForLocaleName(name);
  if (lcid != 0 && (lcid & 0x3ff) != 0) tl.lcid = lcid;
  tl.ansiCodePage = DefaultCodePagesFor(tl.lcid).ansi;
  return tl;
}

}  // namespace tvx::platform
