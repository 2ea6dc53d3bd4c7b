#pragma once
// The web view of the window: shows a web-type document (a page from its file, a picture
// through a generated page), routes the links the page follows, keeps its own history in
// step with the recent list, and keeps the status text and the window's keys working
// while a page is shown.
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QUrl>
#include <memory>

#include "host/FeatureModule.h"
#include "webview/LinkRouting.h"
#include "webview/PicturePage.h"
#include "webview/WebHistory.h"

class QWebEngineProfile;
class QWebEngineView;

namespace tvx::host {
class WebViewKeyFilter;
}

namespace tvx::webview {

class DesktopHandlers;
class WebPage;

class WebViewCommands : public host::FeatureModule, public host::WebViewService {
 public:
  explicit WebViewCommands(host::WindowContext& context);
  ~WebViewCommands() override;

  void WindowReady() override;
  void ReadSettings() override;
  void EditModeChanged(bool edit) override;
  void WindowClosing() override;

  // host::WebViewService
  int NewItemWebStep(const QString& path) override;
  void ItemRenamed() override;
  void DocumentSaved() override;
  void DocumentLeftUnsaved() override;
  void FollowOutside(const QUrl& address) override;

  // Where links to the desktop go; the real desktop unless replaced (tests record them).
  void SetDesktopHandlers(DesktopHandlers* handlers);

  // The view; null until the first web document.
  QWebEngineView* view() const { return view_; }
  // The generated page of the picture shown last; empty when none.
  const QString& picturePage() const { return picturePage_; }
  // The private folder of the picture pages; empty before the first.
  QString pageFolder() const { return pictures_.folder(); }
  // The view's place in its own history as counted for the recent list (1-based).
  int historyPosition() const { return history_.position(); }
  // A page is loading.
  bool busy() const { return busy_; }
  // Loads the view has finished (or given up) so far.
  int loadsFinished() const { return loadsFinished_; }

  // "Обновить" (F5) while a page is shown: stops a load in progress, else loads the page again.
  void RefreshIE();

 private:
  void Prepare();
  // The page takes the window's keys once it is on show.
  void FocusPage();
  void RefreshFitChecks();
  // The open step (or a switch of the mode) shows the current document: a fresh
  // navigation, or a step of the view's history when the recent list goes to an item
  // whose page it holds.
  void Navigate();
  void NavigateToItem(int target);
  // Loads the current document's page (a picture through its generated page).
  void Load();
  // Loads url as the program's own navigation.
  void LoadUrl(const QUrl& url);
  // The changed text of the page on show, through its preview copy.
  void ShowPreview();
  // Steps the view's history to place (1-based) and waits until it is there.
  void StepTo(int place);
  // What is known of a navigation to url, taken as the user's click on a link.
  NavigationFacts ClickFacts(const QUrl& url) const;
  bool Gate(const QUrl& url, int type, bool mainFrame);
  void Act(const LinkDecision& decision, const QUrl& url);
  void LinkHovered(const QString& address);
  // The page asks for a window of its own for url (a link for a new window, or a click
  // with Shift or Ctrl); userInitiated: the user's click or key asked for it.
  void NewWindowRequested(const QUrl& url, bool userInitiated);
  void TitleChanged();
  // The page's title; empty when the page has none (the engine then names its address).
  QString ShownTitle() const;
  // The recent list's paths and web steps.
  RecentSteps Steps() const;
  void LoadingShown(bool loading);
  // Fit to the width (or height) on or off for this picture type, kept in the settings.
  void ToggleFit(bool width);
  // After a step through the history the document is the page shown.
  void FollowHistory(const QUrl& url);
  // Watches the widget that takes the page's input for the user's own clicks.
  void WatchInput();
  bool eventFilter(QObject* watched, QEvent* event) override;

  QWebEngineProfile* profile_ = nullptr;
  QWebEngineView* view_ = nullptr;
  WebPage* page_ = nullptr;
  host::WebViewKeyFilter* keys_ = nullptr;
  std::unique_ptr<DesktopHandlers> systemHandlers_;
  DesktopHandlers* handlers_ = nullptr;
  PicturePages pictures_;
  QString picturePage_;
  QUrl programLoad_;     // the address the program itself asked for last
  QString previewOf_;  // the document whose preview copy is on show
  int stepBeforePreview_ = 0;  // the web step of that document's item before its preview
  QString hoveredLink_;  // the link under the pointer, as the page reported it
  bool busy_ = false;
  int loadsFinished_ = 0;
  bool readyOnce_ = false;
  bool everNavigated_ = false;
  bool programStep_ = false;       // the program steps the view's history
  bool historyStep_ = false;       // the view is stepping through its history by itself
  bool followingHistory_ = false;  // the document follows a page already on show
  WebHistory history_;
  QHash<QString, QString> picturesOfPages_;  // generated page -> the picture it shows
  QElapsedTimer lastUserInput_;  // the user's last click or Enter in the page
  Qt::KeyboardModifiers lastInputModifiers_;  // the keys held at it
};

}  // namespace tvx::webview
