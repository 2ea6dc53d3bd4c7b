#include "shell/Form1.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "shell/Catalogs.h"

namespace tvx::shell {

Form1::Form1(ProcessState& process, platform::Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), process_(process) {
  setObjectName(QStringLiteral("Form1"));
  messages_.dialogs = &dialogs;
  messages_.focusBack = [this] { SetFocusCurAll(); };
  BuildLayout();
  BuildMenus();
  LoadSequence();
}

Form1::~Form1() = default;

QAction* Form1::menuItem(const QString& name) const {
  return findChild<QAction*>(name);
}

void Form1::BuildMenus() {
  const auto addMenu = [this](const QString& name) {
    QMenu* menu = menuBar()->addMenu(QString());
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
  };
  fileMenu_ = addMenu(QStringLiteral("mnu_File"));
  workMenu_ = addMenu(QStringLiteral("mnu_Work"));
  viewMenu_ = addMenu(QStringLiteral("mnu_View"));
  windowMenu_ = addMenu(QStringLiteral("mnu_Window"));

  QAction* quit = fileMenu_->addAction(QStringLiteral("Выход            [Esc]"));
  quit->setObjectName(QStringLiteral("mnu_Quit"));
  connect(quit, &QAction::triggered, this, [this] {
    hide();
    // A hidden window's close does not end the application by itself; a cancelled
    // exit (the user kept the document) brings the window back.
    if (close()) QCoreApplication::quit();
    else show();
  });

  // The file manager's menu stays hidden until the file manager is on; its settings
  // chooser pops up with Ctrl+F12.
  listFilesMenu_ = addMenu(QStringLiteral("mnu_ListFiles"));
  listFilesMenu_->menuAction()->setVisible(false);
  curIniMenu_ = listFilesMenu_->addMenu(QString());
  curIniMenu_->setObjectName(QStringLiteral("mnu_CurIniM"));
  curIniMenu_->menuAction()->setObjectName(QStringLiteral("mnu_CurIni"));
  groupActions_ = new QActionGroup(this);
  groupActions_->setExclusive(true);

  auto* popGroups = new QAction(this);
  popGroups->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12));
  popGroups->setShortcutContext(Qt::WindowShortcut);
  connect(popGroups, &QAction::triggered, this, [this] {
    curIniMenu_->popup(mapToGlobal(rect().center()));
  });
  addAction(popGroups);
}

void Form1::BuildGroupMenu() {
  for (QAction* a : groupActions_->actions()) {
    groupActions_->removeAction(a);
    delete a;
  }
  groupItems_ = BuildGroupMenuItems(process_.settings);
  for (size_t i = 0; i < groupItems_.size(); ++i) {
    QAction* a = curIniMenu_->addAction(groupItems_[i].text);
    a->setObjectName(QStringLiteral("mnu_CurIniM(%1)").arg(i));
    a->setCheckable(true);
    a->setChecked(groupItems_[i].groupNumber == process_.settings.currentGroup);
    groupActions_->addAction(a);
    connect(a, &QAction::triggered, this, [this, i] { SwitchSettingsGroup(int(i)); });
  }
  curIniMenu_->menuAction()->setText(GroupMenuCaption(groupItems_, process_.settings.currentGroup));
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
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FirstActivation();
}

void Form1::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->accept();
    return;
  }
  if (CloseSequence()) {
    event->ignore();
    return;
  }
  closing_ = true;
  event->accept();
}

}  // namespace tvx::shell
