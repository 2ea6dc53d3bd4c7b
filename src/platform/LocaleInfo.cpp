#include "platform/LocaleInfo.h"

#include <unicode/locid.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include <algorithm>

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
    {0x0f, {1252, 850, 10079}},  // Icelandic
    {0x38, {1252, 850, 10079}},  // Faroese
    {0x03, {1252, 850, 10000}},  // Catalan
    {0x2d, {1252, 850, 10000}},  // Basque
    {0x56, {1252, 850, 10000}},  // Galician
    {0x36, {1252, 850, 10000}},  // Afrikaans
    {0x21, {1252, 850, 10000}},  // Indonesian
    {0x3e, {1252, 850, 10000}},  // Malay
    {0x52, {1252, 850, 10000}},  // Welsh
    {0x3c, {1252, 850, 10000}},  // Irish
    {0x41, {1252, 437, 10000}},  // Swahili
    {0x29, {1256, 720, 10004}},  // Persian
    {0x20, {1256, 720, 10004}},  // Urdu
    {0x2c, {1254, 857, 10081}},  // Azerbaijani (Latin)
    {0x43, {1254, 857, 10029}},  // Uzbek (Latin)
    {0x42, {1250, 852, 10029}},  // Turkmen
    {0x50, {1251, 866, 10007}},  // Mongolian
    {0x40, {1251, 866, 10007}},  // Kyrgyz
    {0x28, {1251, 866, 10007}},  // Tajik
    {0x6d, {1251, 866, 10007}},  // Bashkir
    {0x85, {1251, 866, 10007}},  // Yakut
};

// Locales whose script differs from the rest of their primary language.
struct ExactRow {
  int lcid;
  LocaleCodePages pages;
};
constexpr ExactRow kExactRows[] = {
    {3098, {1251, 855, 10007}},   // Serbian (Cyrillic, Serbia and Montenegro)
    {10266, {1251, 855, 10007}},  // Serbian (Cyrillic, Serbia)
    {12314, {1251, 855, 10007}},  // Serbian (Cyrillic, Montenegro)
    {7194, {1251, 855, 10007}},   // Serbian (Cyrillic, Bosnia)
    {8218, {1251, 855, 10007}},   // Bosnian (Cyrillic)
    {2092, {1251, 866, 10007}},   // Azerbaijani (Cyrillic)
    {2115, {1251, 866, 10007}},   // Uzbek (Cyrillic)
};

// Languages written only in Unicode: the system reports 0, 1 and 2 for them.
constexpr int kUnicodeOnlyPrimaries[] = {
    0x39, 0x37, 0x2b, 0x4e, 0x4f, 0x57, 0x49, 0x4a, 0x4b, 0x4c, 0x45, 0x46,
    0x47, 0x48, 0x4d, 0x61, 0x53, 0x54, 0x51, 0x5e, 0x5b, 0x65, 0x5a,
};

struct AbbrevRow {
  int lcid;
  const char* abbrev;
};

// The system's three-letter names: language plus a letter for the country.
constexpr AbbrevRow kAbbrevRows[] = {
    {1049, "RUS"}, {2073, "RUM"}, {1058, "UKR"}, {1059, "BEL"}, {1026, "BGR"}, {1071, "MKI"},
    {1087, "KKZ"}, {1092, "TTT"}, {1104, "MON"}, {1088, "KYR"}, {1064, "TAJ"}, {1133, "BAS"},
    {1157, "SAH"}, {1033, "ENU"}, {2057, "ENG"}, {3081, "ENA"}, {4105, "ENC"}, {5129, "ENZ"},
    {6153, "ENI"}, {7177, "ENS"}, {1031, "DEU"}, {2055, "DES"}, {3079, "DEA"}, {4103, "DEL"},
    {5127, "DEC"}, {1036, "FRA"}, {2060, "FRB"}, {3084, "FRC"}, {4108, "FRS"}, {5132, "FRL"},
    {1034, "ESP"}, {3082, "ESN"}, {2058, "ESM"}, {11274, "ESS"}, {1040, "ITA"}, {2064, "ITS"},
    {1043, "NLD"}, {2067, "NLB"}, {1046, "PTB"}, {2070, "PTG"}, {1053, "SVE"}, {2077, "SVF"},
    {1030, "DAN"}, {1044, "NOR"}, {2068, "NON"}, {1035, "FIN"}, {1039, "ISL"}, {1080, "FOS"},
    {1045, "PLK"}, {1029, "CSY"}, {1051, "SKY"}, {1038, "HUN"}, {1060, "SLV"}, {1050, "HRV"},
    {1048, "ROM"}, {1052, "SQI"}, {2074, "SRL"}, {3098, "SRB"}, {9242, "SRM"}, {10266, "SRO"},
    {1032, "ELL"}, {1055, "TRK"}, {1037, "HEB"}, {1025, "ARA"}, {2049, "ARI"}, {3073, "ARE"},
    {1065, "FAR"}, {1056, "URD"}, {1063, "LTH"}, {1062, "LVI"}, {1061, "ETI"}, {1041, "JPN"},
    {2052, "CHS"}, {4100, "ZHI"}, {1028, "CHT"}, {3076, "ZHH"}, {5124, "ZHM"}, {1042, "KOR"},
    {1066, "VIT"}, {1054, "THA"}, {1057, "IND"}, {1086, "MSL"}, {1081, "HIN"}, {1079, "KAT"},
    {1067, "HYE"}, {1068, "AZE"}, {2092, "AZC"}, {1091, "UZB"}, {2115, "UZC"}, {1069, "EUQ"},
    {1027, "CAT"}, {1110, "GLC"}, {1078, "AFK"}, {1089, "SWK"}, {1106, "CYM"}, {2108, "IRE"},
    {1090, "TUK"},
};

// The ICU name of a locale number, only when it names exactly that locale (ICU falls
// back to the bare language for numbers it does not know).
QByteArray localeNameForLcid(int lcid) {
  if (lcid <= 0) return {};
  char name[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  uloc_getLocaleForLCID(uint32_t(lcid), name, sizeof name, &status);
  if (U_FAILURE(status) || name[0] == 0) return {};
  if (int(uloc_getLCID(name)) != lcid) return {};
  return QByteArray(name);
}

}  // namespace

LocaleCodePages DefaultCodePagesFor(int lcid) {
  for (const ExactRow& row : kExactRows)
    if (row.lcid == lcid) return row.pages;
  const int primary = lcid & 0x3ff;
  if (primary == 0x04) {  // Chinese: traditional for Taiwan, Hong Kong and Macao
    const bool traditional = lcid == 1028 || lcid == 3076 || lcid == 5124;
    return traditional ? LocaleCodePages{950, 950, 10002} : LocaleCodePages{936, 936, 10008};
  }
  for (const PrimaryRow& row : kPrimaryRows)
    if (row.primary == primary) return row.pages;
  return {};
}

LocaleCodePages LocaleCodePagesOf(int lcid) {
  if (localeNameForLcid(lcid).isEmpty()) return {-1, -1, -1};
  const int primary = lcid & 0x3ff;
  if (std::find(std::begin(kUnicodeOnlyPrimaries), std::end(kUnicodeOnlyPrimaries), primary) !=
      std::end(kUnicodeOnlyPrimaries))
    return {0, 1, 2};
  return DefaultCodePagesFor(lcid);
}

QString AbbreviatedLanguageName(int lcid) {
  for (const AbbrevRow& row : kAbbrevRows)
    if (row.lcid == lcid) return QLatin1String(row.abbrev);
  const QByteArray name = localeNameForLcid(lcid);
  if (name.isEmpty()) return {};
  return QString::fromLatin1(icu::Locale(name.constData()).getISO3Language()).toUpper();
}

QString LanguageDisplayName(int lcid) {
  const QByteArray name = localeNameForLcid(lcid);
  if (name.isEmpty()) return {};
  icu::UnicodeString display;
  icu::Locale(name.constData()).getDisplayName(icu::Locale("ru"), display);
  QString text(reinterpret_cast<const QChar*>(display.getBuffer()), display.length());
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text;
}

std::vector<int> InstalledLocales() {
  std::vector<int> out;
  const int32_t count = uloc_countAvailable();
  for (int32_t i = 0; i < count; ++i) {
    const int lcid = int(uloc_getLCID(uloc_getAvailable(i)));
    // Only locales of a language and a country, as the system lists them.
    if ((lcid & ~0x3ff) != 0 && !localeNameForLcid(lcid).isEmpty()) out.push_back(lcid);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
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

namespace {

// The locale the first of these variables that is set names.
QLocale LocaleOfCategory(const char* category) {
  QString name;
  for (const char* var : {"LC_ALL", category, "LANG"}) {
    name = qEnvironmentVariable(var);
    if (!name.isEmpty()) break;
  }
  const int lcid = LcidForLocaleName(name);
  if (lcid != 0 && (lcid & 0x3ff) != 0) {
    const QLocale named(name.section(u'.', 0, 0).section(u'@', 0, 0));
    if (named.language() != QLocale::C) return named;
  }
  return QLocale(QLocale::Russian, QLocale::Russia);
}

}  // namespace

QLocale FormatLocale() { return LocaleOfCategory("LC_TIME"); }

QLocale NumberLocale() { return LocaleOfCategory("LC_NUMERIC"); }

}  // namespace tvx::platform
