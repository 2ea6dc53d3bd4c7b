#include "webview/WebPrint.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPrinter>
#include <QWebEngineView>

namespace tvx::webview {

namespace {

// A page that never reports back must not hold the window for ever.
constexpr int kPrintTimeoutMs = 120000;

}  // namespace

bool PrintShownPage(QWidget* window, QPrinter& printer) {
  QWebEngineView* view = window ? window->findChild<QWebEngineView*>() : nullptr;
  if (!view || !view->isVisibleTo(window) || view->url().isEmpty()) return false;
  // The engine prints in the background and says when it is done.
  bool printed = false;
  bool finished = false;
  const QMetaObject::Connection done = QObject::connect(view, &QWebEngineView::printFinished, view, [&](bool ok) {
    printed = ok;
    finished = true;
  });
  view->print(&printer);
  QElapsedTimer waited;
  waited.start();
  while (!finished && waited.elapsed() < kPrintTimeoutMs)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 50);
  QObject::disconnect(done);
  return printed;
}

}  // namespace tvx::webview
