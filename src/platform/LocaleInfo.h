#pragma once
// Languages are identified by their Windows locale numbers (1049 Russian, 1033 US
// English ...), which the settings and data files store.
#include <QString>

namespace tvx::platform {

struct LocaleCodePages {
  int ansi = 1252;
  int oem = 437;
  int mac = 10000;
};

// Default ANSI, OEM and Mac code pages of a language (keyed by its primary language).
LocaleCodePages DefaultCodePagesFor(int lcid);

// Locale number of a POSIX or ICU locale name ("ru_RU.UTF-8", "uk_UA"); 0 when unknown.
int LcidForLocaleName(const QString& name);

struct ThreadLocale {
  int lcid = 1049;
  int ansiCodePage = 1251;
};

// The user-interface locale from LC_ALL, LC_CTYPE and LANG. "C", "POSIX" or an
// unknown language mean Russian (1049): the program is Russian throughout.
ThreadLocale DetectThreadLocale();

}  // namespace tvx::platform
