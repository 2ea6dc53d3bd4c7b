#pragma once
// Conversions between settings-file text and the values the program works with.
#include <QString>
#include <optional>

namespace tvx::settings {

// Booleans are written as "-1" and "0", as the settings files have always had them.
QString BoolText(bool value);
// Any non-zero number that fits 16 bits is true; text that is not such a number is false.
bool IniBool(const QString& text);
// A 16-bit number, or -1 for anything else; callers treat -1 as "use the default".
int IniSmallInt(const QString& text);
// The same for 32-bit numbers, blanks around the digits allowed.
qint32 IniLongInt(const QString& text);
// The number, or nothing, for callers that must tell -1 from a bad value.
std::optional<int> ParseIniInteger(const QString& text, bool sixteenBit);
// Whether a ";"-separated list (extensions, masks) names item; letter case does not count.
bool ListContains(const QString& list, const QString& item);

}  // namespace tvx::settings
