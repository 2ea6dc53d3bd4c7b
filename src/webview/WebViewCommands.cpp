#include "webview/WebViewCommands.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "host/StatusStrip.h"
#include "host/WebViewKeys.h"
#include "messages/Catalogs.h"
#include "messages/MessageBox.h"
#include "webview/DesktopHandlers.h"
#include "webview/WebPage.h"

namespace tvx::webview {

using document::DocKind;

namespace {

bool FileExists(const QString& path) { return QFileInfo(path).isFile(); }

}  // namespace

WebViewCommands::WebViewCommands(host::WindowContext& context) : host::FeatureModule(context) {
  setObjectName(QStringLiteral("WebViewCommands"));
  OnMenu(QStringLiteral("mnu_SetupIEPictersWidth"), [this] { ToggleFit(true); });
  OnMenu(QStringLiteral("mnu_SetupIEPictersHeight"), [this] { ToggleFit(false); });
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
  systemHandlers_ = std::make_unique<SystemDesktopHandlers>(profile_);
  if (!handlers_) handlers_ = systemHandlers_.get();
  QWidget* place = ctx_.window()->findChild<QWidget*>(QStringLiteral("webPlace"));
  auto* layout = new QVBoxLayout(place);
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = new QWebEngineView(place);
  view_->setObjectName(QStringLiteral("WebView"));
  page_ = new WebPage(profile_, view_);
  page_->SetGate([this](const QUrl& url, QWebEnginePage::NavigationType type, bool mainFrame) {
    return Gate(url, type, mainFrame);
  });
  view_->setPage(page_);
  layout->addWidget(view_);

  keys_ = new host::WebViewKeyFilter(
      ctx_, {.fileManagerOn = nullptr, .pictureShown = [this] { return ctx_.docKind() == DocKind::Picture; }}, this);
  QObject::connect(page_, &QWebEnginePage::loadStarted, this, [this] {
    busy_ = true;
    WatchInput();
  });
  QObject::connect(page_, &QWebEnginePage::loadProgress, this, [this](int progress) {
    if (progress > 0 && progress < 100) ctx_.status().ShowProgress(progress, 100, QString());
  });
  QObject::connect(page_, &QWebEnginePage::loadFinished, this, [this](bool) {
    busy_ = false;
    ctx_.status().ClearProgress();
    // The engine may have replaced the widget that takes the page's keys.
    WatchInput();
  });
  QObject::connect(page_, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
    if (!historyStep_) return;
    historyStep_ = false;
    // Opening the document pumps events: not inside the engine's signal.
    QTimer::singleShot(0, this, [this, url] { FollowHistory(url); });
  });
  QObject::connect(page_, &QWebEnginePage::linkHovered, this, [this](const QString& url) { LinkHovered(url); });
}

void WebViewCommands::WatchInput() {
  QWidget* input = view_->focusProxy();
  if (!input) return;
  keys_->Watch(input);
  input->installEventFilter(this);
}

bool WebViewCommands::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    lastUserInput_.restart();
  } else if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) lastUserInput_.restart();
  }
  return host::FeatureModule::eventFilter(watched, event);
}

void WebViewCommands::WindowReady() { ShowDocument(false); }

void WebViewCommands::ReadSettings() {
  for (const char* name : {"mnu_SetupIEPictersWidth", "mnu_SetupIEPictersHeight"})
    if (QAction* item = ctx_.menuItem(QString::fromLatin1(name))) item->setCheckable(true);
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
  if (QAction* item = ctx_.menuItem(width ? QStringLiteral("mnu_SetupIEPictersWidth")
                                          : QStringLiteral("mnu_SetupIEPictersHeight")))
    item->setChecked(flag);
  ShowDocument(true);
}

void WebViewCommands::EditModeChanged(bool) {
  if (process().startupDone) ShowDocument(true);
}

void WebViewCommands::ShowDocument(bool force) {
  for (const bool width : {true, false})
    if (QAction* item = ctx_.menuItem(width ? QStringLiteral("mnu_SetupIEPictersWidth")
                                            : QStringLiteral("mnu_SetupIEPictersHeight")))
      item->setChecked(width ? doc().fitWidth : doc().fitHeight);
  if (ctx_.docKind() == DocKind::Text) {
    shownKey_.clear();
    return;
  }
  const QString key = doc().fullPath + u'|' + QString::number(doc().fitWidth) + QString::number(doc().fitHeight);
  if (!force && key == shownKey_) return;
  Prepare();
  if (followingHistory_) {
    // The page is on show already: loading it again would cut the history short.
    shownKey_ = key;
    return;
  }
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
  shownKey_ = key;
  hoveredLink_.clear();
  programLoad_ = url;
  view_->load(url);
}

bool WebViewCommands::Gate(const QUrl& url, int type, bool mainFrame) {
  NavigationFacts facts;
  facts.url = url;
  facts.mainFrame = mainFrame;
  // The engine calls a script's navigation a followed link too: a click counts only
  // right after the user's own click or Enter in the page.
  facts.userClick = type == QWebEnginePage::NavigationTypeLinkClicked && lastUserInput_.isValid() &&
                    lastUserInput_.elapsed() < 1000;
  facts.hoveredLink = hoveredLink_;
  // The view's own steps back, forward and reloads are not links either.
  facts.programLoad = (type == QWebEnginePage::NavigationTypeTyped && url == programLoad_) ||
                      type == QWebEnginePage::NavigationTypeBackForward ||
                      type == QWebEnginePage::NavigationTypeReload;
  if (type == QWebEnginePage::NavigationTypeBackForward && mainFrame) historyStep_ = true;
  facts.busy = busy_;
  facts.documentReady = process().documentReady;
  facts.ctrlOnly = QGuiApplication::queryKeyboardModifiers() == Qt::ControlModifier;
  facts.ieEdit = setup().ieEdit;
  facts.ieList = setup().ieList;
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

void WebViewCommands::FollowHistory(const QUrl& url) {
  if (!url.isLocalFile()) return;
  const QString shown = url.toLocalFile();
  const QString path = picturesOfPages_.value(shown, shown);
  if (path == doc().fullPath) return;
  followingHistory_ = true;
  // The page moved on inside the view (its own back and forward keys): an opening like any other.
  ctx_.documents().FileOpen(path, -1);
  followingHistory_ = false;
}

void WebViewCommands::LinkHovered(const QString& address) {
  hoveredLink_ = address;
  if (ctx_.docKind() == DocKind::Text) return;
  // Over a link: its address; off it: the document's state again.
  ctx_.status().SetLCaption(address, address.isEmpty() ? -1 : 1);
}

}  // namespace tvx::webview
