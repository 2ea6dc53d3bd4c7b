#pragma once
// Windows code pages converted through ICU. Converters are opened by explicit ICU names,
// never by "cpN" aliases (cp1200 is big-endian in ICU, cp874 maps the wrong table).
#include <QByteArray>
#include <QString>

namespace tvx::platform {

// The ICU converter name for a Windows code page: 65001 "UTF-8", 65000 "UTF-7",
// 1200 "UTF-16LE", 1201 "UTF-16BE", 20127 "US-ASCII", otherwise "windows-N" when ICU
// opens it, else "ibm-N"; "" when no converter opens.
QString icuNameForCodePage(int codePage);
bool isCodePageAvailable(int codePage);

// *ok is true when the converter opened and every byte sequence was decoded without
// substitution. Undecodable bytes still produce a substitution character.
QString decodeCodePage(const QByteArray& bytes, int codePage, bool* ok = nullptr);

// Characters the code page cannot hold become '?'; *lossless is false when that happened
// (or when the code page is not available, in which case the result is empty).
QByteArray encodeCodePage(const QString& text, int codePage, bool* lossless = nullptr);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no truncated
// sequences. An empty array is valid.
bool isValidUtf8(const QByteArray& bytes);

}  // namespace tvx::platform
