/*
 * Reads and validates the two [Setup] values that decide the starting language group and the
 * default encoding, and writes 0 back when a stored value is unusable. It also computes which
 * TextLoc value will reselect a group at the next start. LoadStartupGroup checks indices against
 * the group list and table, so it needs InitEncodingTable to have run first.
 */
#include "encodings/EncodingSettings.h"

#include "settings/IniValues.h"

namespace tvx::encodings {
namespace {

const QString kTextLoc = QStringLiteral("TextLoc");
const QString kTextCode = QStringLiteral("TextCode");

}  // namespace

std::optional<int> ParseTextLoc(const QString& stored, int groupCount) {
  const std::optional<int> v = settings::ParseIniInteger(stored, false);
  // The upper bound is groupCount-1. With three groups, "3" is rejected and "-1" is accepted as
  // all code pages.
  if (!v || *v < -1 || *v > groupCount - 1) return std::nullopt;
  return v;
}

std::optional<int> ParseTextCode(const QString& stored, int rowCount) {
  const std::optional<int> v = settings::ParseIniInteger(stored, false);
  // A missing or unparsable value yields 0 as a real value, so the caller writes nothing back;
  // only out-of-range numbers are repaired.
  if (!v) return 0;
  if (*v < 0 || *v > rowCount - 1) return std::nullopt;
  return v;
}

void LoadStartupGroup(EncodingState& state, const settings::SettingsFiles& files) {
  std::optional<int> group =
      ParseTextLoc(settings::ReadSetupRaw(files, kTextLoc), int(state.languageGroups.size()));
  if (!group) {
    group = 0;
    settings::WriteSetupValue(files, kTextLoc, QStringLiteral("0"));
  }
  if (*group == -1) {
    LoadAllCodePages(state);
    state.groupPrimaryLanguage = state.threadLcid & 0xff;
  } else {
    // Falls back to group 0 and then to all code pages; the last case sets currentGroup to -1.
    if (!LoadLanguageGroup(state, *group) && !LoadLanguageGroup(state, 0)) LoadAllCodePages(state);
    const int g = state.currentGroup;
    // Takes the low byte of the chosen group's locale, or of the thread locale after the
    // all-code-pages fallback, e.g. 1049 & 0xff = 0x19.
    state.groupPrimaryLanguage = (g >= 0 ? state.languageGroups[size_t(g)] : state.threadLcid) & 0xff;
  }
  state.detectionTablesStale = true;
}

int ReadTextCode(EncodingState& state, const settings::SettingsFiles& files) {
  std::optional<int> row = ParseTextCode(settings::ReadSetupRaw(files, kTextCode), int(state.table.size()));
  if (!row) {
    row = 0;
    settings::WriteSetupValue(files, kTextCode, QStringLiteral("0"));
  }
  state.lastRow = *row;
  return *row;
}

int TextLocValueFor(const EncodingState& state, int group) {
  const auto& groups = state.languageGroups;
  if (group < 0 || group >= int(groups.size())) return -1;
  // When the list already starts with the thread locale, its indices match those of the next
  // start, so the index is stored as is.
  if (!groups.empty() && groups.front() == state.threadLcid) return group;
  // Held in the saved order: find the locale where the next start will put it.
  const int lcid = groups[size_t(group)];
  if (lcid == state.threadLcid) return 0;
  // Counts the earlier positive entries other than the thread locale, because the next start puts
  // the thread locale at index 0. Example: groups {1033,1049,1036}, thread 1049, group 2 gives 1 +
  // 1 = 2, and the rebuilt list {1049,1033,1036} has 1036 at index 2.
  int position = 1;
  for (int i = 0; i < group; ++i)
    if (groups[size_t(i)] > 0 && groups[size_t(i)] != state.threadLcid) ++position;
  return position;
}

}  // namespace tvx::encodings
