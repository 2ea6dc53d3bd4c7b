/*
 * Sends mail and browser addresses straight to the desktop opener. A local file is shown instead
 * in a new web view that deletes itself on close, with a page that shows only that file.
 */
#include "webview/DesktopHandlers.h"

#include <QFileInfo>
#include <QWebEngineView>

#include "webview/WebPage.h"

namespace tvx::webview {

void SystemDesktopHandlers::OpenMail(const QUrl& address) { desktop_.open(address); }

void SystemDesktopHandlers::OpenInBrowser(const QUrl& address) { desktop_.open(address); }

void SystemDesktopHandlers::ShowLocalFile(const QString& path) {
  auto* view = new QWebEngineView;
  view->setAttribute(Qt::WA_DeleteOnClose);
  auto* page = new WebPage(profile_(), view);
  const QUrl url = QUrl::fromLocalFile(path);
  // This window shows the one file: it follows no link.
  page->SetGate([url](const QUrl& target, QWebEnginePage::NavigationType type, bool mainFrame) {
    // Subframes load freely; the main frame accepts only a typed navigation to the file's own URL,
    // which is what the load below issues.
    return !mainFrame || (target == url && type == QWebEnginePage::NavigationTypeTyped);
  });
  view->setPage(page);
  view->setWindowTitle(QFileInfo(path).fileName());
  view->resize(800, 600);
  view->load(url);
  view->show();
}

}  // namespace tvx::webview
