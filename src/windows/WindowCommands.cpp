/*
 * Ties this program window into a shared registry of the program's windows and carries out the
 * window commands on top of it. Register creates the registry record, the event filter keeps its
 * title, state, activation time and native id current, and OnRequest carries out the Activate,
 * Minimize and Close requests that other windows send. Menu commands, Ctrl+Tab and the list pop-up
 * first rebuild windows_ and ownIndex_ through FindProgramWindows, then send requests to other
 * pids through the registry. Size and position are converted between pixels and twips and passed
 * to the WindowPlacement functions that store and restore "WinSize". Without a registry the list
 * holds only this window and no requests are sent.
 */
#include "windows/WindowCommands.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <cmath>

#include "document/HSRichEdit.h"
#include "host/StatusStrip.h"
#include "messages/Catalogs.h"
#include "messages/MessageBox.h"
#include "platform/ProgramStarter.h"
#include "platform/X11Activation.h"
#include "settings/IniValues.h"
#include "settings/Settings.h"
#include "windows/WindowList.h"
#include "windows/WindowPlacement.h"

namespace tvx::windows {

namespace {

using platform::SendResult;
using platform::WindowRequest;

// How long a window may take to answer a request before it is reported as hanging.
constexpr int kAnswerMs = 3000;
// Delay after asking the others to close before CloseAllWindows closes this window.
constexpr int kCloseAllDelayMs = 100;
// Interval at which a Close request is tried again while this window is not yet ready to close.
constexpr int kRetryCloseMs = 100;
// Object name of the list items: index 0 is an existing menu item, the higher ones are created by
// SyncListMenu.
const QString kListItem = QStringLiteral("mnu_ListWind(%1)");

// Wall-clock milliseconds, stored as the record's activation time.
qint64 NowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// The title as the desktop shows it: a literal "[*]" is written doubled for Qt.
QString ShownTitle(const QWidget* window) {
  QString title = window->windowTitle();
  title.replace(QStringLiteral("[*][*]"), QStringLiteral("[*]"));
  return title;
}

// State codes shared with WindowPlacement: 0 normal, 1 minimised, 2 maximised (RestorePlacement
// maximises on 2). Minimised is tested first, so a minimised window that was maximised reports 1.
int StateOf(const QWidget* window) {
  if (window->isMinimized()) return 1;
  if (window->isMaximized()) return 2;
  return 0;
}

}  // namespace

// Wires the menu items, the two commands and the status button, filters this window's events, and
// registers the window last.
WindowCommands::WindowCommands(host::WindowContext& context) : host::FeatureModule(context) {
  QWidget* window = ctx_.window();
  OnMenu(QStringLiteral("mnu_NewWindow"), [this] { StartProgram({}); });
  OnMenu(QStringLiteral("mnu_OpenNew"), [this] {
    // A new document has no path to open, so a blank program is started instead.
    if (doc().isNew) {
      StartProgram({});
      return;
    }
    OpenInNewWindow(doc().fullPath, doc().editMode);
  });
  OnMenu(QStringLiteral("mnu_WinIconic"), [window] { window->showMinimized(); });
  OnMenu(QStringLiteral("mnu_WinIconicAll"), [this] { MinimizeAll(); });
  OnMenu(QStringLiteral("mnu_WinClose"), [this] { CloseOtherWindows(); });
  OnMenu(QStringLiteral("mnu_WinCloseAll"), [this] { CloseAllWindows(); });
  OnMenu(QStringLiteral("mnu_WinCase"), [this] {
    messages::ShowMessage(ctx_.messages(), messages::CatalogEntry(9, 0), platform::MsgIcon::Information);
  });
  OnMenu(kListItem.arg(0), [this] { ActivateWindow(0); });
  OnMenu(QStringLiteral("mnu_FullScreen"), [window] {
    if (window->isMaximized())
      window->showNormal();
    else
      window->showMaximized();
  });
  // Toggles IsWinSame and writes it only when it differs from the last value read or written; that
  // value advances only on a successful write, so a failed write is tried again on the next
  // toggle. The placement with position is stored in every case.
  OnMenu(QStringLiteral("mnu_WinApp_Eqv"), [this] {
    isWinSame_ = !isWinSame_;
    if (QAction* item = ctx_.menuItem(QStringLiteral("mnu_WinApp_Eqv"))) item->setChecked(isWinSame_);
    QStringList failures;
    if (isWinSame_ != isWinSameRead_) {
      WriteSetting(QStringLiteral("IsWinSame"), settings::BoolText(isWinSame_), &failures);
      if (failures.isEmpty()) isWinSameRead_ = isWinSame_;
    }
    for (const QString& f : failures) messages::ShowMessage(ctx_.messages(), f, platform::MsgIcon::Error);
    StorePlacement(true);
  });
  // Flips the setup flag itself; like IsWinSame it is written only when it differs from the last
  // value read or written, and it stores no placement.
  OnMenu(QStringLiteral("mnu_WinApp_StoreClose"), [this] {
    bool& on = setup().isWinStClose;
    on = !on;
    if (QAction* item = ctx_.menuItem(QStringLiteral("mnu_WinApp_StoreClose"))) item->setChecked(on);
    if (on == isWinStCloseRead_) return;
    QStringList failures;
    WriteSetting(QStringLiteral("IsWinStClose"), settings::BoolText(on), &failures);
    if (failures.isEmpty()) isWinStCloseRead_ = on;
    for (const QString& f : failures) messages::ShowMessage(ctx_.messages(), f, platform::MsgIcon::Error);
  });
  OnMenu(QStringLiteral("mnu_WinApp_Save"), [this] { StorePlacement(true); });
  // The default sizes are frame sizes; the frame's extra is subtracted to get the inside size.
  // Example: default 800x600 and a frame adding 10x30 give resize(790, 570). The size is stored
  // without position.
  OnMenu(QStringLiteral("mnu_WinApp_Def"), [this, window] {
    window->showNormal();
    const QSize frame = window->frameGeometry().size() - window->size();
    window->resize(process().defaultWidth - frame.width(), process().defaultHeight - frame.height());
    StorePlacement(false);
  });
  // The list is fresh whenever the Window menu opens.
  if (QMenu* menu = ctx_.menu(QStringLiteral("mnu_Window")))
    connect(menu, &QMenu::aboutToShow, this, [this] { FindProgramWindows(); });

  ctx_.RegisterCommand(QStringLiteral("NextWindow"), [this] {
    NextWindow();
    return true;
  });
  ctx_.RegisterCommand(QStringLiteral("WindowListMenu"), [this] {
    ShowWindowList();
    return true;
  });
  // Shift, Ctrl or Alt held on the status button runs the properties command instead of showing
  // the list.
  ctx_.status().SetWindowButtonHandler([this](Qt::KeyboardModifiers modifiers) {
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
      ctx_.RunCommand(QStringLiteral("mnu_Prop"));
    else
      ShowWindowList();
  });

  // Only this window is filtered here; the application-wide filter is installed just for a
  // Ctrl+Tab cycle.
  window->installEventFilter(this);
  Register();
}

WindowCommands::~WindowCommands() {
  // The application filter is in place only while a cycle runs.
  if (cycling_) qApp->removeEventFilter(this);
}

// With no folder, or when Register fails, registry_ stays null; the failure text stays in
// registryError_ for WindowReady to show. Both callbacks are set only after a successful
// registration.
void WindowCommands::Register() {
  const QString& folder = process().windowFolder;
  if (folder.isEmpty()) return;  // a window that is not to meet others
  auto registry = std::make_unique<platform::WindowRegistry>(folder);
  platform::WindowRecord record;
  record.windowClass = QString::fromLatin1(platform::kMainWindowClass);
  record.title = ShownTitle(ctx_.window());
  record.state = StateOf(ctx_.window());
  if (!registry->Register(record, &registryError_)) return;
  registry->onRequest = [this](WindowRequest request) { OnRequest(request); };
  // Ping answer text: active flag, state code and last activation time. It reads registry_, which
  // is set at the end of this method.
  registry->pingStatus = [this] {
    const QWidget* w = ctx_.window();
    return QStringLiteral("active=%1 state=%2 activated=%3")
        .arg(int(w->isActiveWindow()))
        .arg(StateOf(w))
        .arg(registry_->own().activated)
        .toUtf8();
  };
  registry_ = std::move(registry);
}

// Starts from the own record so that pid, window id and activation time are kept and only title
// and state change.
void WindowCommands::UpdateRecord() {
  if (!registry_) return;
  platform::WindowRecord record = registry_->own();
  record.title = ShownTitle(ctx_.window());
  record.state = StateOf(ctx_.window());
  registry_->Update(record);
}

bool WindowCommands::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ctx_.window()) {
    switch (event->type()) {
      case QEvent::WindowTitleChange:
      case QEvent::WindowStateChange:
        UpdateRecord();
        break;
      // Only becoming active stamps the time; losing activation leaves the record as it is.
      case QEvent::ActivationChange:
        if (registry_ && ctx_.window()->isActiveWindow()) {
          platform::WindowRecord record = registry_->own();
          record.activated = NowMs();
          registry_->Update(record);
        }
        break;
      case QEvent::Show:
        // The pending size is used at most once, on the first Show: it is dropped even when the
        // frame is still unknown (null extra) or the window is maximised.
        if (frameSizeAtShow_) {
          QWidget* w = ctx_.window();
          const QSize extra = w->frameGeometry().size() - w->size();
          if (!extra.isNull() && !w->isMaximized())
            w->resize(std::max(1, frameSizeAtShow_->width() - extra.width()),
                      std::max(1, frameSizeAtShow_->height() - extra.height()));
          frameSizeAtShow_.reset();
        }
        if (registry_) {
          platform::WindowRecord record = registry_->own();
          // The native window id is stored at show, so other windows can pass it to X11
          // activation.
          record.windowId = quint64(ctx_.window()->winId());
          registry_->Update(record);
        }
        break;
      default:
        break;
    }
  }
  // While Ctrl+Tab steps through the windows, letting go of the last modifier in any
  // part of this window ends the cycle; the key-ups before it do nothing.
  if (cycling_ && event->type() == QEvent::KeyRelease && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == ctx_.window()) {
    // Auto-repeats never end the cycle; every key release in this window is consumed while
    // cycling.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!key->isAutoRepeat() && (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0)
      EndCycle();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void WindowCommands::WindowReady() {
  // The registry warning appears at most once per window, then the record takes the title as it is
  // now.
  if (!registryError_.isEmpty() && !registryErrorShown_) {
    registryErrorShown_ = true;
    messages::ShowMessage(ctx_.messages(),
                          QStringLiteral("Окна программы не смогут найти друг друга: папка для них недоступна.\n%1\n"
                                         "Это окно работает отдельно от остальных.")
                              .arg(registryError_),
                          platform::MsgIcon::Warning);
  }
  UpdateRecord();
}

void WindowCommands::ReadSettings() {
  // Kept so the StoreClose toggle writes only real changes.
  isWinStCloseRead_ = setup().isWinStClose;
  if (QAction* item = ctx_.menuItem(QStringLiteral("mnu_WinApp_StoreClose"))) item->setChecked(setup().isWinStClose);
  // At load the placement is restored before the window is shown; a switch of the
  // settings file applies the placement of the new file.
  if (process().restarting) RestorePlacement();
}

void WindowCommands::WriteSettings(QStringList* failures) {
  // On closing, size and position are stored only when the StoreClose option is on.
  if (setup().isWinStClose) WriteSetting(QStringLiteral("WinSize"), FormatWinSize(CurrentPlacement(), true), failures);
}

// Frame geometry, decorations included, rounded to twips; at scale 1, an 800-pixel width becomes
// 12000 twips.
PlacementFacts WindowCommands::CurrentPlacement() const {
  const QWidget* w = ctx_.window();
  const double tpp = TwipsPerPixel();
  const auto twips = [tpp](int pixels) { return int(std::lround(pixels * tpp)); };
  const QRect frame = w->frameGeometry();
  PlacementFacts facts;
  facts.state = StateOf(w);
  facts.width = twips(frame.width());
  facts.height = twips(frame.height());
  facts.top = twips(frame.y());
  facts.left = twips(frame.x());
  facts.defaultWidth = twips(ctx_.process().defaultWidth);
  facts.defaultHeight = twips(ctx_.process().defaultHeight);
  return facts;
}

double WindowCommands::TwipsPerPixel() const {
  const double scale = ctx_.process().screenScale;
  // Example: scale 2 gives 7.5 twips per pixel; a zero or negative scale falls back to 15.
  return scale > 0 ? 15.0 / scale : 15.0;
}

// With error given, all failures come back joined by newlines and nothing is shown; otherwise each
// failure gets its own message. True when the write failed nowhere.
bool WindowCommands::StorePlacement(bool withPosition, QString* error) {
  QStringList failures;
  WriteSetting(QStringLiteral("WinSize"), FormatWinSize(CurrentPlacement(), withPosition), &failures);
  if (error)
    *error = failures.join(u'\n');
  else
    for (const QString& f : failures) messages::ShowMessage(ctx_.messages(), f, platform::MsgIcon::Error);
  return failures.isEmpty();
}

bool WindowCommands::OtherProcessRunning() {
  if (!registry_) return false;
  const auto listed = ProgramWindows(registry_->Enumerate(), registry_->own().pid);
  // More than one listed record means another program window besides this one is registered.
  return listed.size() > 1;
}

void WindowCommands::RestorePlacement() {
  QWidget* w = ctx_.window();
  const settings::SettingsFiles& files = process().settings;
  // IsWinSame is read afresh from the settings and becomes both the current and the last-read
  // value.
  isWinSame_ = isWinSameRead_ = settings::ReadSetupFlag(files, QStringLiteral("IsWinSame"));
  if (QAction* item = ctx_.menuItem(QStringLiteral("mnu_WinApp_Eqv"))) item->setChecked(isWinSame_);

  const double tpp = TwipsPerPixel();
  const auto twips = [tpp](int pixels) { return int(std::lround(pixels * tpp)); };
  const auto pixels = [tpp](int twipsValue) { return int(std::lround(twipsValue / tpp)); };
  QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  // Without any screen a 1024x768 screen is assumed.
  const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
  const QRect frame = w->frameGeometry();

  RestoreFacts facts;
  facts.winSize = settings::ReadSetupRaw(files, QStringLiteral("WinSize"));
  facts.isWinSame = isWinSame_;
  facts.otherProcessRunning = OtherProcessRunning();
  facts.left = twips(frame.x());
  facts.top = twips(frame.y());
  facts.screenWidth = twips(screenSize.width());
  facts.screenHeight = twips(screenSize.height());
  facts.defaultWidth = twips(process().defaultWidth);
  facts.defaultHeight = twips(process().defaultHeight);
  facts.bottomMargin = twips(process().bottomMargin);
  const RestoredPlacement placed = windows::RestorePlacement(facts);
  // Stored before the resize below, so it writes the geometry the window has now.
  if (placed.storeAtOnce) StorePlacement(true);
  if (placed.maximize) {
    w->setWindowState(Qt::WindowMaximized);
    // A maximised window needs no pending size at Show.
    frameSizeAtShow_.reset();
    return;
  }
  w->setWindowState(Qt::WindowNoState);
  // Sizes are the frame's; Qt sizes the inside. Before the window is first shown its frame
  // is not known: the size is set again once it is.
  const QSize wanted(pixels(placed.width), pixels(placed.height));
  const QSize extra = frame.size() - w->size();
  w->resize(std::max(1, wanted.width() - extra.width()), std::max(1, wanted.height() - extra.height()));
  if (!w->testAttribute(Qt::WA_WState_Created)) frameSizeAtShow_ = wanted;
  // The position is moved only when the stored top or left was accepted by RestorePlacement.
  if (placed.positionTaken) w->move(pixels(placed.left), pixels(placed.top));
}

bool WindowCommands::FindProgramWindows() {
  if (registry_) {
    windows_ = ProgramWindows(registry_->Enumerate(), registry_->own().pid);
    // If the own pid is not listed, index 0 is taken as this window.
    ownIndex_ = std::max(0, IndexOfPid(windows_, registry_->own().pid));
  } else {
    // Alone: the list has this window only.
    platform::WindowRecord self;
    self.pid = QCoreApplication::applicationPid();
    self.title = ShownTitle(ctx_.window());
    windows_ = {self};
    ownIndex_ = 0;
  }
  SyncListMenu();
  return !windows_.empty();
}

// n windows need n-1 items after the first: surplus items are deleted from the end, missing ones
// appended, then every item's caption and check mark is refreshed. Example: going from 4 windows
// to 2 shrinks listItems_ from 3 to 1.
void WindowCommands::SyncListMenu() {
  QAction* first = ctx_.menuItem(kListItem.arg(0));
  QMenu* menu = ctx_.menu(QStringLiteral("mnu_ListWin"));
  if (!first || !menu) return;
  const int n = int(windows_.size());
  while (listItems_.size() > std::max(0, n - 1)) delete listItems_.takeLast();
  while (listItems_.size() < n - 1) {
    const int i = int(listItems_.size()) + 1;
    auto* item = new QAction(menu);
    item->setObjectName(kListItem.arg(i));
    item->setCheckable(true);
    menu->addAction(item);
    // The index is fixed at creation, so item i activates whatever window is at position i when
    // triggered.
    connect(item, &QAction::triggered, this, [this, i] { ActivateWindow(i); });
    listItems_.append(item);
  }
  for (int i = 0; i < n; ++i) {
    QAction* item = i == 0 ? first : listItems_[i - 1];
    item->setCheckable(true);
    item->setText(host::MenuText(ListCaption(windows_[size_t(i)].title)));
    item->setChecked(i == ownIndex_);
  }
  // With an empty list the first item is blanked and unchecked.
  if (n == 0) {
    first->setText(QString());
    first->setChecked(false);
  }
}

void WindowCommands::OnRequest(WindowRequest request) {
  QWidget* w = ctx_.window();
  // A window in the middle of a question of its own is neither closed nor hidden under it.
  const bool asking = QApplication::activeModalWidget() != nullptr;
  switch (request) {
    case WindowRequest::Activate:
      ActivateSelf();
      break;
    case WindowRequest::Minimize:
      if (!asking) w->showMinimized();
      break;
    case WindowRequest::Close:
      if (asking) break;
      // A window still starting or reading its file would refuse to close: it closes
      // once it is ready.
      if (!process().startupDone || process().loading || !process().documentReady || process().busyWithSearch) {
        // Retried without limit while not ready; a retry that finds a modal dialog open drops the
        // request.
        QTimer::singleShot(kRetryCloseMs, this, [this] { OnRequest(WindowRequest::Close); });
        break;
      }
      w->close();
      break;
    // Ping needs no action here.
    case WindowRequest::Ping:
      break;
  }
}

void WindowCommands::ActivateSelf() {
  QWidget* w = ctx_.window();
  // Clears only the minimised flag and adds active, so a maximised window comes back maximised.
  if (w->isMinimized()) w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  w->show();
  w->raise();
  w->activateWindow();
  if (registry_) {
    // Asked for by the user: it counts as activated even where the window manager keeps
    // the focus elsewhere.
    platform::WindowRecord record = registry_->own();
    record.activated = NowMs();
    registry_->Update(record);
  }
}

void WindowCommands::ActivateWindow(int index) {
  // Out-of-range indexes are ignored; this window, or no registry, means activating here.
  if (index < 0 || index >= int(windows_.size())) return;
  const platform::WindowRecord target = windows_[size_t(index)];
  if (index == ownIndex_ || !registry_ || target.pid == registry_->own().pid) {
    ActivateSelf();
    return;
  }
  // Waits up to kAnswerMs for the target; when it answers, X11 activation is requested for its
  // native id as well; a silent window is reported and other results pass without a message.
  const std::vector<SendResult> results = registry_->Send({target.pid}, WindowRequest::Activate, kAnswerMs);
  if (results[0] == SendResult::Answered) {
    platform::RequestX11Activation(target.windowId);
  } else if (results[0] == SendResult::NoAnswer) {
    ReportNoAnswer({target.pid}, results);
  }
}

void WindowCommands::MinimizeAll() {
  FindProgramWindows();
  if (registry_) {
    std::vector<qint64> others;
    for (const auto& r : windows_)
      if (r.pid != registry_->own().pid) others.push_back(r.pid);
    const auto results = registry_->Send(others, WindowRequest::Minimize, kAnswerMs);
    ReportNoAnswer(others, results);
  }
  // This window is minimised last, and also when it is alone.
  ctx_.window()->showMinimized();
}

void WindowCommands::CloseOtherWindows() {
  FindProgramWindows();
  if (!registry_) return;
  std::vector<qint64> others;
  for (const auto& r : windows_)
    if (r.pid != registry_->own().pid) others.push_back(r.pid);
  // Nothing is sent or reported when this window is the only one.
  if (others.empty()) return;
  // Each window asks its own save question; the requests are answered before that.
  const auto results = registry_->Send(others, WindowRequest::Close, kAnswerMs);
  ReportNoAnswer(others, results);
}

void WindowCommands::CloseAllWindows() {
  CloseOtherWindows();
  QWidget* window = ctx_.window();
  // The timer belongs to the window, so it does not fire once the window is gone.
  QTimer::singleShot(kCloseAllDelayMs, window, [window] { window->close(); });
}

void WindowCommands::ReportNoAnswer(const std::vector<qint64>& pids, const std::vector<SendResult>& results) {
  QStringList silent;
  // Pids and results are paired by position; a silent pid missing from the list is shown by its
  // number.
  for (size_t i = 0; i < pids.size() && i < results.size(); ++i) {
    if (results[i] != SendResult::NoAnswer) continue;
    const int index = IndexOfPid(windows_, pids[i]);
    silent << (index >= 0 ? ListCaption(windows_[size_t(index)].title) : QString::number(pids[i]));
  }
  if (silent.isEmpty()) return;
  messages::ShowMessage(ctx_.messages(),
                        QStringLiteral("Не отвечает окно программы:\n%1").arg(silent.join(u'\n')),
                        platform::MsgIcon::Warning);
}

void WindowCommands::ShowWindowList() {
  FindProgramWindows();
  QMenu* list = ctx_.menu(QStringLiteral("mnu_ListWin"));
  if (!list) return;
  QToolButton* button = ctx_.status().windowButton();
  if (button && button->isVisible()) {
    // Shifted up by the menu's height so the pop-up opens above the button.
    list->popup(button->mapToGlobal(QPoint(0, -list->sizeHint().height())));
    return;
  }
  // With no visible button the list opens at the caret's lower left corner.
  list->popup(TextCmd().CaretScreenRect().bottomLeft());
}

void WindowCommands::NextWindow() {
  // The first press rebuilds the list, starts from this window and catches key releases
  // application-wide. Example: 3 windows with this one at 0: the first press targets 1 and shows
  // "[2:3]".
  if (!cycling_) {
    cycling_ = true;
    FindProgramWindows();
    target_ = ownIndex_;
    qApp->installEventFilter(this);
  }
  const int n = int(windows_.size());
  if (n == 0) return;
  target_ = NextTarget(target_, n);
  ctx_.status().SetLCaption(CycleText(target_, n, ListCaption(windows_[size_t(target_)].title)),
                            target_ == ownIndex_ ? host::StatusStrip::kIconThisWindow
                                                 : host::StatusStrip::kIconOtherWindow);
}

void WindowCommands::EndCycle() {
  // State is cleared before activating; a target equal to this window just activates it.
  cycling_ = false;
  qApp->removeEventFilter(this);
  ctx_.status().SetLCaption(QString());
  ActivateWindow(target_);
}

bool WindowCommands::StartProgram(const QStringList& arguments, const QString& folder, QString* error) {
  // Starts this program's own executable with the arguments in the given working folder; success
  // and the error text come from the starter.
  return process().programStarter->start({platform::OwnExecutable(), arguments, folder}, error);
}

void WindowCommands::OpenInNewWindow(const QString& path, bool edit) {
  constexpr auto held = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
  // Not for ever: a key the system still reports as held (focus lost while it was down)
  // must not hang the window.
  QElapsedTimer waited;
  waited.start();
  // Polls every 10 ms, processing events, until Shift, Ctrl and Alt are all released or 3 seconds
  // have passed.
  while ((QGuiApplication::queryKeyboardModifiers() & held) && waited.elapsed() < 3000) {
    QCoreApplication::processEvents();
    QThread::msleep(10);
  }
  // The path is one argument, whatever blanks or quotes it holds.
  StartProgram({edit ? QStringLiteral("/edit") : QStringLiteral("/list"), path});
}

}  // namespace tvx::windows
