#pragma once
// How a row of the encoding table is named in the status bar and in the menu.
#include <QString>

#include "encodings/EncodingTable.h"

namespace tvx::encodings {

// Status form (forMenu false): "UTF-8", "System(RUS)", "DOS(RUS)", "UTF-8(all)" with all
// code pages chosen. Menu form: the name, a blank and the system code-page name with the
// number, e.g. "WIN (ANSI - Кириллица) CP-1251"; versionCode 0 or 2 leaves the system
// names out. Names come from [CP_Names] of "MultiCode.ini", else the kind's own name.
// "" for a row that does not exist.
QString EncodingName(const EncodingState& state, int row, bool forMenu, int versionCode = 4);

// The system name of a code page in parentheses, "(ANSI - Кириллица)"; "" when unknown.
QString SystemCodePageName(int codePage);

// "   [Ctrl+`]" for row 0, digits for rows 1-4 and 6-11, minus for row 12; "" for the
// separator, rows above 12, and every row above 5 with all code pages chosen.
QString EncodingShortcutLabel(const EncodingState& state, int row);

}  // namespace tvx::encodings
