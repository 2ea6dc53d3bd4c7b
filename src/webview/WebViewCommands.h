#pragma once
// The web view of the window: shows a web-type document (a page from its file, a picture
// through a generated page), routes the links the page follows, and keeps the status
// text and the window's keys working while a page is shown.
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QUrl>
#include <memory>

#include "host/FeatureModule.h"
#include "webview/LinkRouting.h"
#include "webview/PicturePage.h"

class QWebEngineProfile;
class QWebEngineView;

namespace tvx::host {
class WebViewKeyFilter;
}

namespace tvx::webview {

class DesktopHandlers;
class WebPage;

class WebViewCommands : public host::FeatureModule {
 public:
  explicit WebViewCommands(host::WindowContext& context);
  ~WebViewCommands() override;

  void WindowReady() override;
  void ReadSettings() override;
  void EditModeChanged(bool edit) override;

  // Where links to the desktop go; the real desktop unless replaced (tests record them).
  void SetDesktopHandlers(DesktopHandlers* handlers);

  // The view; null until the first web document.
  QWebEngineView* view() const { return view_; }
  // The generated page of the picture shown last; empty when none.
  const QString& picturePage() const { return picturePage_; }
  // The private folder of the picture pages; empty before the first.
  QString pageFolder() const { return pictures_.folder(); }

 private:
  void Prepare();
  // Loads the current document when the layout shows the web view; force: also when it
  // is on show already.
  void ShowDocument(bool force);
  bool Gate(const QUrl& url, int type, bool mainFrame);
  void Act(const LinkDecision& decision, const QUrl& url);
  void LinkHovered(const QString& address);
  // Fit to the width (or height) on or off for this picture type, kept in the settings.
  void ToggleFit(bool width);
  // Steps the page's own history (-1 back, 1 forward); false when it cannot.
  // The back and forward items follow the page's history while a page is shown.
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
  QString shownKey_;     // the document and fit flags on show
  QUrl programLoad_;     // the address the program itself asked for last
  QString hoveredLink_;  // the link under the pointer, as the page reported it
  bool busy_ = false;
  bool historyStep_ = false;     // the view is stepping through its history
  bool followingHistory_ = false;  // the document follows a page already on show
  QHash<QString, QString> picturesOfPages_;  // generated page -> the picture it shows
  QElapsedTimer lastUserInput_;  // the user's last click or Enter in the page
};

}  // namespace tvx::webview
