#pragma once
// Builds the main window's menu bar from the menu tree.
#include <QHash>
#include <QString>
#include <QStringList>
#include <span>

#include "host/WindowContext.h"
#include "shell/MenuTree.h"

class QAction;
class QMenu;
class QMenuBar;

namespace tvx::shell {

struct MenuBarItems {
  QHash<QString, QAction*> actions;  // every item by name; for a submenu, its menu action
  QHash<QString, QMenu*> menus;      // top menus and submenus by name
  // Shortcuts left off their item: unreadable, or already taken by an earlier item
  // (Qt would treat two enabled items with one key as ambiguous and fire neither).
  QStringList shortcutProblems;

  QAction* action(const QString& name) const { return actions.value(name); }
  QMenu* menu(const QString& name) const { return menus.value(name); }
};

// Appends the rows to bar in order. Every QMenu and its menu action, and every QAction,
// gets the row's name as objectName; menus are owned by the bar or their parent menu.
// Shortcuts are window shortcuts: they fire wherever the focus is in the bar's window.
MenuBarItems BuildMenuBar(QMenuBar* bar, std::span<const MenuRow> rows = MenuTreeRows());

using host::MenuText;

}  // namespace tvx::shell
