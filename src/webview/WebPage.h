#pragma once
// The page the program's web view shows: silent (no script boxes, no certificate
// exceptions, no downloads, no new windows) and asking before every navigation.
#include <QWebEnginePage>
#include <functional>

class QWebEngineProfile;

namespace tvx::webview {

class WebPage : public QWebEnginePage {
 public:
  // Whether a navigation may go on: url, the engine's navigation type, main frame.
  using Gate = std::function<bool(const QUrl&, NavigationType, bool)>;
  WebPage(QWebEngineProfile* profile, QObject* parent = nullptr);

  void SetGate(Gate gate) { gate_ = std::move(gate); }
  // Told of every request for a new window (which is refused): the address, and whether
  // the user's click or key asked for it.
  using NewWindowHandler = std::function<void(const QUrl&, bool userInitiated)>;
  void SetNewWindowHandler(NewWindowHandler handler) { newWindow_ = std::move(handler); }

  // A private profile (nothing kept on disk) that fetches nothing from the network and
  // refuses every download.
  static QWebEngineProfile* MakeProfile(QObject* parent);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
  bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
  bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                        QString* result) override;
  QWebEnginePage* createWindow(WebWindowType type) override;

 private:
  Gate gate_;
  NewWindowHandler newWindow_;
};

}  // namespace tvx::webview
