/*
 * Maps charset names to code page numbers and back through one table of rows, each holding a code
 * page with its preferred name and aliases. A name is tried first as a plain number, then against
 * every alias with both sides normalized, then as a known prefix followed by digits. A code page
 * is named by its row's first name, or by "CP" and the number when no row has it.
 */
#include "encodings/CharsetNames.h"

#include <QStringList>

namespace tvx::encodings {
namespace {

struct CharsetRow {
  int codePage;
  const char* names;  // preferred name first, then aliases, separated by "|"
};

// Each code page has one row here; the first name in its "|"-separated list is what
// CharsetNameForCodePage returns.
constexpr CharsetRow kCharsets[] = {
    {37, "IBM037|ebcdic-cp-us"},
    {437, "IBM437|437|cspc8codepage437"},
    {500, "IBM500|ebcdic-cp-be"},
    {720, "IBM720|DOS-720"},
    {737, "IBM737|ibm-737"},
    {775, "IBM775|ibm-775"},
    {850, "IBM850|850"},
    {852, "IBM852|852"},
    {855, "IBM855|855"},
    {857, "IBM857|857"},
    {858, "IBM00858|IBM858"},
    {860, "IBM860|860"},
    {861, "IBM861|861"},
    {862, "IBM862|862|DOS-862"},
    {863, "IBM863|863"},
    {864, "IBM864|864"},
    {865, "IBM865|865"},
    {866, "IBM866|866|cp-866|csibm866|dos-866|alt"},
    {869, "IBM869|869"},
    {874, "windows-874|tis-620|x-windows-874"},
    {932, "Shift_JIS|shift-jis|sjis|windows-31j|ms_kanji"},
    {936, "GBK|gb2312|windows-936"},
    {949, "windows-949|ks_c_5601-1987|uhc"},
    {950, "Big5|big5-hkscs|windows-950"},
    {1200, "UTF-16LE|utf-16|unicode|ucs-2le"},
    {1201, "UTF-16BE|unicodefffe"},
    {1250, "windows-1250|x-cp1250"},
    {1251, "windows-1251|x-cp1251|win-1251|win1251|ansi-1251"},
    {1252, "windows-1252|x-cp1252"},
    {1253, "windows-1253"},
    {1254, "windows-1254"},
    {1255, "windows-1255"},
    {1256, "windows-1256"},
    {1257, "windows-1257"},
    {1258, "windows-1258"},
    {10000, "macintosh|x-mac-roman|mac|macroman"},
    {10006, "x-mac-greek|macgreek"},
    {10007, "x-mac-cyrillic|maccyrillic|mac-cyrillic|x-mac-russian"},
    {10029, "x-mac-ce|x-mac-centraleurroman|maccentraleurope"},
    {10081, "x-mac-turkish|macturkish"},
    {20127, "US-ASCII|ascii|us|ansi_x3.4-1968|iso646-us"},
    {20866, "KOI8-R|koi8|cskoi8r"},
    {21866, "KOI8-U|koi8-ru"},
    {28591, "ISO-8859-1|latin1|l1|iso_8859-1"},
    {28592, "ISO-8859-2|latin2|l2"},
    {28593, "ISO-8859-3|latin3|l3"},
    {28594, "ISO-8859-4|latin4|l4"},
    {28595, "ISO-8859-5|cyrillic|iso_8859-5"},
    {28596, "ISO-8859-6|arabic"},
    {28597, "ISO-8859-7|greek"},
    {28598, "ISO-8859-8|hebrew"},
    {28599, "ISO-8859-9|latin5|l5"},
    {28603, "ISO-8859-13|latin7"},
    {28605, "ISO-8859-15|latin9|latin-9"},
    {38598, "ISO-8859-8-I"},
    {50220, "ISO-2022-JP|csiso2022jp"},
    {50225, "ISO-2022-KR|csiso2022kr"},
    {51932, "EUC-JP|euc_jp|x-euc-jp"},
    {51936, "EUC-CN|x-euc-cn"},
    {51949, "EUC-KR|euc_kr"},
    {52936, "HZ-GB-2312|hz"},
    {54936, "GB18030"},
    {65000, "UTF-7|unicode-1-1-utf-7"},
    {65001, "UTF-8|unicode-1-1-utf-8"},
};

// Case, blanks, "-" and "_" do not matter.
QString normalized(const QString& name) {
  // Example: "Windows_1251" and "windows-1251" both become "windows1251".
  QString out;
  out.reserve(name.size());
  for (QChar c : name)
    if (c != u'-' && c != u'_' && !c.isSpace()) out += c.toLower();
  return out;
}

// Returns 0 for an empty string, for any character outside '0'–'9', or for a value too large for
// int. Callers treat 0 as no match.
int parseNumber(QStringView digits) {
  if (digits.isEmpty()) return 0;
  for (QChar c : digits)
    if (c < u'0' || c > u'9') return 0;
  bool ok = false;
  const int n = digits.toInt(&ok);
  return ok ? n : 0;
}

}  // namespace

int CodePageForCharsetName(const QString& name) {
  // " 1251 " is trimmed and gives 1251 at once, without looking at the table.
  if (const int n = parseNumber(QStringView(name).trimmed()); n > 0) return n;
  const QString key = normalized(name);
  // A key that starts with a digit but is not a plain number, such as "8859-1", matches nothing.
  if (key.isEmpty() || key.front().isDigit()) return 0;
  // Each call splits and normalizes every alias of every row in table order and returns the first
  // match. Only after that is a prefix form tried, and its number is returned whether or not a row
  // has it.
  for (const CharsetRow& row : kCharsets)
    for (const QString& alias : QString::fromLatin1(row.names).split(u'|'))
      if (normalized(alias) == key) return row.codePage;
  // "cp1251", "windows1251", "ibm866": a prefix and the number.
  for (QStringView prefix : {u"cp", u"windows", u"ibm", u"ms"})
    if (key.startsWith(prefix))
      if (const int n = parseNumber(QStringView(key).mid(prefix.size())); n > 0) return n;
  return 0;
}

QString CharsetNameForCodePage(int codePage) {
  for (const CharsetRow& row : kCharsets)
    if (row.codePage == codePage) return QString::fromLatin1(row.names).section(u'|', 0, 0);
  // With no row, 1361 gives "CP1361".
  return QStringLiteral("CP") + QString::number(codePage);
}

}  // namespace tvx::encodings
