/*
 * Sets up the view's page and profile so that only file, data, blob and qrc addresses are fetched.
 * Downloads are cancelled, certificate errors rejected and permission requests denied. Script
 * boxes get no answer and the page gets no new windows. Each navigation is put to the gate the
 * owner sets, and each new-window request is reported to its handler.
 */
#include "webview/WebPage.h"

#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

namespace tvx::webview {

namespace {

// The view works offline: a page may show what is on this machine, and fetches nothing
// from the network (no tracking pictures, no scripts from elsewhere).
class LocalOnly final : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    const QString scheme = info.requestUrl().scheme();
    // Any other scheme, http and https included, is blocked, so a local page's remote pictures or
    // scripts never load.
    if (scheme != QLatin1String("file") && scheme != QLatin1String("data") && scheme != QLatin1String("blob") &&
        scheme != QLatin1String("qrc"))
      info.block(true);
  }
};

}  // namespace

WebPage::WebPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
  QWebEngineSettings* s = settings();
  s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
  s->setAttribute(QWebEngineSettings::AutoLoadImages, true);
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
  // The error arrives as const; rejecting it through const_cast means no certificate exception is
  // ever made.
  connect(this, &QWebEnginePage::certificateError, this,
          [](const QWebEngineCertificateError& error) { const_cast<QWebEngineCertificateError&>(error).rejectCertificate(); });
  // The page itself gets no window, since createWindow returns null; the handler only hears the
  // address and whether the user asked.
  connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
    if (newWindow_) newWindow_(request.requestedUrl(), request.isUserInitiated());
  });
  connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl& origin, Feature feature) {
    setFeaturePermission(origin, feature, PermissionDeniedByUser);
  });
}

QWebEngineProfile* WebPage::MakeProfile(QObject* parent) {
  auto* profile = new QWebEngineProfile(parent);  // off the record: no cache or cookies on disk
  profile->setUrlRequestInterceptor(new LocalOnly(profile));
  QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile,
                   [](QWebEngineDownloadRequest* download) { download->cancel(); });
  return profile;
}

bool WebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  // With no gate set, every navigation goes on.
  return gate_ ? gate_(url, type, isMainFrame) : true;
}

void WebPage::javaScriptAlert(const QUrl&, const QString&) {}

bool WebPage::javaScriptConfirm(const QUrl&, const QString&) { return false; }

// False with result left untouched: every prompt counts as cancelled.
bool WebPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) { return false; }

QWebEnginePage* WebPage::createWindow(WebWindowType) { return nullptr; }

}  // namespace tvx::webview
