/*
 * Maps Windows code-page numbers to ICU converter names and to the Russian names the system shows,
 * and lists which pages of a fixed set this process can convert. A page counts as installed when
 * its ICU name is not empty. The small kIcuNames table is checked first, and each of its names is
 * confirmed by opening an ICU converter; every other page is passed to icuNameForCodePage.
 * InstalledCodePages runs that test over kKnownCodePages once and keeps the result for the life of
 * the process. CodePageSystemName is a plain table lookup that never touches ICU.
 */
#include "platform/CodePages.h"

#include <unicode/ucnv.h>

#include "platform/IcuConvert.h"

namespace tvx::platform {
namespace {

// Row type of kIcuNames: a code-page number and the ICU standard name tried for it.
struct NamedPage {
  int codePage;
  const char* name;
};

// Code pages that ICU knows only under their standard names.
constexpr NamedPage kIcuNames[] = {
    {28591, "ISO-8859-1"},   {38598, "ISO-8859-8-I"}, {50220, "ISO-2022-JP"},
    {50225, "ISO-2022-KR"},  {51932, "EUC-JP"},       {51936, "EUC-CN"},
    {52936, "HZ-GB-2312"},   {54936, "GB18030"},
};

// The Windows code pages worth offering; the installed ones are those ICU opens.
constexpr int kKnownCodePages[] = {
    37,    437,   500,   720,   737,   775,   850,   852,   855,   857,   858,   860,
    861,   862,   863,   864,   865,   866,   869,   870,   874,   875,   932,   936,
    949,   950,   1025,  1026,  1047,  1140,  1141,  1142,  1143,  1144,  1145,  1146,
    1147,  1148,  1149,  1250,  1251,  1252,  1253,  1254,  1255,  1256,  1257,  1258,
    10000, 10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008, 10010, 10017, 10021,
    10029, 10079, 10081, 10082, 20127, 20866, 21866, 28591, 28592, 28593, 28594, 28595,
    28596, 28597, 28598, 28599, 28603, 28605, 38598, 50220, 50225, 51932, 51936, 51949,
    52936, 54936, 65000, 65001,
};

// Row type of kSystemNames: a code-page number and the UTF-16 name the system gives it, without
// the number.
struct SystemName {
  int codePage;
  const char16_t* name;
};

// Holds 1200 and 1201, which kKnownCodePages leaves out, so the UTF-16 rows can still be named; a
// page listed here gets a name whether or not it is installed. Lookup stops at the first match, so
// each number should appear once.
constexpr SystemName kSystemNames[] = {
    {37, u"IBM EBCDIC - США/Канада"},
    {437, u"OEM - США"},
    {500, u"IBM EBCDIC - Международная"},
    {720, u"OEM - Арабская"},
    {737, u"OEM - Греческая 437G"},
    {775, u"OEM - Балтийская"},
    {850, u"OEM - Многоязычная латиница I"},
    {852, u"OEM - Латиница II"},
    {855, u"OEM - Кириллица"},
    {857, u"OEM - Турецкая"},
    {858, u"OEM - Многоязычная латиница I + евро"},
    {860, u"OEM - Португальская"},
    {861, u"OEM - Исландская"},
    {862, u"OEM - Иврит"},
    {863, u"OEM - Канадская (французская)"},
    {864, u"OEM - Арабская (864)"},
    {865, u"OEM - Скандинавская"},
    {866, u"OEM - Русская"},
    {869, u"OEM - Современная греческая"},
    {870, u"IBM EBCDIC - Многоязычная латиница 2"},
    {874, u"ANSI/OEM - Тайская"},
    {875, u"IBM EBCDIC - Современная греческая"},
    {932, u"ANSI/OEM - Японская Shift-JIS"},
    {936, u"ANSI/OEM - Упрощенная китайская GBK"},
    {949, u"ANSI/OEM - Корейская"},
    {950, u"ANSI/OEM - Традиционная китайская Big5"},
    {1025, u"IBM EBCDIC - Кириллица"},
    {1026, u"IBM EBCDIC - Турецкая (латиница 5)"},
    {1047, u"IBM EBCDIC - Латиница 1/Open System"},
    {1200, u"Юникод (UTF-16LE)"},
    {1201, u"Юникод (UTF-16BE)"},
    {1250, u"ANSI - Центральная Европа"},
    {1251, u"ANSI - Кириллица"},
    {1252, u"ANSI - Латиница I"},
    {1253, u"ANSI - Греческая"},
    {1254, u"ANSI - Турецкая"},
    {1255, u"ANSI - Иврит"},
    {1256, u"ANSI - Арабская"},
    {1257, u"ANSI - Балтийская"},
    {1258, u"ANSI/OEM - Вьетнамская"},
    {10000, u"MAC - Латиница"},
    {10001, u"MAC - Японская"},
    {10002, u"MAC - Традиционная китайская Big5"},
    {10003, u"MAC - Корейская"},
    {10004, u"MAC - Арабская"},
    {10005, u"MAC - Иврит"},
    {10006, u"MAC - Греческая I"},
    {10007, u"MAC - Кириллица"},
    {10008, u"MAC - Упрощенная китайская GB 2312"},
    {10010, u"MAC - Румынская"},
    {10017, u"MAC - Украинская"},
    {10021, u"MAC - Тайская"},
    {10029, u"MAC - Латиница II"},
    {10079, u"MAC - Исландская"},
    {10081, u"MAC - Турецкая"},
    {10082, u"MAC - Хорватская"},
    {20127, u"US-ASCII"},
    {20866, u"Русская (KOI8-R)"},
    {21866, u"Украинская (KOI8-U)"},
    {28591, u"ISO 8859-1 Латиница I"},
    {28592, u"ISO 8859-2 Центральная Европа"},
    {28593, u"ISO 8859-3 Латиница 3"},
    {28594, u"ISO 8859-4 Балтийская"},
    {28595, u"ISO 8859-5 Кириллица"},
    {28596, u"ISO 8859-6 Арабская"},
    {28597, u"ISO 8859-7 Греческая"},
    {28598, u"ISO 8859-8 Иврит (визуальный)"},
    {28599, u"ISO 8859-9 Турецкая"},
    {28603, u"ISO 8859-13 Эстонская"},
    {28605, u"ISO 8859-15 Латиница 9"},
    {38598, u"ISO 8859-8 Иврит (логический)"},
    {50220, u"Японская (JIS)"},
    {50225, u"Корейская (ISO)"},
    {51932, u"Японская (EUC)"},
    {51936, u"Упрощенная китайская (EUC)"},
    {51949, u"Корейская (EUC)"},
    {52936, u"Упрощенная китайская (HZ)"},
    {54936, u"Упрощенная китайская (GB18030)"},
    {65000, u"Юникод (UTF-7)"},
    {65001, u"Юникод (UTF-8)"},
};

// Opens a converter only to test the name and closes it at once. Success is judged by U_SUCCESS,
// which also accepts warning statuses, so a name ICU resolves with a warning still counts as
// opening.
bool opens(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* c = ucnv_open(name, &status);
  if (c) ucnv_close(c);
  return U_SUCCESS(status);
}

}  // namespace

// A number found in kIcuNames never reaches icuNameForCodePage. If its standard name does not
// open, the answer is "" with no other mapping tried. For example, 54936 gives "GB18030" when ICU
// has that converter and "" when it does not.
QString CodePageIcuName(int codePage) {
  for (const NamedPage& p : kIcuNames)
    if (p.codePage == codePage) return opens(p.name) ? QLatin1String(p.name) : QString();
  return icuNameForCodePage(codePage);
}

bool IsCodePageInstalled(int codePage) { return !CodePageIcuName(codePage).isEmpty(); }

const std::vector<int>& InstalledCodePages() {
  // Built once: ICU's converters do not change while the process runs.
  static const std::vector<int> pages = [] {
    std::vector<int> out;
    // Keeps kKnownCodePages' ascending order. Each test may open an ICU converter, which is why
    // the list is built only once.
    for (int cp : kKnownCodePages)
      if (IsCodePageInstalled(cp)) out.push_back(cp);
    return out;
  }();
  return pages;
}

// A linear search; an unknown number, including 0, gives an empty string.
QString CodePageSystemName(int codePage) {
  for (const SystemName& s : kSystemNames)
    if (s.codePage == codePage) return QString::fromUtf16(s.name);
  return {};
}

}  // namespace tvx::platform
