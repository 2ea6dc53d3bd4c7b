/*
 * Turns the encoding state into plain menu data. BuildEncodingMenu makes one item per table row,
 * GroupMenuCaption names the current language group, and Fill_mnu_CodeLngS lists every group, then
 * the fixed "all code pages", separator and settings items. The encoding builder also writes back
 * into the table: it marks rows whose code page is unavailable and clears the stale flag, so the
 * caller rebuilds the menu only after the table changes again.
 */
#include "encodings/EncodingMenus.h"

#include "encodings/EncodingNames.h"
#include "platform/LocaleInfo.h"

namespace tvx::encodings {
namespace {

const QString kAllCodePages = QStringLiteral("Все кодировки");

// An empty result means the platform has no display name for the locale; both callers then fall
// back to "Locale ID-" and the number.
QString groupName(int lcid) { return platform::LanguageDisplayName(lcid); }

}  // namespace

std::vector<EncodingMenuItem> BuildEncodingMenu(EncodingState& state, int versionCode) {
  std::vector<EncodingMenuItem> items;
  items.reserve(state.table.size());
  for (size_t r = 0; r < state.table.size(); ++r) {
    EncodingRow& row = state.table[r];
    EncodingMenuItem item;
    item.row = int(r);
    if (row.kind == kKindSeparator) {
      item.caption = item.name = QStringLiteral("-");
      item.separator = true;
    } else {
      item.enabled = IsCodePageAvailable(row.codePage);
      if (!item.enabled) row.unavailable = 1;
      // Only the row equal to currentEncoding is checked, so while automatic (-1) no row is.
      item.checked = int(r) == state.currentEncoding;
      item.name = EncodingName(state, int(r), true, versionCode);
      item.caption = item.name + EncodingShortcutLabel(state, int(r));
    }
    items.push_back(std::move(item));
  }
  state.encodingMenuStale = false;
  return items;
}

QString GroupMenuCaption(const EncodingState& state) {
  const int g = state.currentGroup;
  QString name = kAllCodePages;
  // An index of -1 or one past the list keeps the "all code pages" name.
  if (g >= 0 && g < int(state.languageGroups.size())) {
    const int lcid = state.languageGroups[size_t(g)];
    name = groupName(lcid);
    if (name.isEmpty()) name = QStringLiteral("Locale ID-") + QString::number(lcid);
  }
  return QStringLiteral("Группа (язык): ") + name + QStringLiteral("   [Ctrl+=]");
}

GroupMenu Fill_mnu_CodeLngS(const EncodingState& state) {
  GroupMenu menu;
  menu.caption = GroupMenuCaption(state);
  for (size_t g = 0; g < state.languageGroups.size(); ++g) {
    const int lcid = state.languageGroups[g];
    GroupMenuItem item;
    item.group = int(g);
    item.caption = groupName(lcid);
    if (item.caption.isEmpty()) {
      item.caption = QStringLiteral("Locale ID-") + QString::number(lcid);
      // A group whose locale has no display name is still listed, but it cannot be chosen.
      item.enabled = false;
    }
    item.checked = int(g) == state.currentGroup;
    menu.items.push_back(std::move(item));
  }
  // This item carries group -1, matching currentGroup -1, which is the only case in which it is
  // checked.
  menu.items.push_back({GroupMenuAction::AllCodePages, -1, kAllCodePages, true, state.currentGroup == -1});
  menu.items.push_back({GroupMenuAction::Separator, -1, QStringLiteral("-"), true, false});
  menu.items.push_back({GroupMenuAction::Settings, -1, QStringLiteral("Настройка списка"), true, false});
  return menu;
}

}  // namespace tvx::encodings
