/*
 * Keeps the settings-group submenu in step with the settings files. The constructor finds the
 * submenu by name and adds a window action whose Ctrl+F12 pops the submenu up at the window
 * centre. Build remakes the exclusive, checkable items from the group list, reusing the table's
 * element 0. ShowCurrent moves the check mark and updates the caption. Picking an item calls
 * chosen_ with its index.
 */
#include "shell/SettingsGroupMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>

#include "shell/MenuBar.h"

namespace tvx::shell {

SettingsGroupMenu::SettingsGroupMenu(QMainWindow* window, const MenuBarItems& menus, std::function<void(int)> chosen)
    : QObject(window), window_(window), menus_(menus), chosen_(std::move(chosen)) {
  // When the table has no such submenu, menu_ stays null and Build and ShowCurrent do nothing.
  menu_ = menus_.menu(QStringLiteral("mnu_CurIni"));
  actions_ = new QActionGroup(this);
  actions_->setExclusive(true);
  // The chooser pops up with Ctrl+F12 even while the file manager's menu is hidden.
  auto* pop = new QAction(window_);
  pop->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12));
  pop->setShortcutContext(Qt::WindowShortcut);
  connect(pop, &QAction::triggered, this, [this] {
    if (menu_) menu_->popup(window_->mapToGlobal(window_->rect().center()));
  });
  window_->addAction(pop);
}

void SettingsGroupMenu::Build(const settings::SettingsFiles& files) {
  if (!menu_) return;
  // Element 0 of the item array stays; the others are made anew.
  QAction* first = menus_.action(QStringLiteral("mnu_CurIniM(0)"));
  for (QAction* a : actions_->actions()) {
    actions_->removeAction(a);
    // Element 0 belongs to the menu table and stays in the name lookup, so it is only taken out of
    // the group.
    if (a != first) delete a;
  }
  items_ = settings::BuildGroupMenuItems(files);
  for (size_t i = 0; i < items_.size(); ++i) {
    QAction* a = i == 0 && first ? first : menu_->addAction(QString());
    a->setObjectName(QStringLiteral("mnu_CurIniM(%1)").arg(i));
    a->setText(MenuText(items_[i].text));
    a->setCheckable(true);
    actions_->addAction(a);
    // A reused element 0 would otherwise call chosen_ once per Build.
    a->disconnect(this);
    connect(a, &QAction::triggered, this, [this, i] { chosen_(int(i)); });
  }
  ShowCurrent(files.currentGroup);
}

void SettingsGroupMenu::ShowCurrent(int currentGroup) {
  if (!menu_) return;
  const QList<QAction*> actions = actions_->actions();
  for (size_t i = 0; i < items_.size(); ++i)
    if (int(i) < actions.size()) actions[int(i)]->setChecked(items_[i].groupNumber == currentGroup);
  menu_->menuAction()->setText(MenuText(settings::GroupMenuCaption(items_, currentGroup)));
}

}  // namespace tvx::shell
