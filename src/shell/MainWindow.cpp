/*
 * Hosts the program's main window: a stacked area with a rich text editor and a place for a web
 * view, a menu bar, toolbars, a status strip and a list of feature modules. All modules get one
 * Context, which hands them the window's shared state (process, setup, document) and the other
 * modules as services, and which dispatches named commands. Start-up is deferred until the window
 * is first shown or activated: FirstActivation runs RunStartup, which reads the settings, picks
 * the document from the command line and lets every module read its settings. Closing goes through
 * CloseSequence (ask to save, write settings, tear down toolbars). Switching a settings group runs
 * that sequence in restarting mode and then RunStartup again.
 */
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>

#include "appearance/AppearanceCommands.h"
#include "document/DocumentCommands.h"
#include "document/EditCommands.h"
#include "document/HSRichEdit.h"
#include "document/KeyCommands.h"
#include "document/TextFileCommands.h"
#include "encodings/EncodingCommands.h"
#include "encodings/RecodeCommands.h"
#include "filelists/FileListCommands.h"
#include "filelists/HistoryCommands.h"
#include "integration/OpenInCommands.h"
#include "host/StatusStrip.h"
#include "host/WindowContext.h"
#include "messages/Catalogs.h"
#include "platform/PathNames.h"
#include "search/SearchBar.h"
#include "search/MultiReplaceCommands.h"
#include "search/SearchCommands.h"
#include "settings/IniValues.h"
#include "settings/Settings.h"
#include "settings/SettingsGroups.h"
#include "shell/PhysicalShortcuts.h"
#include "shell/SettingsGroupMenu.h"
#include "shell/Toolbars.h"
#include "textops/ConvertCommands.h"
#include "textops/SpellCommands.h"
#include "textops/ClipboardCommands.h"
#include "textops/LineCommands.h"
#include "textops/PositionCommands.h"
#include "textops/SubstitutionCommands.h"
#include "filelists/FavoritesCommands.h"
#include "filelists/ReportCommands.h"
#include "webview/PreviewCommands.h"
#include "webview/TextLinkCommands.h"
#include "webview/WebViewCommands.h"
#include "webview/WebPrint.h"
#include "printing/PrintCommands.h"
#include "windows/WindowCommands.h"
#include "preferences/PreferencesCommands.h"

namespace tvx::shell {

using document::DocKind;
using messages::CatalogEntry;
using messages::CatalogText;

// What the modules see of the window.
class MainWindow::Context : public host::WindowContext {
 public:
  // The window owns this context through context_, so the reference never outlives the window.
  explicit Context(MainWindow& w) : w_(w) {}
  host::ProcessState& process() override { return w_.process_; }
  settings::SetupState& setup() override { return w_.setup_; }
  document::DocumentState& doc() override { return w_.doc_; }
  host::FileDialogValues& fileDialogs() override { return w_.fileDialogs_; }
  // TextCmd_ is created in BuildLayout, before the context is handed to any module.
  document::HSRichEdit& TextCmd() override { return *w_.TextCmd_; }
  host::StatusStrip& status() override { return *w_.status_; }
  const messages::MessageHost& messages() const override { return w_.messages_; }
  QWidget* window() override { return &w_; }
  QAction* menuItem(const QString& name) const override { return w_.menuItem(name); }
  QMenu* menu(const QString& name) const override { return w_.menu(name); }
  DocKind docKind() const override { return w_.kind_; }
  void ApplyDocKind(DocKind kind) override { w_.ApplyDocKind(kind); }
  // The toolbar lookup returns null when the current arrangement has no band at that index.
  bool HasToolbar(int index) const override { return w_.toolbars_->toolbar(index) != nullptr; }
  void ToolbarShown(int index, bool visible) override { w_.toolbars_->BandShown(index, visible); }
  // Returned by reference so modules can change it; SetFocusCur treats 0 as the editor and any
  // other value as the search field.
  int& iFocusCur() override { return w_.iFocusCur_; }
  void SetFocusCur() override { w_.SetFocusCur(); }
  void SetFocusCurAll() override { w_.SetFocusCurAll(); }
  void SwitchSettingsForDocument(const QString& extension) override { w_.SwitchSettingsForDocument(extension); }
  // The call reaches every module in modules_ order, so KeyCommands hears it last.
  void EditModeChanged(bool edit) override {
    for (host::FeatureModule* m : w_.modules_) m->EditModeChanged(edit);
  }
  // Each service below is one of the modules built in the window's constructor; keyboard layouts
  // are served by converts_ and execution by openIn_.
  host::DocumentService& documents() override { return *w_.documents_; }
  host::EncodingService& encodings() override { return *w_.encodings_; }
  host::SearchService& search() override { return *w_.search_; }
  host::KeyboardLayoutService& keyboardLayouts() override { return *w_.converts_; }
  host::SubstitutionListService& substitutions() override { return *w_.substitutions_; }
  // QHash::insert replaces an earlier handler of the same name, so the last registration wins.
  void RegisterCommand(const QString& name, std::function<bool()> run) override { commands_.insert(name, std::move(run)); }
  // A registered handler is tried first and its result returned. Otherwise the menu item of that
  // name is used: an unknown name gives false, and a disabled item gives true without being
  // triggered.
  bool RunCommand(const QString& name) override {
    if (const auto it = commands_.constFind(name); it != commands_.constEnd()) return (*it)();
    QAction* item = w_.menuItem(name);
    if (!item) return false;
    if (item->isEnabled()) item->trigger();
    return true;
  }
  host::PositionService& positions() override { return *w_.positions_; }
  host::ProgramWindowService& programWindows() override { return *w_.windows_; }
  host::HistoryService& history() override { return *w_.history_; }
  host::FileListService& fileLists() override { return *w_.fileLists_; }
  host::PreviewService& previews() override { return *w_.previews_; }
  host::ExecutionService& execution() override { return *w_.openIn_; }
  host::AppearanceService& appearance() override { return *w_.appearance_; }
  host::WebViewService& webView() override { return *w_.web_; }

 private:
  MainWindow& w_;
  // Handlers by command name, filled by RegisterCommand and searched before the menu items.
  QHash<QString, std::function<bool()>> commands_;
};

// The order matters: the editor and the menus exist before the status strip and toolbars, and
// these exist before the modules that look items up by name and use the strip.
MainWindow::MainWindow(host::ProcessState& process, platform::Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), process_(process), context_(std::make_unique<Context>(*this)) {
  setObjectName(QStringLiteral("MainWindow"));
  messages_.dialogs = &dialogs;
  // Message boxes give the focus back through SetFocusCurAll.
  messages_.focusBack = [this] { SetFocusCurAll(); };
  BuildLayout();
  BuildMenus();

  status_ = new host::StatusStrip(this, *context_);
  toolbars_ = new Toolbars(this, *context_, *status_);
  // Each feature registers the menu items it carries out.
  documents_ = new document::DocumentCommands(*context_);
  textFiles_ = new document::TextFileCommands(*context_);
  edits_ = new document::EditCommands(*context_);
  encodings_ = new encodings::EncodingCommands(*context_);
  recodes_ = new encodings::RecodeCommands(*context_);
  search_ = new search::SearchCommands(*context_);
  lines_ = new textops::LineCommands(*context_);
  converts_ = new textops::ConvertCommands(*context_);
  substitutions_ = new textops::SubstitutionCommands(*context_);
  positions_ = new textops::PositionCommands(*context_);
  windows_ = new windows::WindowCommands(*context_);
  history_ = new filelists::HistoryCommands(*context_);
  fileLists_ = new filelists::FileListCommands(*context_);
  // After the file list: they hook into it.
  favorites_ = new filelists::FavoritesCommands(*context_);
  previews_ = new webview::PreviewCommands(*context_);
  openIn_ = new integration::OpenInCommands(*context_);
  appearance_ = new appearance::AppearanceCommands(*context_);
  // A braced list is evaluated left to right, so the modules created inline (clipboard_, web_ and
  // the unnamed ones) are built in list order. modules_ keeps this order, and ReadSettings,
  // WriteSettings, WindowReady and WindowClosing all walk it.
  for (host::FeatureModule* m : std::initializer_list<host::FeatureModule*>{
           documents_, textFiles_, edits_, encodings_, recodes_, search_, lines_, converts_, substitutions_,
           new search::MultiReplaceCommands(*context_), clipboard_ = new textops::ClipboardCommands(*context_),
           positions_, windows_, history_, fileLists_, favorites_,
           new filelists::ReportCommands(*context_), web_ = new webview::WebViewCommands(*context_), previews_, openIn_,
           new webview::TextLinkCommands(*context_),
           new preferences::PreferencesCommands(*context_), appearance_,
           new textops::SpellCommands(*context_),
           new printing::PrintCommands(*context_, [this](QPrinter& p) { return webview::PrintShownPage(this, p); }),
           // Last: the features' own keys go first.
           new document::KeyCommands(*context_)}) {
    // Parented to the window, but the destructor deletes them itself before the window's other
    // children go.
    m->setParent(this);
    modules_.push_back(m);
  }
  // The search band gets the module's bar widget, a callback that fills its fields once, and a
  // callback that shows or hides it.
  toolbars_->SetModuleBand(host::kSearchBar, {search_->searchBar(), [this] { search_->FillSearchFieldsOnce(); },
                                              [this](bool show) { search_->ShowSearchBar(show); }});
  toolbars_->ConnectMenu();
  // A chosen group menu item arrives here as its index in the menu, which SwitchSettingsGroup maps
  // to a group.
  groupMenu_ = new SettingsGroupMenu(this, menus_, [this](int item) { SwitchSettingsGroup(item); });
  new PhysicalShortcuts(this);
  // Runs inside the constructor, before the window is shown; the document itself is only chosen at
  // first activation.
  LoadSequence();
}

// Deleting a QObject removes it from its parent's child list, so the later deletion of the
// window's children does not delete these modules again.
MainWindow::~MainWindow() {
  // The modules go before the window's children they use.
  for (host::FeatureModule* m : modules_) delete m;
  modules_.clear();
}

host::WindowContext& MainWindow::context() { return *context_; }

// Named actions of the menu bar are searched first, then any QAction descendant with that object
// name.
QAction* MainWindow::menuItem(const QString& name) const {
  if (QAction* a = menus_.action(name)) return a;
  return findChild<QAction*>(name);  // items made at run time
}

QMenu* MainWindow::menu(const QString& name) const { return findChild<QMenu*>(name); }

// The text page is index 0 and the web place index 1 of the stack; ApplyDocKind switches between
// them.
void MainWindow::BuildLayout() {
  views_ = new QStackedWidget(this);
  views_->setObjectName(QStringLiteral("views"));
  TextCmd_ = new document::HSRichEdit(views_);
  TextCmd_->setObjectName(QStringLiteral("TextCmd"));
  textPage_ = TextCmd_;
  webPage_ = new QWidget(views_);  // the web view takes this place
  webPage_->setObjectName(QStringLiteral("webPlace"));
  views_->addWidget(textPage_);
  views_->addWidget(webPage_);
  setCentralWidget(views_);
  setContextMenuPolicy(Qt::DefaultContextMenu);
}

void MainWindow::BuildMenus() {
  menus_ = BuildMenuBar(menuBar());
  // Quit hides the window first, then asks it to close; closeEvent decides through CloseSequence
  // whether the close is accepted.
  if (QAction* quit = menus_.action(QStringLiteral("mnu_Quit")))
    connect(quit, &QAction::triggered, this, [this] {
      hide();
      // A hidden window's close does not end the application by itself; a cancelled
      // exit (the user kept the document) brings the window back.
      if (close())
        QCoreApplication::quit();
      else
        show();
    });
}

void MainWindow::LoadSequence() {
  // The settings file name is fixed by main(); choose the current file among the groups.
  settings::ChooseSettingsFile(process_.settings, process_.commandLine);
  process_.restarting = false;
  // Without a primary screen, the colour depth and screen metrics keep their earlier values.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    process_.colourDepth = screen->depth();
    host::ApplyScreenMetrics(process_, screen->logicalDotsPerInchX());
  }
  windows_->RestorePlacement();
  process_.threadLocale = platform::DetectThreadLocale();
  const char* const topMenus[] = {"mnu_File", "mnu_Work", "mnu_view", "mnu_Window"};
  // Catalog section 1 gives the titles: entry 17 for mnu_File up to entry 20 for mnu_Window.
  for (int i = 0; i < 4; ++i)
    if (QMenu* m = menus_.menu(QString::fromLatin1(topMenus[i]))) m->setTitle(CatalogEntry(1, 17 + i));
}

// Both showEvent (through a zero timer) and activation can call this; whichever comes first runs
// the start-up, and activationSeen_ stops the second call.
void MainWindow::FirstActivation() {
  if (process_.startupDone || activationSeen_) return;
  activationSeen_ = true;
  // Pending events, such as the window's first paint, are handled before the long start-up begins.
  QCoreApplication::processEvents();
  TextCmd_->SetMaxLength(-1);
  RunStartup();
}

// Used for the first start and again after a settings reload, when restarting is set and firstRun
// is false.
void MainWindow::RunStartup() {
  const bool firstRun = !process_.restarting;
  const settings::SettingsFiles& files = process_.settings;
  // Painting stays off for the whole start-up and is turned on again at its end.
  setUpdatesEnabled(false);

  if (firstRun) TextCmd_->SetReadOnly(true);
  settings::ReadDisplaySetup(files, setup_);

  // Decide the document from the command line.
  bool pathTaken = false;
  QString path;
  // On a reload the command line is not read again.
  if (process_.restarting) {
    // The current document stays; only its mode is applied again.
  } else {
    const platform::CommandLine& cl = process_.commandLine;
    switch (cl.kind) {
      case platform::CommandKind::Empty:
        break;
      case platform::CommandKind::Path: {
        pathTaken = true;
        path = cl.path;
        // The extension decides the mode: for an extension found in ieList the edit mode is
        // isLoadWeb, otherwise isLoadEdit.
        const bool web = settings::ListContains(setup_.ieList, platform::extensionOf(path));
        documents_->SetEditMode(web ? setup_.isLoadWeb : setup_.isLoadEdit);
        break;
      }
      case platform::CommandKind::Edit:
      case platform::CommandKind::List:
        pathTaken = true;
        path = cl.path;
        // Edit opens the path in edit mode and List opens it with edit mode off.
        documents_->SetEditMode(cl.kind == platform::CommandKind::Edit);
        break;
      case platform::CommandKind::Report:
        // Report mode takes no path; later a new document is made with the extension "txt".
        reportMode_ = true;
        break;
      case platform::CommandKind::WrongSwitch:
        messages::ShowMessage(messages_, CatalogEntry(4, 4), platform::MsgIcon::Error);
        pathTaken = true;  // the program goes on as for a taken, empty path
        break;
    }
  }

  // MaxLineAudit is read only on the first run; the values below are read again on every reload.
  if (firstRun) setup_.maxLineAudit = settings::ReadSetupNumber(files, QStringLiteral("MaxLineAudit"));
  setup_.openLastPos = setup_.openLastPosRead = settings::ReadSetupNumber(files, QStringLiteral("OpenLastPos"));
  setup_.loadTextAll = settings::ReadSetupFlag(files, QStringLiteral("LoadTextAll"));
  setup_.scanCode = settings::ReadSetupFlag(files, QStringLiteral("ScanCode"));
  encodings_->LoadEncodingSettings();
  setup_.scanDOSt = settings::ReadSetupFlag(files, QStringLiteral("ScanDOSt"));
  setup_.isQuickFiles = settings::ReadSetupFlag(files, QStringLiteral("IsQuickFiles"));

  // Only the first run picks the document; a reload keeps the one already open.
  if (firstRun) {
    TextCmd_->SetText(QString());
    TextCmd_->SetTextOnly(false);
    TextCmd_->SetUNDOLIMIT(100000);
    // After a wrong switch the path is empty: a new document, without a second message.
    if (pathTaken && !path.isEmpty()) {
      documents_->OpenStartupDocument(path);
    } else {
      if (reportMode_) {
        setup_.lastExtRead = QStringLiteral("txt");
      } else {
        setup_.lastKeysRead = true;
        setup_.lastExtRead = settings::ReadSetupRaw(files, QStringLiteral("LastExt"));
        setup_.lastDirRead = settings::ReadSetupRaw(files, QStringLiteral("LastDir"));
        // The working directory changes only when a last directory was stored.
        if (!setup_.lastDirRead.isEmpty()) QDir::setCurrent(setup_.lastDirRead);
      }
      documents_->NewDocument();
    }
  }

  setup_.listCase = settings::ReadSetupNumber(files, QStringLiteral("ListCase"));
  setup_.listSort = settings::ReadSetupNumber(files, QStringLiteral("ListSort"));
  setup_.isAlwaysSave = settings::ReadSetupFlag(files, QStringLiteral("IsAlwaysSave"));
  setup_.isSaveBak = settings::ReadSetupFlag(files, QStringLiteral("IsSaveBak"));
  setup_.isWinStClose = settings::ReadSetupFlag(files, QStringLiteral("IsWinStClose"));

  // Modules read their settings in modules_ order, after the setup values above are in place.
  for (host::FeatureModule* m : modules_) m->ReadSettings();
  // The toolbar arrangement of the (possibly new) settings file, for this document.
  if (kindApplied_) toolbars_->TearDown();
  kindApplied_ = false;
  ApplyDocKind(document::ShownKind(doc_));

  TextCmd_->setFocusPolicy(Qt::ClickFocus);  // out of the window's tab order

  // The group menu is built once; later switches only mark the current group.
  if (firstRun) groupMenu_->Build(process_.settings);
  // Loading or creating the document must not count as an unsaved change.
  TextCmd_->SetModified(false);
  for (host::FeatureModule* m : modules_) m->WindowReady();

  setUpdatesEnabled(true);
  // From here on, FirstActivation and showEvent do nothing.
  process_.startupDone = true;
}

// Every kind other than Text counts as web. Page to Picture only stores the kind; Text to Page (or
// the first call) rebuilds the toolbars and switches the stacked view.
void MainWindow::ApplyDocKind(DocKind kind) {
  const bool web = kind != DocKind::Text;
  if (kindApplied_ && web == (kind_ != DocKind::Text)) {
    kind_ = kind;  // page <-> picture: nothing is rebuilt
  } else {
    ApplyWebMenuState(web);
    setUpdatesEnabled(false);
    if (kindApplied_) toolbars_->TearDown();
    kind_ = kind;
    toolbars_->Build(kind_);
    views_->setCurrentWidget(web ? webPage_ : textPage_);
    setUpdatesEnabled(true);
    kindApplied_ = true;
  }
  // The picture size items are shown only while the document is a picture.
  const bool picture = kind_ == DocKind::Picture;
  if (QAction* pictures = menuItem(QStringLiteral("mnu_SetupIEPicters"))) pictures->setVisible(picture);
  for (const char* name : {"tba_mnu_SetupIEPictersWidth", "tba_mnu_SetupIEPictersHeight"})
    if (QAction* a = findChild<QAction*>(QString::fromLatin1(name))) a->setVisible(picture);
  toolbars_->RefreshToolbarMenu();
}

// Print preview is on only for web documents; the other listed items are on only for text.
void MainWindow::ApplyWebMenuState(bool web) {
  const auto enable = [this](const char* name, bool on) {
    if (QAction* a = menuItem(QString::fromLatin1(name))) a->setEnabled(on);
  };
  enable("mnu_printPreview", web);
  enable("mnu_printSetup", !web);
  enable("mnu_Work", !web);
  enable("mnu_WrapText", !web);
  enable("mnu_Code", !web);
  enable("mnu_Fnt", !web);
  enable("mnu_ToolBarSetup", !web);
}

// Offers the four toolbar items mnu_Tlbs(0) to mnu_Tlbs(3); missing ones are skipped.
QMenu* MainWindow::createPopupMenu() {
  // The caller deletes the menu it gets; the items stay with the "Вид" menu.
  auto* popup = new QMenu(this);
  for (int i = 0; i < 4; ++i)
    if (QAction* item = menuItem(QStringLiteral("mnu_Tlbs(%1)").arg(i))) popup->addAction(item);
  return popup;
}

void MainWindow::SetFocusCur() {
  if (iFocusCur_ == 0)
    TextCmd_->SetFocus();
  else
    search_->FocusField();
}

// Only a text document with a visible search bar and the editor as current pane is handled.
void MainWindow::SetFocusCurAll() {
  // A page shown by the web view will take the focus itself; nothing to do here yet.
  if (kind_ != DocKind::Text) return;
  // A box closed while the editor was the current pane: back to the editor, also when
  // the focus has landed in the search bar meanwhile.
  if (context_->search().BarVisible() && iFocusCur_ == 0) {
    SetFocusCur();
    // Pending focus events are handled first; then iFocusCur_ is set back to 0 so the editor stays
    // the current pane.
    QCoreApplication::processEvents();
    iFocusCur_ = 0;
  }
}

// Duplicates are dropped and order kept: failures a, b, a give two messages, a then b.
void MainWindow::ReportWriteFailures(const QStringList& failures) {
  QStringList shown;
  for (const QString& f : failures) {
    if (shown.contains(f)) continue;  // one message per file and cause
    shown.append(f);
    messages::ShowMessage(messages_, f, platform::MsgIcon::Error);
  }
}

// Returns true when the window must stay open. Busy search, loading or a document that is not
// ready keep it open without writing anything.
bool MainWindow::CloseSequence() {
  bool cancelled = false;
  if (process_.busyWithSearch || process_.loading || !process_.documentReady) return true;
  if (!process_.restarting) {
    const int answer = documents_->AskSaveChanges();
    // Answer 0 keeps the window; answer 1 saves first; any other answer goes on without saving.
    if (answer == 0) return true;
    // A failed or cancelled save keeps the window; the session settings are still written.
    if (answer == 1 && !documents_->SaveCommand()) cancelled = true;
  }

  QStringList failures;
  // Each module appends its write failures to this one list, so all of them are reported together.
  for (host::FeatureModule* m : modules_) m->WriteSettings(&failures);
  // The toolbar arrangement is stored only while the window is visible.
  if (isVisible()) toolbars_->StoreToolbarArrangement();
  // A window that stays open (its save failed) keeps its toolbars.
  if (!cancelled) toolbars_->TearDown();
  // A reload reports failures and stops here: the last group is not written.
  if (process_.restarting) {
    ReportWriteFailures(failures);
    return cancelled;
  }

  // The last group is written only when groups exist; a failure message joins the catalog text for
  // the main path, a line break and the error.
  if (!process_.settings.groups.isEmpty()) {
    QString error;
    if (!settings::WriteLastGroup(process_.settings, &error))
      failures.append(CatalogText(14, 10, {process_.settings.mainPath()}) + QStringLiteral("\r\n") + error);
  }
  ReportWriteFailures(failures);
  return cancelled;
}

// With saveFirst, the close sequence runs in restarting mode and start-up is left to a second call
// with saveFirst false; callers pair the two calls.
void MainWindow::ReloadSettings(bool saveFirst) {
  if (saveFirst) {
    process_.restarting = true;
    CloseSequence();
    return;
  }
  RunStartup();
}

void MainWindow::SwitchSettingsGroup(int itemIndex) {
  const auto& items = groupMenu_->items();
  // An index outside the menu's items is ignored.
  if (itemIndex < 0 || itemIndex >= int(items.size())) return;
  // A copy of the item is taken before the reload runs.
  const settings::GroupMenuItem item = items[size_t(itemIndex)];
  ReloadSettings(true);
  // The item knows its group: items of groups without a text or file are left out,
  // so the item index is not the group number.
  process_.settings.currentGroup = item.groupNumber;
  // The new group and file are set between the close sequence and the start-up, so the start-up
  // reads the new file.
  process_.settings.currentPath = platform::ResolveSettingsFile(process_.settings.paths, item.file);
  groupMenu_->ShowCurrent(process_.settings.currentGroup);
  ReloadSettings(false);
  // Restarting is cleared only after RunStartup, which depends on it to keep the current document.
  process_.restarting = false;
}

void MainWindow::SwitchSettingsForDocument(const QString& extension) {
  // Without a matching group for the extension, the settings stay as they are.
  const auto choice = settings::ChooseSettingsFileForOpen(process_.settings, extension);
  if (!choice) return;
  ReloadSettings(true);
  process_.settings.currentGroup = choice->groupNumber;
  process_.settings.currentPath = choice->path;
  groupMenu_->ShowCurrent(process_.settings.currentGroup);
  ReloadSettings(false);
}

// The zero timer runs FirstActivation after the show event has been processed.
void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Without a window manager a window may never be activated: the start-up must
  // not depend on it.
  if (!process_.startupDone) QTimer::singleShot(0, this, &MainWindow::FirstActivation);
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The full screen item is kept checked while the window is maximized.
  if (event->type() == QEvent::WindowStateChange)
    if (QAction* full = menuItem(QStringLiteral("mnu_FullScreen"))) {
      full->setCheckable(true);
      full->setChecked(isMaximized());
    }
  // Activation is the other way into the start-up; FirstActivation ignores a repeat.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FirstActivation();
}

// A close accepted once sets closing_, so a later close is accepted at once and WindowClosing
// reaches each module only once.
void MainWindow::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->accept();
    return;
  }
  if (CloseSequence()) {
    event->ignore();
    return;
  }
  closing_ = true;
  for (host::FeatureModule* m : modules_) m->WindowClosing();
  event->accept();
}

}  // namespace tvx::shell
