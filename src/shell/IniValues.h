#pragma once
// How typed values are stored as INI text.
#include <QString>
#include <optional>

namespace tvx::shell {

// "-1" or "0".
QString BoolText(bool value);
// True exactly when the text is not empty, converts to a 16-bit integer and is not 0.
bool IniBool(const QString& text);
// 16-bit conversion; -1 for empty or invalid text (the caller applies its default).
int IniSmallInt(const QString& text);
// Trimmed 32-bit conversion; -1 for empty or invalid text.
qint32 IniLongInt(const QString& text);
// The number itself, or nothing when the text is empty or does not convert.
std::optional<int> ParseIniInteger(const QString& text, bool sixteenBit);
// Membership in a ";"-separated list, without regard to case.
bool ListContains(const QString& list, const QString& item);

}  // namespace tvx::shell
