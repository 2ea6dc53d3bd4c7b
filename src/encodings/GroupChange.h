#pragma once
// Choosing a language group (or all code pages) and saving the list of languages. The
// menus are data (EncodingMenus.h): after these calls the main window rebuilds them.
#include <QString>
#include <vector>

#include "encodings/EncodingTable.h"
#include "settings/Settings.h"

namespace tvx::encodings {

// Group -1 means all code pages. Makes group current, records its primary language for
// the keyboard-layout commands and writes "TextLoc".
void CodeLngS_Check(EncodingState& state, int group, const settings::SettingsFiles& files);

// Loads the rows of group (-1: all code pages; a group that cannot be loaded gives the
// first group) and marks the encoding menu for rebuilding.
void Set_CodeLngS(EncodingState& state, int group);

// The whole group change: the current encoding follows its code page into the new table
// (the Unicode row stays Unicode), becomes automatic when the new table lacks it, and the
// detection tables are marked for reloading. Returns the new current encoding.
int ChangeLanguageGroup(EncodingState& state, int group, const settings::SettingsFiles& files);

// One entry of the languages list of the settings dialog.
struct LanguageListItem {
  int lcid = 0;
  QString name;
  bool checked = false;  // the locale is one of the language groups
};

// Every installed locale that has a name, sorted by name.
std::vector<LanguageListItem> LanguageListItems(const EncodingState& state);

// "Locales" for the ticked locales in list order.
QString LocalesSettingFor(const std::vector<int>& locales);

// After the dialog saved "Locales": with a group chosen, the groups become the saved list
// as it stands and the chosen locale keeps its check mark if it is still there (else all
// code pages); then a group change to the current group runs. Returns the new current
// encoding.
int ApplyLanguageList(EncodingState& state, const std::vector<int>& saved,
                      const settings::SettingsFiles& files);

}  // namespace tvx::encodings
