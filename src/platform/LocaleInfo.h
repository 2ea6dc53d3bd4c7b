#pragma once
// Languages are identified by their Windows locale numbers (1049 Russian, 1033 US
// English ...), which the settings and data files store.
#include <QLocale>
#include <QString>
#include <vector>

namespace tvx::platform {

struct LocaleCodePages {
  int ansi = 1252;
  int oem = 437;
  int mac = 10000;
};

// Default ANSI, OEM and Mac code pages of a language (keyed by its primary language).
LocaleCodePages DefaultCodePagesFor(int lcid);

// The code pages as the system reports them for a locale: -1 in every field when the
// locale number is not a known locale; 0, 1 and 2 for languages written only in Unicode
// (Hindi, Georgian, Armenian ...), which have no ANSI, OEM or Mac code page.
LocaleCodePages LocaleCodePagesOf(int lcid);

// Three-letter abbreviation of a locale's language ("RUS", "ENU", "ENG", "DEU" ...);
// the upper-cased ISO 639-2 code when the table has no entry; "" for an unknown locale.
QString AbbreviatedLanguageName(int lcid);

// Full name in Russian with a capital first letter ("Русский (Россия)"); "" for an
// unknown locale.
QString LanguageDisplayName(int lcid);

// Locale numbers of the installed locales (language and country), ascending.
std::vector<int> InstalledLocales();

// Locale number of a POSIX or ICU locale name ("ru_RU.UTF-8", "uk_UA"); 0 when unknown.
int LcidForLocaleName(const QString& name);

struct ThreadLocale {
  int lcid = 1049;
  int ansiCodePage = 1251;
};

// The user-interface locale from LC_ALL, LC_CTYPE and LANG. "C", "POSIX" or an
// unknown language mean Russian (1049): the program is Russian throughout.
ThreadLocale DetectThreadLocale();

// The locale whose formats (the short date of #date# ...) the program uses: the one
// named by LC_ALL, LC_TIME or LANG, as the C library picks it for dates; Russian when
// that is C, POSIX or a language nobody knows, as for the thread locale.
QLocale FormatLocale();

// The locale of the user's number format (its decimal separator ...): the one named by
// LC_ALL, LC_NUMERIC or LANG; Russian when that is C, POSIX or unknown.
QLocale NumberLocale();

}  // namespace tvx::platform
