#pragma once
// The [Setup] keys of the encoding table: "TextLoc" (the chosen group) and "TextCode"
// (the default encoding of new texts). Values that do not fit are replaced by 0, and 0 is
// written back.
#include <QString>
#include <optional>

#include "encodings/EncodingTable.h"
#include "settings/Settings.h"

namespace tvx::encodings {

// A stored "TextLoc": a group index or -1; nothing when missing, unparsable or out of range.
std::optional<int> ParseTextLoc(const QString& stored, int groupCount);
// A stored "TextCode": nothing when above the last row or negative; 0 when missing or
// unparsable (read as 0, nothing to repair).
std::optional<int> ParseTextCode(const QString& stored, int rowCount);

// Start-up, after InitEncodingTable: reads "TextLoc" and loads its group (-1 all code
// pages; a group that cannot be loaded gives the first group).
void LoadStartupGroup(EncodingState& state, const settings::SettingsFiles& files);

// The default row for new texts; also becomes state.lastRow.
int ReadTextCode(EncodingState& state, const settings::SettingsFiles& files);

// The "TextLoc" value that selects group at the next start, when the group list is
// rebuilt with the thread locale first (after the languages list was saved it is held
// in the saved order).
int TextLocValueFor(const EncodingState& state, int group);

}  // namespace tvx::encodings
