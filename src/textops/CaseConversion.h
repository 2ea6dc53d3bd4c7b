#pragma once
// Letter case of a text for the "Преобразовать текст" commands and "С заглавной буквы".
// Every function works on whole characters: a character beyond the BMP (an emoji, a
// letter of another script) is converted as one and never split.
#include <QString>
#include <QStringView>

namespace tvx::textops {

QString ToLowerCase(QStringView text);
QString ToUpperCase(QStringView text);

// The first character of every word in title case, every other letter in lower case.
// Words are separated only by space, TAB, LF, vertical tab, form feed, CR and U+0000, so
// a hyphenated word gets one capital: "северо-запад" gives "Северо-запад".
QString ToTitleCase(QStringView text);

// Lower-case letters to upper case and upper-case (and title-case) letters to lower case;
// everything without case stays.
QString InvertCase(QStringView text);

// The first character of text in upper case and the rest in lower case.
QString CapitalizeFirst(QStringView text);

}  // namespace tvx::textops
