#pragma once
// Letter case of a text for the "Преобразовать текст" commands and "С заглавной буквы".
// Every function works on whole characters: a character beyond the BMP (an emoji, a
// letter of another script) is converted as one and never split.
#include <QString>
#include <QStringView>

#include "textops/KeyboardLayout.h"

namespace tvx::textops {

QString ToLowerCase(QStringView text);
QString ToUpperCase(QStringView text);

// The first character of every word in title case, every other letter in lower case.
// Words are separated only by space, TAB, LF, vertical tab, form feed, CR and U+0000, so
// a hyphenated word gets one capital: "северо-запад" gives "Северо-запад".
QString ToTitleCase(QStringView text);

// Letters typed without Shift go to upper case, letters typed with Shift to lower case,
// each looked up in `other` from code point 128 up and in the Latin layout below; a
// letter that no key of its layout types goes to upper case (É stays É). Everything
// without case stays.
QString InvertCase(QStringView text, LayoutId other);

// The first character of text in upper case and the rest in lower case.
QString CapitalizeFirst(QStringView text);

}  // namespace tvx::textops
