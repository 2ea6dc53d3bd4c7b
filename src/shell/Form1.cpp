/*
 * Builds the main window in a fixed order (views and editor, then menus, then the load sequence)
 * and routes each menu command to a Form1 command method. Menu items are found by object name,
 * first among the built menu bar's items and then among children made at run time. The
 * settings-group submenu is rebuilt from the process settings inside one exclusive action group.
 * Window events drive the one-time start-up, keep the full-screen item in step with the maximized
 * state, re-place the search panel on resize, and send every close through CloseSequence, which
 * can cancel it.
 */
#include "shell/Form1.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "document/HSRichEdit.h"
#include "search/SearchBar.h"
#include "shell/Catalogs.h"
#include "shell/MenuBar.h"

namespace tvx::shell {

Form1::Form1(ProcessState& process, platform::Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), process_(process) {
  setObjectName(QStringLiteral("Form1"));
  messages_.dialogs = &dialogs;
  // Message boxes call this to return keyboard focus to the current pane once they close.
  messages_.focusBack = [this] { SetFocusCurAll(); };
  // BuildLayout runs first: the menu lambdas below use TextCmd_, which it creates, and
  // LoadSequence runs last, once views and menus exist.
  BuildLayout();
  BuildMenus();
  LoadSequence();
}

Form1::~Form1() = default;

// Returns nullptr when neither the menu bar's table nor the window's children hold an item of that
// name.
QAction* Form1::menuItem(const QString& name) const {
  if (QAction* a = menus_.action(name)) return a;
  return findChild<QAction*>(name);  // items made at run time
}

void Form1::BuildMenus() {
  menus_ = BuildMenuBar(menuBar());
  fileMenu_ = menus_.menu(QStringLiteral("mnu_File"));
  workMenu_ = menus_.menu(QStringLiteral("mnu_Work"));
  viewMenu_ = menus_.menu(QStringLiteral("mnu_view"));
  windowMenu_ = menus_.menu(QStringLiteral("mnu_Window"));
  curIniMenu_ = menus_.menu(QStringLiteral("mnu_CurIni"));
  // Exclusive, so checking one settings-group item unchecks the one checked before.
  groupActions_ = new QActionGroup(this);
  groupActions_->setExclusive(true);

  // Names absent from the menu bar are skipped silently, so no connection is made for them.
  const auto on = [this](const char* name, auto slot) {
    if (QAction* a = menus_.action(QString::fromLatin1(name))) connect(a, &QAction::triggered, this, slot);
  };
  // close() runs closeEvent, and with it CloseSequence; a false result means the close was
  // cancelled.
  on("mnu_Quit", [this] {
    hide();
    // A hidden window's close does not end the application by itself; a cancelled
    // exit (the user kept the document) brings the window back.
    if (close()) QCoreApplication::quit();
    else show();
  });
  on("mnu_New", [this] { NewCommand(); });
  on("mnu_Open", [this] { OpenCommand(); });
  on("mnu_ReLoadIni", [this] { ReopenCommand(); });
  on("mnu_Save", [this] { SaveCommand(); });
  on("mnu_SaveAs", [this] { SaveAsCommand(); });
  on("mnu_Edit", [this] { EditModeToggle(); });
  on("mnu_FontSetDef", [this] {
    if (CurrentDocKind() == DocKind::Text) RefreshText();
  });
  on("mnu_SelectAll", [this] { SelectAllCommand(); });
  on("mnu_FindRepl", [this] { OpenSearchBar(false); });
  on("mnu_ReplFind", [this] { OpenSearchBar(true); });
  for (int i = 0; i < 4; ++i)
    if (QAction* a = menus_.action(QStringLiteral("mnu_Finding(%1)").arg(i)))
      connect(a, &QAction::triggered, this, [this, i] { FindingCommand(i); });
  on("mnu_AutoScanedCode", [this] { AutoDetectCommand(); });
  on("mnu_EdS(0)", [this] { InsertFromFileCommand(); });
  on("mnu_EdS(1)", [this] { SaveSelectionCommand(1); });
  on("mnu_EdS(2)", [this] { SaveSelectionCommand(2); });
  on("mnu_EdS(3)", [this] { SaveSelectionCommand(3); });
  on("mnu_Prop", [this] { PropertiesCommand(); });
  on("mnu_WrapText", [this] { WrapTextCommand(); });
  on("mnu_Undo", [this] { TextCmd_->Undo(); });
  on("mnu_Redo", [this] { TextCmd_->Redo(); });
  on("mnu_Cut", [this] { TextCmd_->Cut(); });
  on("mnu_copy", [this] { TextCmd_->Copy(); });
  on("mnu_Paste", [this] { TextCmd_->Paste(); });
  for (int i = 0; i < 4; ++i)
    if (QAction* a = menus_.action(QStringLiteral("mnu_Tlbs(%1)").arg(i))) {
      // Made checkable here so that RefreshToolbarMenu's checks show on these items.
      a->setCheckable(true);
      connect(a, &QAction::triggered, this, [this, i] { ToggleToolbar(i); });
    }

  // The settings chooser pops up with Ctrl+F12 even while the file manager's menu is hidden.
  auto* popGroups = new QAction(this);
  popGroups->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12));
  // WindowShortcut fires while any widget of this window has focus; the action is added to the
  // window itself so that it works with no visible menu.
  popGroups->setShortcutContext(Qt::WindowShortcut);
  connect(popGroups, &QAction::triggered, this, [this] {
    if (curIniMenu_) curIniMenu_->popup(mapToGlobal(rect().center()));
  });
  addAction(popGroups);
}

// Without the submenu there is nothing to rebuild.
void Form1::BuildGroupMenu() {
  if (!curIniMenu_) return;
  // Element 0 of the item array stays; the others are made anew.
  QAction* first = menus_.action(QStringLiteral("mnu_CurIniM(0)"));
  for (QAction* a : groupActions_->actions()) {
    groupActions_->removeAction(a);
    // Element 0 only leaves the group; every other item is deleted, and with it its connection.
    if (a != first) delete a;
  }
  groupItems_ = BuildGroupMenuItems(process_.settings);
  for (size_t i = 0; i < groupItems_.size(); ++i) {
    // With three groups, element 0 is reused and two new actions become mnu_CurIniM(1) and
    // mnu_CurIniM(2); if element 0 is missing, index 0 gets a new action too.
    QAction* a = i == 0 && first ? first : curIniMenu_->addAction(QString());
    a->setObjectName(QStringLiteral("mnu_CurIniM(%1)").arg(i));
    a->setText(MenuText(groupItems_[i].text));
    a->setCheckable(true);
    a->setChecked(groupItems_[i].groupNumber == process_.settings.currentGroup);
    groupActions_->addAction(a);
    // Drops the earlier lambda on a reused element 0, so one click does not switch twice.
    a->disconnect(this);
    connect(a, &QAction::triggered, this, [this, i] { SwitchSettingsGroup(int(i)); });
  }
  curIniMenu_->menuAction()->setText(MenuText(GroupMenuCaption(groupItems_, process_.settings.currentGroup)));
}

void Form1::RefreshCaption() {
  QString title = document::WindowCaption(doc_);
  // "[*]" is Qt's placeholder for the modified mark; a literal one is written doubled.
  title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  setWindowTitle(title);
}

void Form1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Without a window manager a window may never be activated: the start-up must
  // not depend on it.
  if (!process_.startupDone) QTimer::singleShot(0, this, &Form1::FirstActivation);
}

void Form1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange)
    if (QAction* full = menuItem(QStringLiteral("mnu_FullScreen"))) {
      full->setCheckable(true);
      // The full-screen item mirrors the maximized state, whoever changed it.
      full->setChecked(isMaximized());
    }
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FirstActivation();
}

void Form1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // A minimized window has no useful size for placing the panel.
  if (isMinimized()) return;
  if (searchBar_ && searchBar_->panel()->isVisible()) searchBar_->showPanel();  // keeps its place at the right
}

void Form1::closeEvent(QCloseEvent* event) {
  // Set once CloseSequence has agreed: a later close goes through without asking again.
  if (closing_) {
    event->accept();
    return;
  }
  // True means cancelled: the window stays open.
  if (CloseSequence()) {
    event->ignore();
    return;
  }
  closing_ = true;
  event->accept();
}

}  // namespace tvx::shell
