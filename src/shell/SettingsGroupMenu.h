#pragma once
// The settings-group submenu: the main settings file and every group, the one in use
// checked and named in the submenu's caption; Ctrl+F12 pops it up anywhere.
#include <QObject>
#include <functional>
#include <vector>

#include "settings/SettingsGroups.h"

class QActionGroup;
class QMainWindow;
class QMenu;

namespace tvx::shell {

struct MenuBarItems;

class SettingsGroupMenu : public QObject {
 public:
  // chosen gets the index of the item the user picked.
  SettingsGroupMenu(QMainWindow* window, const MenuBarItems& menus, std::function<void(int)> chosen);

  // The items, made anew from the settings files.
  void Build(const settings::SettingsFiles& files);
  // The check mark and the caption follow the group in use.
  void ShowCurrent(int currentGroup);
  const std::vector<settings::GroupMenuItem>& items() const { return items_; }

 private:
  QMainWindow* window_;
  const MenuBarItems& menus_;
  std::function<void(int)> chosen_;
  QMenu* menu_ = nullptr;
  QActionGroup* actions_ = nullptr;
  std::vector<settings::GroupMenuItem> items_;
};

}  // namespace tvx::shell
