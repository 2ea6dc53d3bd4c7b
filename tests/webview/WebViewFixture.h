#pragma once
// The real web view in a window, headless: what the page shows is read back through the
// page's scripts; links go to a fake desktop that records them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>

#include "WindowFixture.h"
#include "webview/DesktopHandlers.h"
#include "webview/WebViewCommands.h"

namespace testsupport {

struct RecordingDesktop : tvx::webview::DesktopHandlers {
  void OpenMail(const QUrl& address) override { mail << address.toString(); }
  void OpenInBrowser(const QUrl& address) override { browser << address.toString(); }
  void ShowLocalFile(const QString& path) override { local << path; }
  QStringList mail, browser, local;
};

class WebViewTest : public testsupport::WindowTest {
 protected:
  static tvx::webview::WebViewCommands& web(tvx::shell::MainWindow& w) {
    auto* m = dynamic_cast<tvx::webview::WebViewCommands*>(w.findChild<QObject*>(QStringLiteral("WebViewCommands")));
    EXPECT_NE(m, nullptr);
    return *m;
  }

  // Runs script in the page and waits for its value.
  static QVariant js(QWebEngineView* view, const QString& script) {
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant& v) {
      result = v;
      done = true;
    });
    QElapsedTimer t;
    t.start();
    while (!done && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return result;
  }

  // Waits until the page's script gives the value wanted; the last value seen otherwise.
  static QVariant waitJs(QWebEngineView* view, const QString& script, const QVariant& wanted, int ms = 8000) {
    QElapsedTimer t;
    t.start();
    QVariant v;
    do {
      if (view) {
        v = js(view, script);
        if (v == wanted) return v;
      }
      QApplication::processEvents(QEventLoop::AllEvents, 50);
    } while (t.elapsed() < ms);
    return v;
  }

  static void waitFor(const std::function<bool()>& condition, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!condition() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
  }

  static void writePicture(const QString& file, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QDir().mkpath(QFileInfo(file).absolutePath());
    ASSERT_TRUE(image.save(file, "PNG")) << file.toStdString();
  }

  static void settle() {
    for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
  }

  // The pointer moves onto the element with that id; where it is.
  static QPoint hover(QWebEngineView* view, const char* id) {
    const QVariantList centre =
        js(view, QStringLiteral("(function(){var r = document.getElementById('%1').getBoundingClientRect();"
                                "return [r.left + r.width / 2, r.top + r.height / 2];})()")
                     .arg(QLatin1String(id)))
            .toList();
    EXPECT_EQ(centre.size(), 2);
    if (centre.size() != 2) return {};
    const QPoint at(centre[0].toInt(), centre[1].toInt());
    QTest::mouseMove(view->focusProxy(), at);
    settle();
    return at;
  }

  // The user's click: the pointer moves onto the element, then the left button.
  static void userClick(QWebEngineView* view, const char* id, Qt::KeyboardModifiers held = Qt::NoModifier) {
    const QPoint at = hover(view, id);
    QTest::mouseClick(view->focusProxy(), Qt::LeftButton, held, at);
    settle();
  }

  static bool dialogShown() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<QDialog*>(w) && w->isVisible()) return true;
    return false;
  }
};

}  // namespace testsupport
