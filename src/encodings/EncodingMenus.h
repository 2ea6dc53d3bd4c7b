#pragma once
// The encoding menu and the language-group submenu as data: the main window turns the
// items into actions and hands a chosen item back.
#include <QString>
#include <vector>

#include "encodings/EncodingTable.h"

namespace tvx::encodings {

inline const QString kEncodingMenuCaption = QStringLiteral("Кодировка текста  [F6]");
inline const QString kAutoDetectCaption = QStringLiteral("Авто-определить кодировку   [Ctrl+\\]");

struct EncodingMenuItem {
  int row = 0;
  QString caption;         // "-" for the separator
  QString name;            // the caption without the menu's key
  bool separator = false;
  bool enabled = true;
  bool checked = false;    // the current encoding
};

// One item per table row. Rows whose code page the system cannot convert are disabled
// and marked unavailable in the table (detection skips them from then on). Clears
// state.encodingMenuStale.
std::vector<EncodingMenuItem> BuildEncodingMenu(EncodingState& state, int versionCode = 4);

enum class GroupMenuAction { Group, AllCodePages, Separator, Settings };

struct GroupMenuItem {
  GroupMenuAction action = GroupMenuAction::Group;
  int group = -1;          // the group index for Group items, -1 for "Все кодировки"
  QString caption;
  bool enabled = true;
  bool checked = false;
};

struct GroupMenu {
  QString caption;  // "Группа (язык): Русский (Россия)   [Ctrl+=]"
  std::vector<GroupMenuItem> items;
};

// The group submenu with the check mark on the current group.
GroupMenu Fill_mnu_CodeLngS(const EncodingState& state);

// Just the caption of the group submenu.
QString GroupMenuCaption(const EncodingState& state);

}  // namespace tvx::encodings
