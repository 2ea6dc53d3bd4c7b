#pragma once
// Standard charset names of Windows code pages, for the command line: one table both
// ways, so that a name printed by one command is accepted by another.
#include <QString>

namespace tvx::encodings {

// A code-page number ("1251"), "cpN", or a charset name or alias compared without regard
// to case, blanks, "-" and "_" ("windows-1251", "IBM866", "koi8r", "utf8"); 0 when the
// text names no code page. Whether the code page is installed is not checked.
int CodePageForCharsetName(const QString& name);

// The preferred name ("windows-1251", "IBM866", "KOI8-R", "x-mac-cyrillic", "UTF-8",
// "UTF-16LE" ...); "CPN" for a code page without a name in the table.
QString CharsetNameForCodePage(int codePage);

}  // namespace tvx::encodings
