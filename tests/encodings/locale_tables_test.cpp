// Locale and code-page facts the encoding table is built from.
#include <gtest/gtest.h>

#include <algorithm>

#include "encodings/CharsetNames.h"
#include "platform/CodePages.h"
#include "platform/LocaleInfo.h"

using namespace tvx;

namespace {

// Each row gives an LCID and what the test expects for it: the ANSI, OEM and Mac code pages, the
// abbreviation and the display name. The two rows that are not locales expect -1 for all three
// pages and empty strings. The Hindi row expects {0, 1, 2} exactly as written.
TEST(LocaleTables, CodePagesAbbreviationsAndNames) {
  const struct {
    int lcid;
    platform::LocaleCodePages pages;
    const char* abbrev;
    const char16_t* name;
  } cases[] = {
      {1049, {1251, 866, 10007}, "RUS", u"Русский (Россия)"},
      {1058, {1251, 866, 10017}, "UKR", u"Украинский (Украина)"},
      {1033, {1252, 437, 10000}, "ENU", u"Английский (Соединенные Штаты)"},
      {2057, {1252, 437, 10000}, "ENG", u"Английский (Великобритания)"},
      {1029, {1250, 852, 10029}, "CSY", u"Чешский (Чехия)"},
      {2052, {936, 936, 10008}, "CHS", u"Китайский (Китай)"},
      {3098, {1251, 855, 10007}, "SRB", nullptr},
      {1081, {0, 1, 2}, "HIN", u"Хинди (Индия)"},        // written only in Unicode
      {1124, {1252, 437, 10000}, "FIL", nullptr},        // no table entry: ISO 639-2
      {32767, {-1, -1, -1}, "", u""},                    // not a locale
      {12345, {-1, -1, -1}, "", u""},                    // not one either, though its language is
  };
  for (const auto& c : cases) {
    // The trace adds the LCID to any failure in the loop, so one failing row can be told from
    // another.
    SCOPED_TRACE(c.lcid);
    const platform::LocaleCodePages p = platform::LocaleCodePagesOf(c.lcid);
    EXPECT_EQ(p.ansi, c.pages.ansi);
    EXPECT_EQ(p.oem, c.pages.oem);
    EXPECT_EQ(p.mac, c.pages.mac);
    EXPECT_EQ(platform::AbbreviatedLanguageName(c.lcid), QString::fromLatin1(c.abbrev));
    // A null name skips only the display-name check. For the SRB and FIL rows the pages and the
    // abbreviation are still compared.
    if (c.name) EXPECT_EQ(platform::LanguageDisplayName(c.lcid), QString::fromUtf16(c.name));
  }
}

// Since the list must be sorted, a duplicate could only sit beside its twin. The adjacent_find
// check therefore proves the LCIDs strictly increase.
TEST(LocaleTables, InstalledLocalesAreSpecificAndSorted) {
  const std::vector<int> locales = platform::InstalledLocales();
  EXPECT_TRUE(std::is_sorted(locales.begin(), locales.end()));
  EXPECT_TRUE(std::adjacent_find(locales.begin(), locales.end()) == locales.end());
  for (int lcid : {1049, 1033, 1058, 1031}) EXPECT_NE(std::count(locales.begin(), locales.end(), lcid), 0) << lcid;
  EXPECT_EQ(std::count(locales.begin(), locales.end(), 0x19), 0) << "a bare language is no installed locale";
}

// Only the sort order is checked here, not uniqueness.
TEST(LocaleTables, InstalledCodePages) {
  const std::vector<int>& pages = platform::InstalledCodePages();
  EXPECT_TRUE(std::is_sorted(pages.begin(), pages.end()));
  for (int cp : {437, 850, 866, 874, 932, 936, 949, 950, 1250, 1251, 1252, 10000, 10007, 20866, 21866,
                 28591, 28595, 54936, 65000, 65001})
    EXPECT_NE(std::count(pages.begin(), pages.end(), cp), 0) << cp;
  // 1200 must be missing from the installed list, yet the name check below still expects a name
  // for it. The ICU name lookup must therefore not depend on the installed list.
  for (int cp : {0, 1200, 1201}) EXPECT_EQ(std::count(pages.begin(), pages.end(), cp), 0) << cp;
  EXPECT_FALSE(platform::IsCodePageInstalled(99999));
  // ICU's "cp1200" is big-endian: 1200 must be little-endian.
  EXPECT_EQ(platform::CodePageIcuName(1200), QStringLiteral("UTF-16LE"));
}

// An unknown page, 12345 here, is expected to give an empty name rather than a failure.
TEST(LocaleTables, SystemCodePageNames) {
  const struct {
    int codePage;
    const char16_t* name;
  } cases[] = {
      {1251, u"ANSI - Кириллица"}, {866, u"OEM - Русская"},       {20866, u"Русская (KOI8-R)"},
      {10007, u"MAC - Кириллица"}, {28595, u"ISO 8859-5 Кириллица"}, {65001, u"Юникод (UTF-8)"},
      {12345, u""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::CodePageSystemName(c.codePage), QString::fromUtf16(c.name)) << c.codePage;
}

// Lookup by charset name ignores case and separators and accepts ibm, cp and bare-number forms. A
// "CP" prefix with any number yields that number, so "CP12345" gives 12345. Empty, unknown,
// negative or prefix-only names give 0.
TEST(CharsetNames, BothWays) {
  const struct {
    const char* name;
    int codePage;
  } cases[] = {
      {"windows-1251", 1251}, {"Windows1251", 1251}, {"cp1251", 1251},     {"1251", 1251},
      {"IBM866", 866},        {"cp866", 866},        {"ibm-866", 866},     {"KOI8-R", 20866},
      {"koi8r", 20866},       {"KOI8-U", 21866},     {"x-mac-cyrillic", 10007}, {"UTF-8", 65001},
      {"utf8", 65001},        {"UTF-7", 65000},      {"UTF-16LE", 1200},   {"ISO-8859-5", 28595},
      {"iso_8859-5", 28595},  {"Shift_JIS", 932},    {"GB18030", 54936},   {"CP12345", 12345},
      {"", 0},                {"klingon", 0},        {"-5", 0},            {"cp", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(encodings::CodePageForCharsetName(QString::fromLatin1(c.name)), c.codePage) << c.name;

  // Every installed page must survive a round trip from code page to name and back.
  for (int cp : platform::InstalledCodePages()) {
    const QString name = encodings::CharsetNameForCodePage(cp);
    EXPECT_EQ(encodings::CodePageForCharsetName(name), cp) << name.toStdString();
  }
  // Several aliases map to 866 and 10007, so these checks pin the one name chosen when writing.
  EXPECT_EQ(encodings::CharsetNameForCodePage(866), QStringLiteral("IBM866"));
  EXPECT_EQ(encodings::CharsetNameForCodePage(10007), QStringLiteral("x-mac-cyrillic"));
}

}  // namespace
