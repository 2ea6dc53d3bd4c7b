/*
 * Switches the language group while keeping the user's encoding where possible.
 * ChangeLanguageGroup notes the current code page, stores the new TextLoc, reloads the table rows
 * and then looks for a row with the old code page. The languages dialog gets its items from
 * LanguageListItems. After the list is saved, ApplyLanguageList swaps in the new group list and
 * reruns the change for the same locale.
 */
#include "encodings/GroupChange.h"

#include <QCollator>
#include <QLocale>
#include <QStringList>
#include <algorithm>

#include "encodings/EncodingSettings.h"
#include "platform/LocaleInfo.h"

namespace tvx::encodings {

void CodeLngS_Check(EncodingState& state, int group, const settings::SettingsFiles& files) {
  // Any index past the list becomes -1, meaning all code pages.
  if (group >= int(state.languageGroups.size())) group = -1;
  state.currentGroup = group;
  const int lcid = group >= 0 ? state.languageGroups[size_t(group)] : state.threadLcid;
  state.groupPrimaryLanguage = lcid & 0xff;
  // The value is stored through TextLocValueFor so that the next start, which puts the thread
  // locale first, reselects the same locale.
  settings::WriteSetupValue(files, QStringLiteral("TextLoc"), QString::number(TextLocValueFor(state, group)));
}

void Set_CodeLngS(EncodingState& state, int group) {
  // Falls back to group 0 and then to all code pages, as at start-up.
  if (group == -1 || (!LoadLanguageGroup(state, group) && !LoadLanguageGroup(state, 0)))
    LoadAllCodePages(state);
  state.encodingMenuStale = true;
}

int ChangeLanguageGroup(EncodingState& state, int group, const settings::SettingsFiles& files) {
  // The encoding to find again: the current one, or the one set last while automatic.
  const int current = state.currentEncoding;
  // Unicode is kept by row, because its stored code page 0 would match the RTF row first.
  const bool wasUnicode = current == kRowUnicode || (current == kRowAutomatic && state.lastRow == kRowUnicode);
  // While automatic, lastCodePage keeps the value from the encoding set last.
  if (current >= 0 && current < int(state.table.size()))
    state.lastCodePage = state.table[size_t(current)].codePage;

  CodeLngS_Check(state, group, files);
  Set_CodeLngS(state, group);

  const int row = wasUnicode ? kRowUnicode : FindRowByCodePage(state, state.lastCodePage);
  if (row >= 0) SetTextCode(state, row);
  else state.currentEncoding = kRowAutomatic;
  state.detectionTablesStale = true;
  return state.currentEncoding;
}

std::vector<LanguageListItem> LanguageListItems(const EncodingState& state) {
  std::vector<LanguageListItem> items;
  for (int lcid : platform::InstalledLocales()) {
    QString name = platform::LanguageDisplayName(lcid);
    if (name.isEmpty()) continue;
    const bool checked = std::find(state.languageGroups.begin(), state.languageGroups.end(), lcid) !=
                         state.languageGroups.end();
    items.push_back({lcid, std::move(name), checked});
  }
  // Names are sorted with Russian collation; stable_sort keeps the installed order among equal
  // names.
  QCollator collator{QLocale(QLocale::Russian)};
  std::stable_sort(items.begin(), items.end(), [&](const LanguageListItem& a, const LanguageListItem& b) {
    return collator.compare(a.name, b.name) < 0;
  });
  return items;
}

QString LocalesSettingFor(const std::vector<int>& locales) {
  QStringList parts;
  for (int lcid : locales) parts.append(QString::number(lcid));
  return parts.join(u';');
}

int ApplyLanguageList(EncodingState& state, const std::vector<int>& saved,
                      const settings::SettingsFiles& files) {
  // With all code pages chosen, the group list is left as it was.
  if (state.currentGroup != -1) {
    const int chosen = state.currentGroup < int(state.languageGroups.size())
                           ? state.languageGroups[size_t(state.currentGroup)]
                           : 0;
    state.languageGroups = saved;
    const auto it = std::find(saved.begin(), saved.end(), chosen);
    // Gives the chosen locale's new index; if the locale was removed from the list, -1 loads all
    // code pages.
    state.currentGroup = it == saved.end() ? -1 : int(it - saved.begin());
  }
  return ChangeLanguageGroup(state, state.currentGroup, files);
}

}  // namespace tvx::encodings
