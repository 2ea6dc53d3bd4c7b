#include "webview/WebViewCommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMimeData>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "host/StatusStrip.h"
#include "host/WebViewKeys.h"
#include "messages/Catalogs.h"
#include "messages/MessageBox.h"
#include "platform/BusyCursor.h"
#include "platform/Icons.h"
#include "webview/DesktopHandlers.h"
#include "webview/WebPage.h"

namespace tvx::webview {

using document::DocKind;

namespace {

bool FileExists(const QString& path) { return QFileInfo(path).isFile(); }

// The local files a drag carries; empty when it carries anything else.
QStringList DroppedFiles(const QMimeData* data) {
  QStringList paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) return {};
    paths.append(url.toLocalFile());
  }
  return paths;
}

}  // namespace

WebViewCommands::WebViewCommands(host::WindowContext& context) : host::FeatureModule(context) {
  setObjectName(QStringLiteral("WebViewCommands"));
  systemHandlers_ = std::make_unique<SystemDesktopHandlers>(
      [this] {
        Prepare();
        return profile_;
      },
      *process().urlOpener);
  handlers_ = systemHandlers_.get();
  OnMenu(QStringLiteral("mnu_SetupIEPictersWidth"), [this] { ToggleFit(true); });
  OnMenu(QStringLiteral("mnu_SetupIEPictersHeight"), [this] { ToggleFit(false); });
  // The text's own refresh is the document's; a page is loaded again or stopped.
  OnMenu(QStringLiteral("mnu_FontSetDef"), [this] {
    if (ctx_.docKind() != DocKind::Text) RefreshIE();
  });
  for (const bool width : {true, false})
    ctx_.RegisterCommand(width ? QStringLiteral("FitPictureWidth") : QStringLiteral("FitPictureHeight"), [this, width] {
      if (ctx_.docKind() != DocKind::Picture) return false;
      ToggleFit(width);
      return true;
    });
}

WebViewCommands::~WebViewCommands() {
  // The page must go before the profile it uses.
  delete view_;
}

void WebViewCommands::SetDesktopHandlers(DesktopHandlers* handlers) { handlers_ = handlers; }

void WebViewCommands::Prepare() {
  if (view_) return;
  profile_ = WebPage::MakeProfile(this);
  QWidget* place = ctx_.window()->findChild<QWidget*>(QStringLiteral("webPlace"));
  auto* layout = new QVBoxLayout(place);
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = new QWebEngineView(place);
  view_->setObjectName(QStringLiteral("WebView"));
  page_ = new WebPage(profile_, view_);
  page_->SetGate([this](const QUrl& url, QWebEnginePage::NavigationType type, bool mainFrame) {
    return Gate(url, type, mainFrame);
  });
  // The engine asks inside its own call: the answer (no window) is given at once, the
  // rest later.
  page_->SetNewWindowHandler([this](const QUrl& url, bool userInitiated) {
    QTimer::singleShot(0, this, [this, url, userInitiated] { NewWindowRequested(url, userInitiated); });
  });
  view_->setPage(page_);
  layout->addWidget(view_);
  // Files dropped on the page are documents to open, never pages to show.
  view_->installEventFilter(this);

  keys_ = new host::WebViewKeyFilter(ctx_,
                                     {.fileManagerOn = [this] { return setup().isQuickFiles; },
                                      .pictureShown = [this] { return ctx_.docKind() == DocKind::Picture; }},
                                     this);
  QObject::connect(page_, &QWebEnginePage::loadStarted, this, [this] {
    busy_ = true;
    LoadingShown(true);
    WatchInput();
  });
  // A load goes on after a link opened a text: the status line is the text's by then.
  QObject::connect(page_, &QWebEnginePage::loadProgress, this, [this](int progress) {
    if (progress > 0 && progress < 100 && ctx_.docKind() != DocKind::Text)
      ctx_.status().ShowProgress(progress, 100, QString());
  });
  QObject::connect(page_, &QWebEnginePage::loadFinished, this, [this](bool) {
    busy_ = false;
    ++loadsFinished_;
    LoadingShown(false);
    // The engine may have replaced the widget that takes the page's keys.
    WatchInput();
    if (ctx_.docKind() == DocKind::Text) return;
    // The progress took the status text's place: the document's state is shown again.
    ctx_.status().ClearProgress();
    ctx_.status().SetLCaption(QString());
    FocusPage();
  });
  QObject::connect(page_, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
    if (!historyStep_) return;
    historyStep_ = false;
    // Opening the document pumps events: not inside the engine's signal.
    QTimer::singleShot(0, this, [this, url] { FollowHistory(url); });
  });
  QObject::connect(page_, &QWebEnginePage::titleChanged, this, [this] { TitleChanged(); });
  QObject::connect(page_, &QWebEnginePage::linkHovered, this, [this](const QString& url) { LinkHovered(url); });
}

void WebViewCommands::FocusPage() {
  // The window's keys reach the page only through its focus; a click must not be needed.
  if (view_ && ctx_.docKind() != DocKind::Text && view_->isVisibleTo(ctx_.window())) view_->setFocus();
}

void WebViewCommands::WatchInput() {
  QWidget* input = view_->focusProxy();
  if (!input) return;
  keys_->Watch(input);
  input->installEventFilter(this);
}

bool WebViewCommands::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonRelease:
      lastUserInput_.restart();
      // The keys held at the click decide: the engine asks later, when Ctrl or Shift may
      // already be let go.
      lastInputModifiers_ = static_cast<QMouseEvent*>(event)->modifiers();
      break;
    case QEvent::KeyPress: {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space) {
        lastUserInput_.restart();
        lastInputModifiers_ = key->modifiers() & ~Qt::KeypadModifier;
      }
      // Esc stops a page that is still loading; otherwise it is the window's key.
      if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && busy_) {
        page_->triggerAction(QWebEnginePage::Stop);
        return true;
      }
      break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (!DroppedFiles(drag->mimeData()).isEmpty()) {
        drag->acceptProposedAction();
        return true;
      }
      break;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const QStringList paths = DroppedFiles(drop->mimeData());
      if (paths.isEmpty()) break;
      drop->acceptProposedAction();
      // Opening pumps events: not inside the drop.
      QTimer::singleShot(0, this, [this, paths] { ctx_.documents().DropFiles(paths); });
      return true;
    }
    default:
      break;
  }
  return host::FeatureModule::eventFilter(watched, event);
}

void WebViewCommands::WindowReady() {
  if (readyOnce_) {
    RefreshFitChecks();
    return;
  }
  readyOnce_ = true;
  RefreshFitChecks();
  if (ctx_.docKind() == DocKind::Text) return;
  // The document of the command line, recorded in the recent list already.
  Prepare();
  Load();
  ctx_.history().SetWebStep(ctx_.history().currentIndex(), history_.position());
}

void WebViewCommands::ReadSettings() {
  for (const char* name : {"mnu_SetupIEPictersWidth", "mnu_SetupIEPictersHeight"})
    if (QAction* item = ctx_.menuItem(QString::fromLatin1(name))) item->setCheckable(true);
}

void WebViewCommands::RefreshFitChecks() {
  for (const bool width : {true, false})
    if (QAction* item = ctx_.menuItem(width ? QStringLiteral("mnu_SetupIEPictersWidth")
                                            : QStringLiteral("mnu_SetupIEPictersHeight")))
      item->setChecked(width ? doc().fitWidth : doc().fitHeight);
}

void WebViewCommands::ToggleFit(bool width) {
  bool& flag = width ? doc().fitWidth : doc().fitHeight;
  flag = !flag;
  QString& list = width ? setup().ieToWidth : setup().ieToHeight;
  QStringList items = list.split(u';', Qt::SkipEmptyParts);
  items.removeIf([this](const QString& item) { return item.compare(doc().extension, Qt::CaseInsensitive) == 0; });
  if (flag) items.append(doc().extension);
  list = items.join(u';');
  QStringList failures;
  WriteSetting(width ? QStringLiteral("IEtoWidth") : QStringLiteral("IEtoHeight"), list, &failures);
  for (const QString& failure : failures) messages::ShowMessage(ctx_.messages(), failure, platform::MsgIcon::Error);
  RefreshFitChecks();
  if (!view_) return;
  // The page on show is written again and reloaded: the same place in the view's history.
  const QString shown = page_->url().isLocalFile() ? page_->url().toLocalFile() : QString();
  if (picturesOfPages_.value(shown) == doc().fullPath) {
    QString error;
    if (!pictures_.Rewrite(shown, doc().fullPath, doc().fitWidth, doc().fitHeight, &error)) {
      messages::ShowMessage(ctx_.messages(),
                            messages::CatalogText(14, 10, {shown}) + QStringLiteral("\r\n") + error,
                            platform::MsgIcon::Error);
      return;
    }
    page_->triggerAction(QWebEnginePage::ReloadAndBypassCache);
    return;
  }
  Load();
  ctx_.history().SetWebStep(ctx_.history().currentIndex(), history_.position());
}

void WebViewCommands::EditModeChanged(bool) {
  if (!process().startupDone) return;
  Navigate();
  FocusPage();
}

RecentSteps WebViewCommands::Steps() const {
  RecentSteps list;
  for (const QString& path : ctx_.history().itemPaths()) list.paths.push_back(path);
  list.steps = ctx_.history().webSteps();
  return list;
}

void WebViewCommands::Navigate() {
  RefreshFitChecks();
  if (ctx_.docKind() == DocKind::Text) return;
  Prepare();
  // Another document: the preview of the last one is over.
  if (ctx_.previews().PreviewMode() && doc().fullPath != previewOf_) ctx_.previews().SetPreviewMode(false);
  // A page whose text was changed shows the text as it stands, not the file.
  if (!doc().picture && !doc().editMode && !followingHistory_ && (doc().isNew || ctx_.documents().IsModified())) {
    ShowPreview();
    return;
  }
  if (followingHistory_) {
    // The page is on show already: loading it again would cut the history short.
    doc().pageTitle = ShownTitle();
    return;
  }
  const int target = ctx_.history().steppingTo();
  if (target >= 0) {
    NavigateToItem(target);
    return;
  }
  // The document of the current item again (a switch of the mode): its page may still be
  // on show.
  const QStringList paths = ctx_.history().itemPaths();
  const int current = ctx_.history().currentIndex();
  if (current >= 0 && current < paths.size() && paths[current] == doc().fullPath + doc().webAnchor) {
    NavigateToItem(current);
    return;
  }
  StepTo(history_.FreshNavigation(Steps(), current));
  Load();
}

void WebViewCommands::NavigateToItem(int target) {
  const WebHistory::ListStep step = history_.ListNavigation(Steps(), target);
  StepTo(step.stepTo);
  if (step.navigate || !everNavigated_) {
    Load();
    ctx_.history().SetWebStep(target, history_.position());
    return;
  }
  doc().pageTitle = ShownTitle();
}

void WebViewCommands::StepTo(int place) {
  if (place <= 0 || !page_) return;
  QWebEngineHistory* steps = page_->history();
  // A step the view cannot make is left out; the count goes on as if it had been made.
  const int index = std::min(place, steps->count()) - 1;
  if (index < 0 || index == steps->currentItemIndex()) return;
  programStep_ = true;
  const int finishedBefore = loadsFinished_;
  steps->goToItem(steps->itemAt(index));
  // The step must be over before anything else is loaded, or the two collide.
  QElapsedTimer waited;
  waited.start();
  while ((steps->currentItemIndex() != index || loadsFinished_ == finishedBefore) && waited.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  programStep_ = false;
}

void WebViewCommands::Load() {
  QUrl url;
  if (doc().picture) {
    QString error;
    const QString page = pictures_.Write(doc().fullPath, doc().fitWidth, doc().fitHeight, &error);
    if (page.isEmpty()) {
      // The write error as the settings files report it; the view stays as it was.
      messages::ShowMessage(ctx_.messages(),
                            messages::CatalogText(14, 10, {pictures_.folder()}) + QStringLiteral("\r\n") + error,
                            platform::MsgIcon::Error);
      return;
    }
    picturePage_ = page;
    picturesOfPages_.insert(page, doc().fullPath);
    url = QUrl::fromLocalFile(page);
  } else {
    url = QUrl::fromLocalFile(doc().fullPath);
    if (doc().webAnchor.size() > 1) url.setFragment(doc().webAnchor.mid(1));
  }
  LoadUrl(url);
}

void WebViewCommands::ShowPreview() {
  const bool previewShown = ctx_.previews().PreviewMode() && previewOf_ == doc().fullPath;
  const int current = ctx_.history().currentIndex();
  const std::vector<int> steps = ctx_.history().webSteps();
  const QString copy = ctx_.previews().WritePreviewCopy();
  if (copy.isEmpty()) {
    // The failure was shown; the changed text stays in sight, in the editor.
    ctx_.ApplyDocKind(DocKind::Text);
    return;
  }
  // Where the document's own page stood, for when its changes are given up.
  if (!previewShown) stepBeforePreview_ = current >= 0 && size_t(current) < steps.size() ? steps[size_t(current)] : 0;
  previewOf_ = doc().fullPath;
  StepTo(history_.FreshNavigation(Steps(), current));
  LoadUrl(QUrl::fromLocalFile(copy));
  if (current >= 0) ctx_.history().SetWebStep(current, history_.position());
}

void WebViewCommands::LoadUrl(const QUrl& url) {
  hoveredLink_.clear();
  doc().pageTitle.clear();
  // The address on show loaded again keeps its place in the view's history.
  history_.Loaded(everNavigated_ && page_->url() == url);
  programLoad_ = url;
  everNavigated_ = true;
  view_->load(url);
}

int WebViewCommands::NewItemWebStep(const QString&) { return history_.position(); }

void WebViewCommands::ItemRenamed() { history_.Renamed(Steps()); }

void WebViewCommands::DocumentSaved() {
  ctx_.history().SetWebStep(ctx_.history().currentIndex(), 0);
  if (!ctx_.previews().PreviewMode()) return;
  // Saved: the file itself is shown in place of its preview copy.
  ctx_.previews().SetPreviewMode(false);
  previewOf_.clear();
  if (ctx_.docKind() != DocKind::Text) Navigate();
}

void WebViewCommands::DocumentLeftUnsaved() {
  if (!ctx_.previews().PreviewMode() || previewOf_ != doc().fullPath) return;
  // The view shows the document's own page again, where it stood before the preview
  // (unless the view has just stepped elsewhere by itself); its copy goes.
  const int place = stepBeforePreview_;
  if (place > 0 && !followingHistory_) {
    StepTo(place);
    history_.ViewAt(place);
  }
  const int current = ctx_.history().currentIndex();
  if (current >= 0) ctx_.history().SetWebStep(current, place);
  previewOf_.clear();
  stepBeforePreview_ = 0;
  ctx_.previews().RemovePreviewCopy();
}

void WebViewCommands::FollowOutside(const QUrl& address) {
  switch (ClassifyAddress(address.toString())) {
    case AddressKind::Mail:
      handlers_->OpenMail(address);
      break;
    case AddressKind::Remote:
      handlers_->OpenInBrowser(address);
      break;
    case AddressKind::Local:
      // Shown, never handed to a program that might run it.
      if (address.isLocalFile() && FileExists(address.toLocalFile())) handlers_->ShowLocalFile(address.toLocalFile());
      break;
    case AddressKind::Script:
      break;
  }
}

void WebViewCommands::RefreshIE() {
  if (!view_) return;
  process().documentReady = false;
  {
    platform::BusyCursor busyCursor;
    page_->triggerAction(busy_ ? QWebEnginePage::Stop : QWebEnginePage::Reload);
  }
  ctx_.status().SetLCaption(QString());
  process().documentReady = true;
}

void WebViewCommands::LoadingShown(bool loading) {
  if (QAction* item = ctx_.menuItem(QStringLiteral("mnu_FontSetDef")))
    item->setText(messages::CatalogEntry(1, loading ? 10 : 11));
  for (QToolButton* button : ctx_.window()->findChildren<QToolButton*>(QStringLiteral("tb_mnu_FontSetDef")))
    button->setIcon(loading ? platform::ToolIcon(QStringLiteral("process-stop"), QStringLiteral("✕"))
                            : platform::ToolIcon(QStringLiteral("view-refresh"), QStringLiteral("↻")));
}

QString WebViewCommands::ShownTitle() const {
  if (!page_) return QString();
  const QString title = page_->title();
  const QUrl url = page_->url();
  // A page without a title of its own is named after its address.
  if (title == url.toString() || title == url.toDisplayString() || title == url.toLocalFile() ||
      title == url.fileName() || title == url.toString(QUrl::RemoveScheme))
    return QString();
  return title;
}

void WebViewCommands::TitleChanged() {
  doc().pageTitle = ShownTitle();
  if (ctx_.docKind() == DocKind::Web) ctx_.documents().RefreshCaption();
}

NavigationFacts WebViewCommands::ClickFacts(const QUrl& url) const {
  NavigationFacts facts;
  facts.url = url;
  facts.userClick = true;
  facts.hoveredLink = hoveredLink_;
  facts.busy = busy_;
  facts.documentReady = ctx_.process().documentReady;
  facts.ieEdit = ctx_.setup().ieEdit;
  facts.ieList = ctx_.setup().ieList;
  return facts;
}

bool WebViewCommands::Gate(const QUrl& url, int type, bool mainFrame) {
  NavigationFacts facts = ClickFacts(url);
  facts.mainFrame = mainFrame;
  // The engine calls a script's navigation a followed link too: a click counts only
  // right after the user's own click or Enter in the page.
  facts.userClick = type == QWebEnginePage::NavigationTypeLinkClicked && lastUserInput_.isValid() &&
                    lastUserInput_.elapsed() < 1000;
  // The view's own steps back, forward and reloads are not links either.
  facts.programLoad = (type == QWebEnginePage::NavigationTypeTyped && url == programLoad_) ||
                      type == QWebEnginePage::NavigationTypeBackForward ||
                      type == QWebEnginePage::NavigationTypeReload;
  // A step the view makes by itself takes the document along; the program's own steps
  // go with the document already.
  if (type == QWebEnginePage::NavigationTypeBackForward && mainFrame && !programStep_) historyStep_ = true;
  facts.ctrlOnly = (facts.userClick ? lastInputModifiers_ : QGuiApplication::queryKeyboardModifiers()) ==
                   Qt::ControlModifier;
  // The preview copy is the document itself: the page moves within it freely.
  if (mainFrame && url.isLocalFile() && ctx_.previews().PreviewMode() &&
      ctx_.previews().MapPreviewName(url.toLocalFile()) != url.toLocalFile())
    return true;
  const LinkDecision decision = DecideNavigation(facts, &FileExists);
  // Opening a document or a box pumps events: never inside the engine's call.
  if (decision.action != LinkAction::None)
    QTimer::singleShot(0, this, [this, decision, url] { Act(decision, url); });
  return decision.accept;
}

void WebViewCommands::Act(const LinkDecision& decision, const QUrl& url) {
  switch (decision.action) {
    case LinkAction::None:
      break;
    case LinkAction::OpenMail:
      handlers_->OpenMail(url);
      break;
    case LinkAction::OpenInBrowser:
      handlers_->OpenInBrowser(url);
      break;
    case LinkAction::ShowForeignFile:
      handlers_->ShowLocalFile(decision.target);
      break;
    case LinkAction::WarnMissing:
      messages::ShowMessage(ctx_.messages(), messages::CatalogText(4, 0, {decision.target}),
                            platform::MsgIcon::Warning, platform::MsgButtons::Ok, messages::kProgramTitle);
      break;
    case LinkAction::OpenDocument: {
      QString path = decision.target;
      if (url.hasFragment()) path += u'#' + url.fragment();
      ctx_.documents().FileOpen(path, -1);
      break;
    }
  }
}

void WebViewCommands::NewWindowRequested(const QUrl& url, bool userInitiated) {
  // Pages open no windows of their own: only the user's click on the link under the
  // pointer (a link for a new window, or one clicked with Shift or Ctrl) goes anywhere.
  if (!userInitiated || !lastUserInput_.isValid() || lastUserInput_.elapsed() > 1000 || hoveredLink_.isEmpty() ||
      !url.matches(QUrl(hoveredLink_), QUrl::StripTrailingSlash))
    return;
  const Qt::KeyboardModifiers held = lastInputModifiers_;
  if (ClassifyAddress(url.toString()) != AddressKind::Local || (held != Qt::ShiftModifier && held != Qt::NoModifier)) {
    // Ctrl asks for a window outside, as any mail or remote address goes.
    FollowOutside(url);
  } else if (held == Qt::ShiftModifier) {
    ctx_.programWindows().OpenInNewWindow(DocumentPathOf(url), doc().editMode);
  } else {
    // A plain click: the link goes where the same link without a target would.
    const LinkDecision decision = DecideNavigation(ClickFacts(url), &FileExists);
    if (decision.action != LinkAction::None) Act(decision, url);
  }
}

void WebViewCommands::FollowHistory(const QUrl& url) {
  if (!url.isLocalFile()) return;
  const QString shown = url.toLocalFile();
  const QString path = ctx_.previews().MapPreviewName(picturesOfPages_.value(shown, shown));
  if (path == doc().fullPath) return;
  // The page moved on inside the view (its own back and forward keys): an opening like
  // any other, whose item stands where the view now is.
  history_.ViewAt(page_->history()->currentItemIndex() + 1);
  followingHistory_ = true;
  ctx_.documents().FileOpen(path, -1);
  followingHistory_ = false;
}

void WebViewCommands::LinkHovered(const QString& address) {
  hoveredLink_ = address;
  if (ctx_.docKind() == DocKind::Text) return;
  // Over a link: its address (a link into the preview copy named as the document);
  // off it: the document's state again.
  const QString shown = ctx_.previews().MapPreviewName(address);
  ctx_.status().SetLCaption(shown, shown.isEmpty() ? -1 : 1);
}

void WebViewCommands::WindowClosing() {
  if (!everNavigated_ || !page_) return;
  // Whatever the page still runs stops with the window.
  programLoad_ = QUrl(QStringLiteral("about:blank"));
  page_->load(programLoad_);
  QCoreApplication::processEvents();
}

}  // namespace tvx::webview
