// The window around a page: its caption, Refresh and Stop, links into new windows, files
// dropped on the page, Save As of a page, the view at close, and the view's own history
// kept in step with Back and Forward.
#include <gtest/gtest.h>

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QWebEngineHistory>
#include <algorithm>

#include "WindowFixture.h"
#include "document/HSRichEdit.h"
#include "filelists/HistoryCommands.h"
#include "webview/WebViewFixture.h"

namespace {

using testsupport::WebViewTest;
using tvx::document::DocKind;

// Each test compares the whole window title, program name included, so this returns it unchanged.
QString caption(tvx::shell::MainWindow& w) { return w.windowTitle(); }

// The page's title goes in brackets after the file name. It is left out when it only repeats the
// file's name without the extension, ignoring case ("sAME" for Same.htm), and when the page has
// none.
TEST_F(WebViewTest, ThePageTitleJoinsTheCaptionUnlessItOnlyRepeatsTheName) {
  testsupport::writeAll(path("work/titled.htm"), "<html><head><meta charset=\"utf-8\"><title>Заголовок</title></head><body>x</body></html>");
  testsupport::writeAll(path("work/Same.htm"), "<html><head><title>sAME</title></head><body>x</body></html>");
  testsupport::writeAll(path("work/bare.htm"), "<html><body>no title</body></html>");
  auto w = start({"/list", path("work/titled.htm")});
  QWebEngineView* view = web(*w).view();
  ASSERT_NE(view, nullptr);
  // The engine reports the title only after the page has loaded, so the caption gains its bracket
  // some time after start; this waits for it.
  waitFor([&] { return caption(*w).contains(QStringLiteral("[")); });
  EXPECT_EQ(caption(*w).toStdString(), "titled.htm [Заголовок] - Tavrinox");

  // The source of the page in the editor: no page title.
  w->menuItem("mnu_Edit")->trigger();
  // Switching to the source in the editor drops the bracket at once, with no wait, because no page
  // is on show.
  EXPECT_EQ(caption(*w).toStdString(), "titled.htm - Tavrinox");
  // Switching back loads the page again, so the title and the bracket come back only once that
  // load has run.
  w->menuItem("mnu_Edit")->trigger();
  waitFor([&] { return caption(*w).contains(QStringLiteral("[")); });
  EXPECT_EQ(caption(*w).toStdString(), "titled.htm [Заголовок] - Tavrinox");

  const struct {
    const char* file;
    const char* title;  // what the page's script shows once it has loaded
    const char* caption;
  } cases[] = {
      {"Same.htm", "sAME", "Same.htm - Tavrinox"},
      {"bare.htm", "", "bare.htm - Tavrinox"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Each case opens its page into the same window and the same view that the first page used.
    ASSERT_TRUE(w->documentCommands().FileOpen(path("work/") + QString::fromLatin1(c.file), -1));
    // Until the page has finished loading the expression gives '?'. This keeps the empty title
    // expected for bare.htm from matching a document.title that is still empty during the load.
    EXPECT_EQ(waitJs(view, "document.readyState == 'complete' ? document.title : '?'", QString::fromUtf8(c.title))
                  .toString()
                  .toStdString(),
              c.title);
    // The caption is rebuilt from the engine's title signal, so queued events are let run before
    // it is read.
    testsupport::WebViewTest::settle();
    EXPECT_EQ(caption(*w).toStdString(), c.caption);
  }
}

// A page that counts its own loads.
const char kCountingPage[] =
    "<html><head><script>sessionStorage.n = (+sessionStorage.n || 0) + 1;"
    "document.title = 'load ' + sessionStorage.n;</script></head><body>x</body></html>";

// The page counts its loads in sessionStorage, which lives through a reload. After F5 its title
// therefore reads "load 2" rather than "load 1".
TEST_F(WebViewTest, F5LoadsThePageAgainAndTheCommandReadsStopWhileALoadRuns) {
  testsupport::writeAll(path("work/count.htm"), kCountingPage);
  auto w = start({"/list", path("work/count.htm")});
  QWebEngineView* view = web(*w).view();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(waitJs(view, "document.title", QStringLiteral("load 1")).toString(), QStringLiteral("load 1"));
  // The Refresh command sits behind this menu name. Its text switches between Refresh (Обновить)
  // and Stop (Остановить) as loads start and end.
  QAction* refresh = w->menuItem("mnu_FontSetDef");
  ASSERT_NE(refresh, nullptr);
  EXPECT_EQ(refresh->text(), QStringLiteral("Обновить"));
  QStringList captions;
  // The command's text is recorded at the start and at the end of every load. The expected pair
  // shows it reads Stop only while the reload runs.
  QObject::connect(view->page(), &QWebEnginePage::loadStarted, [&] { captions << QStringLiteral("started:") + refresh->text(); });
  QObject::connect(view->page(), &QWebEnginePage::loadFinished, [&] { captions << QStringLiteral("finished:") + refresh->text(); });

  // F5 pressed in the page reaches the window's command.
  waitFor([&] { return view->focusProxy() != nullptr; });
  // Keys are sent to the view's focus proxy, the widget that takes the page's input, to check that
  // F5 pressed in the page reaches the window.
  QTest::keyClick(view->focusProxy(), Qt::Key_F5);
  EXPECT_EQ(waitJs(view, "document.title", QStringLiteral("load 2")).toString(), QStringLiteral("load 2"));
  waitFor([&] { return captions.size() >= 2; });
  EXPECT_EQ(captions, (QStringList{QStringLiteral("started:Остановить"), QStringLiteral("finished:Обновить")}));
  // Reloading the entry on show adds no place to the engine's history, so the count stays at 1.
  EXPECT_EQ(view->page()->history()->count(), 1) << "a reload is no new place in the history";
  EXPECT_TRUE(w->process().documentReady);
}

TEST_F(WebViewTest, AHugePageCanBeStoppedWithEscOrF5AndTheWindowStaysResponsive) {
  // 200 MB of text in one page: loading it takes the engine long; the window keeps
  // serving its events, and Esc (then F5) stops it.
  {
    // One block is 1024 lines of 1023 'x' plus a newline, 1 MiB in all. Writing it 200 times gives
    // the 200 MiB body; every write is checked to go out in full.
    QFile big(path("work/huge.htm"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write("<html><head><title>huge</title></head><body><pre>");
    const QByteArray line = QByteArray(1023, 'x') + '\n';
    QByteArray block;
    for (int i = 0; i < 1024; ++i) block += line;
    for (int i = 0; i < 200; ++i) ASSERT_EQ(big.write(block), block.size());
    big.write("</pre></body></html>");
  }
  testsupport::writeAll(path("work/small.htm"), "<html><head><title>small</title></head><body>s</body></html>");
  // The window starts on a small page so the engine is idle before each huge load is handed to it.
  auto w = start({"/list", path("work/small.htm")});
  QWebEngineView* view = web(*w).view();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(waitJs(view, "document.title", QStringLiteral("small")).toString(), QStringLiteral("small"));

  // Both keys are tried in turn, and each must stop the same kind of running load.
  for (const int key : {int(Qt::Key_Escape), int(Qt::Key_F5)}) {
    SCOPED_TRACE(key);
    bool finished = false;
    bool finishedOk = true;
    // The lambda holds the loop's locals by reference. The connection is dropped before they go
    // out of scope, at the end of each pass.
    const auto connection = QObject::connect(view->page(), &QWebEnginePage::loadFinished, [&](bool ok) {
      finished = true;
      finishedOk = ok;
    });
    QElapsedTimer took;
    took.start();
    // FileOpen only hands the file to the engine, so it must return within 3 s even though the
    // load takes far longer.
    w->documentCommands().FileOpen(path("work/huge.htm"), -1);
    EXPECT_LT(took.elapsed(), 3000) << "opening hands the page to the engine and returns";
    waitFor([&] { return web(*w).busy(); });
    ASSERT_TRUE(web(*w).busy());
    // The window keeps serving its events while the engine reads.
    QElapsedTimer gap;
    gap.start();
    qint64 longest = 0;
    for (int i = 0; i < 20; ++i) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      longest = std::max(longest, gap.restart());
    }
    EXPECT_LT(longest, 1000);
    // If the engine finished the file on its own within the passes, there is nothing to stop and
    // the stop checks are skipped.
    if (web(*w).busy()) {
      QTest::keyClick(view->focusProxy(), Qt::Key(key));
      waitFor([&] { return finished; }, 10000);
      EXPECT_TRUE(finished);
      // A stopped load ends with loadFinished(false). Afterwards the view is no longer busy and
      // the command reads Refresh again.
      EXPECT_FALSE(finishedOk) << "stopped, not finished";
      EXPECT_FALSE(web(*w).busy());
      EXPECT_EQ(w->menuItem("mnu_FontSetDef")->text(), QStringLiteral("Обновить"));
    }
    QObject::disconnect(connection);
    // Back to the small page for the next key.
    ASSERT_TRUE(w->documentCommands().FileOpen(path("work/small.htm"), -1));
    waitFor([&] { return !web(*w).busy(); }, 10000);
  }
  EXPECT_TRUE(dialogs_.shown().empty());
}

TEST_F(WebViewTest, AShiftClickOnALinkOpensItsTargetOutsideThePage) {
  testsupport::writeAll(path("work/b.htm"), "<html><head><title>B</title></head><body>b</body></html>");
  testsupport::writeAll(path("work/a.htm"),
                        "<html><head><title>A</title></head><body>"
                        "<p><a id=\"local\" href=\"b.htm#part\">local</a></p>"
                        "<p><a id=\"remote\" href=\"https://example.org/x\">remote</a></p>"
                        "<p><a id=\"mail\" href=\"mailto:a@example.org\">mail</a></p></body></html>");
  auto w = start({"/list", path("work/a.htm")});
  // The recorder stands in for the desktop's browser, mail and local-file handlers. It keeps what
  // they were asked to open instead of starting anything.
  testsupport::RecordingDesktop desktop;
  web(*w).SetDesktopHandlers(&desktop);
  QWebEngineView* view = web(*w).view();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(waitJs(view, "document.title", QStringLiteral("A")).toString(), QStringLiteral("A"));

  // The new window waits until Shift is let go, later.
  QWindow* window = w->windowHandle();
  // The new window waits until Shift is let go, so the key release is sent later on a timer.
  // Without it no program would be started.
  QTimer::singleShot(500, view, [window] { QTest::keyRelease(window, Qt::Key_Shift); });
  userClick(view, "local", Qt::ShiftModifier);
  waitFor([&] { return !programs_.started.empty(); });
  ASSERT_EQ(programs_.started.size(), 1u);
  // A local target is opened by a new instance of the program with /list, the file and its
  // fragment. Remote targets go to the browser handler and mailto links to the mail handler.
  EXPECT_EQ(programs_.started[0].arguments, (QStringList{QStringLiteral("/list"), path("work/b.htm") + "#part"}));
  userClick(view, "remote", Qt::ShiftModifier);
  waitFor([&] { return !desktop.browser.isEmpty(); });
  EXPECT_EQ(desktop.browser, QStringList{QStringLiteral("https://example.org/x")});
  userClick(view, "mail", Qt::ShiftModifier);
  waitFor([&] { return !desktop.mail.isEmpty(); });
  EXPECT_EQ(desktop.mail, QStringList{QStringLiteral("mailto:a@example.org")});

  // The page and the document stayed; nothing else was started.
  EXPECT_EQ(w->document().fullPath, path("work/a.htm"));
  EXPECT_EQ(js(view, "document.title").toString(), QStringLiteral("A"));
  // A single history entry shows the view itself never followed any of the links.
  EXPECT_EQ(view->page()->history()->count(), 1);
  EXPECT_EQ(programs_.started.size(), 1u);
}

TEST_F(WebViewTest, FilesDroppedOnThePageOpenAsDocumentsAndThePageIsNotNavigated) {
  testsupport::writeAll(path("work/page.htm"), "<html><head><title>P</title></head><body>p</body></html>");
  testsupport::writeAll(path("work/first.txt"), "первый\n");
  testsupport::writeAll(path("work/second.txt"), "второй\n");
  auto w = start({"/list", path("work/page.htm")});
  QWebEngineView* view = web(*w).view();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(waitJs(view, "document.title", QStringLiteral("P")).toString(), QStringLiteral("P"));
  waitFor([&] { return view->focusProxy() != nullptr; });

  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(path("work/first.txt")), QUrl::fromLocalFile(path("work/second.txt"))});
  const QPoint at(20, 20);
  // Dropped files must be accepted at drag enter, or the drop event would not be taken as a drop
  // of files.
  QDragEnterEvent enter(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view->focusProxy(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(at), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view->focusProxy(), &drop);
  // The first dropped file replaces the document in this window. Each further file is opened by a
  // started instance, so second.txt is the only started program.
  waitFor([&] { return w->document().fullPath == path("work/first.txt"); });

  EXPECT_EQ(w->document().fullPath, path("work/first.txt"));
  EXPECT_EQ(w->docKind(), DocKind::Text);
  EXPECT_TRUE(w->TextCmd()->Text().startsWith(QStringLiteral("первый")));
  ASSERT_EQ(programs_.started.size(), 1u);
  EXPECT_EQ(programs_.started[0].arguments, (QStringList{QStringLiteral("/list"), path("work/second.txt")}));
  // The engine's own handling of a drop would have navigated to the file; the page's URL and its
  // single history entry show it did not.
  EXPECT_EQ(view->page()->url(), QUrl::fromLocalFile(path("work/page.htm"))) << "the engine did not go to the file";
  EXPECT_EQ(view->page()->history()->count(), 1);
}

TEST_F(WebViewTest, SaveAsOfAPageShownButNeverReadCopiesTheFile) {
  testsupport::writeAll(path("work/text.txt"), "чужой текст\n");
  const QByteArray page = "<html><head><title>P</title></head><body>страница</body></html>";
  testsupport::writeAll(path("work/page.htm"), page);
  // The window starts on a text and then opens the page, so the page is shown without its source
  // ever having been read into the editor.
  auto w = start({"/list", path("work/text.txt")});
  ASSERT_TRUE(w->documentCommands().FileOpen(path("work/page.htm"), -1));
  ASSERT_EQ(w->docKind(), DocKind::Web);

  dialogs_.answerFile(tvx::platform::FileDialogResult{path("work/copy.htm"), 0});
  w->menuItem("mnu_SaveAs")->trigger();
  // With no text to write, Save As copies the file's bytes unchanged, and the copy becomes the
  // document while it stays a page.
  EXPECT_EQ(testsupport::readAll(path("work/copy.htm")), page);
  EXPECT_EQ(w->document().fullPath, path("work/copy.htm")) << "the copy is the document now";
  EXPECT_EQ(w->docKind(), DocKind::Web);
}

TEST_F(WebViewTest, ClosingTheWindowEmptiesTheView) {
  testsupport::writeAll(path("work/page.htm"), "<html><head><title>P</title></head><body>p</body></html>");
  auto w = start({"/list", path("work/page.htm")});
  QWebEngineView* view = web(*w).view();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(waitJs(view, "document.title", QStringLiteral("P")).toString(), QStringLiteral("P"));
  // The window object stays alive after close, so the view can still be read and is seen going to
  // about:blank.
  ASSERT_TRUE(w->close());
  waitFor([&] { return view->page()->url() == QUrl(QStringLiteral("about:blank")); });
  EXPECT_EQ(view->page()->url(), QUrl(QStringLiteral("about:blank")));
}

TEST_F(WebViewTest, BadPagesShowNoBoxOpenNothingAndLeaveTheWindowWorking) {
  // This page carries unclosed tags, invalid bytes, NULs, stray markup, a script error and a bad
  // image source. It must still load and report its title.
  testsupport::writeAll(path("work/broken.htm"),
                        QByteArray("<html><head><title>broken</title><body><p><b><i>unclosed <table><tr><td>x"
                                   "</div></span>\xff\xfe") +
                            QByteArray(3, '\0') + "<<<>>>&&&;<script>var x = ;</script><img src=\"\x01\">");
  // A file named .jpg whose content is no picture. It is opened as a picture and must fail only
  // inside its page.
  testsupport::writeAll(path("work/bad.jpg"), QByteArray("\xff\xd8\xff\xe0 this is no picture at all"));
  // Every 5 ms this script calls every dialog of the page, opens windows to a file and a remote
  // address, and counts its ticks in the title.
  testsupport::writeAll(path("work/storm.htm"),
                        "<html><head><title>storm</title></head><body><script>var n = 0;"
                        "setInterval(function () { n++; alert(n); confirm(n); prompt(n);"
                        " window.open('broken.htm'); window.open('https://example.org/');"
                        " document.title = 'storm ' + n; }, 5);</script></body></html>");
  testsupport::writeAll(path("work/t.txt"), "text\n");
  auto w = start({"/list", path("work/broken.htm")});
  testsupport::RecordingDesktop desktop;
  web(*w).SetDesktopHandlers(&desktop);
  QWebEngineView* view = web(*w).view();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(waitJs(view, "document.title", QStringLiteral("broken")).toString(), QStringLiteral("broken"));

  ASSERT_TRUE(w->documentCommands().FileOpen(path("work/bad.jpg"), -1));
  EXPECT_EQ(w->docKind(), DocKind::Picture);
  // The expression gives -1 until the one image has finished. A failed image then reports
  // naturalWidth 0.
  EXPECT_EQ(waitJs(view, "document.images.length == 1 && document.images[0].complete"
                         " ? document.images[0].naturalWidth : -1", 0).toInt(), 0)
      << "the picture fails in its page, nothing else happens";

  ASSERT_TRUE(w->documentCommands().FileOpen(path("work/storm.htm"), -1));
  // Fifty ticks within 15 s show the script keeps running, so none of its dialog calls is left
  // waiting on an answer.
  EXPECT_TRUE(waitJs(view, "parseInt(document.title.split(' ')[1]) >= 50", true, 15000).toBool());
  // The window still serves the user.
  QElapsedTimer took;
  took.start();
  // Leaving the storm page for a text must still take under 3 s.
  ASSERT_TRUE(w->documentCommands().FileOpen(path("work/t.txt"), -1));
  EXPECT_LT(took.elapsed(), 3000);
  EXPECT_EQ(w->docKind(), DocKind::Text);

  // None of the storm's or the broken pages' requests reached a dialog, a started program or a
  // desktop handler. The main window stays the only visible top-level widget.
  EXPECT_TRUE(dialogs_.shown().empty());
  EXPECT_FALSE(dialogShown());
  EXPECT_TRUE(programs_.started.empty());
  EXPECT_TRUE(desktop.browser.isEmpty() && desktop.mail.isEmpty() && desktop.local.isEmpty());
  const QWidgetList tops = QApplication::topLevelWidgets();
  EXPECT_EQ(std::count_if(tops.begin(), tops.end(), [](QWidget* t) { return t->isVisible(); }), 1)
      << "no window of the page's own";
}

// ---- The view's own history and the recent list ----

class WebHistoryWindowTest : public WebViewTest {
 protected:
  // Pages a, b and c are each titled with their upper-case letter. Each links to b.htm through the
  // element "next", so clicking it on A opens B.
  void SetUp() override {
    WebViewTest::SetUp();
    for (const char* name : {"a", "b", "c"})
      testsupport::writeAll(path("work/%1.htm").arg(QLatin1String(name)),
                            QStringLiteral("<html><head><title>%1</title></head><body>"
                                           "<a id=\"next\" href=\"b.htm\">next</a></body></html>")
                                .arg(QString::fromLatin1(name).toUpper())
                                .toUtf8());
    testsupport::writeAll(path("work/t.txt"), "text\n");
  }
  // The engine's own history, set against the recent list's steps in each test.
  QWebEngineHistory* steps() const { return view->page()->history(); }
  void waitTitle(const char* title) {
    EXPECT_EQ(waitJs(view, "document.title", QString::fromLatin1(title)).toString().toStdString(), title);
  }
  // Page A, its source changed to text and the page shown again (through a preview copy).
  void previewChangedA(const QString& text) {
    w = start({"/list", path("work/a.htm")});
    view = web(*w).view();
    ASSERT_NE(view, nullptr);
    waitTitle("A");
    w->menuItem("mnu_Edit")->trigger();
    ASSERT_EQ(w->docKind(), DocKind::Text);
    w->TextCmd()->SetText(text);
    w->TextCmd()->SetModified(true);
    w->menuItem("mnu_Edit")->trigger();
  }
  // Each recent item's place in the view's history, counted from 1; 0 marks an item with no place.
  std::vector<int> webSteps() const {
    std::vector<int> result;
    for (const auto& item : w->historyCommands().list().items) result.push_back(item.webStep);
    return result;
  }
  std::unique_ptr<tvx::shell::MainWindow> w;
  QWebEngineView* view = nullptr;
};

TEST_F(WebHistoryWindowTest, BackAndForwardBetweenLinkedPagesStepTheViewWithoutLoading) {
  w = start({"/list", path("work/a.htm")});
  view = web(*w).view();
  ASSERT_NE(view, nullptr);
  waitTitle("A");
  userClick(view, "next");
  // Following the link makes B the document and adds it to the recent list, which is awaited
  // before the list is read.
  waitFor([&] { return w->document().fullPath == path("work/b.htm"); });
  waitTitle("B");
  EXPECT_EQ(steps()->count(), 2);
  EXPECT_EQ(webSteps(), (std::vector<int>{1, 2}));

  // Back to A moves the engine one entry back instead of loading A again. B's entry is kept, and
  // the window's count is the engine's index plus one.
  w->menuItem("mnu_FileLast")->trigger();
  EXPECT_EQ(w->document().fullPath, path("work/a.htm"));
  waitTitle("A");
  EXPECT_EQ(steps()->currentItemIndex(), 0) << "one step back";
  EXPECT_EQ(steps()->count(), 2) << "no new load: the page after it is kept";
  EXPECT_EQ(web(*w).historyPosition(), 1);

  w->menuItem("mnu_FileNext")->trigger();
  EXPECT_EQ(w->document().fullPath, path("work/b.htm"));
  waitTitle("B");
  EXPECT_EQ(steps()->currentItemIndex(), 1);
  EXPECT_EQ(steps()->count(), 2);
  EXPECT_EQ(webSteps(), (std::vector<int>{1, 2}));
}

TEST_F(WebHistoryWindowTest, APageOpenedAfterGoingBackAndThroughATextFollowsTheFurthestPage) {
  // Pages A and B, a text T; Back twice to A, T chosen in the menu, then page C opened:
  // the view goes forward to B's place first, and C comes after it.
  w = start({"/list", path("work/a.htm")});
  view = web(*w).view();
  ASSERT_NE(view, nullptr);
  waitTitle("A");
  ASSERT_TRUE(w->documentCommands().FileOpen(path("work/b.htm"), -1));
  waitTitle("B");
  ASSERT_TRUE(w->documentCommands().FileOpen(path("work/t.txt"), -1));
  EXPECT_EQ(w->docKind(), DocKind::Text);
  // The first Back leaves the text for B. The text never moved the view, so B is still on show and
  // its history is unchanged.
  w->menuItem("mnu_FileLast")->trigger();
  waitTitle("B");
  EXPECT_EQ(steps()->count(), 2) << "the text left the view as it was";
  w->menuItem("mnu_FileLast")->trigger();
  waitTitle("A");
  EXPECT_EQ(steps()->currentItemIndex(), 0);
  // This menu item selects the text, item 2 of the list, while the view stays at A's place.
  w->menuItem("mnu_FileLasted(2)")->trigger();
  EXPECT_EQ(w->document().fullPath, path("work/t.txt"));

  // The view first steps forward to B's place, then loads C. C takes place 3 instead of replacing
  // B, which a load from A's place would have done.
  ASSERT_TRUE(w->documentCommands().FileOpen(path("work/c.htm"), -1));
  waitTitle("C");
  EXPECT_EQ(steps()->count(), 3);
  EXPECT_EQ(steps()->currentItemIndex(), 2);
  EXPECT_EQ(steps()->itemAt(1).url(), QUrl::fromLocalFile(path("work/b.htm"))) << "B kept its place";
  EXPECT_EQ(webSteps(), (std::vector<int>{1, 2, 0, 3}));

  // And back through the text to B: one step of the view.
  w->menuItem("mnu_FileLast")->trigger();
  EXPECT_EQ(w->document().fullPath, path("work/t.txt"));
  w->menuItem("mnu_FileLast")->trigger();
  waitTitle("B");
  EXPECT_EQ(steps()->currentItemIndex(), 1);
  EXPECT_EQ(steps()->count(), 3);
}

TEST_F(WebHistoryWindowTest, ThePageOfASavedSourceIsLoadedAnew) {
  w = start({"/list", path("work/a.htm")});
  view = web(*w).view();
  ASSERT_NE(view, nullptr);
  waitTitle("A");
  // Edit the source, save it, back to the page: the view shows the saved file.
  w->menuItem("mnu_Edit")->trigger();
  ASSERT_EQ(w->docKind(), DocKind::Text);
  w->TextCmd()->SetText(QStringLiteral("<html><head><title>A2</title></head><body>new</body></html>"));
  w->TextCmd()->SetModified(true);
  ASSERT_TRUE(w->documentCommands().SaveCommand());
  w->menuItem("mnu_Edit")->trigger();
  waitTitle("A2");
  // The saved file has the same address as the entry on show, so loading it replaces that entry
  // and the count stays 1.
  EXPECT_EQ(steps()->count(), 1) << "the same file loaded again takes its own place";
}

TEST_F(WebHistoryWindowTest, ALoadedPageLeavesTheDocumentsStateInTheStatusLine) {
  w = start({"/list", path("work/a.htm")});
  view = web(*w).view();
  ASSERT_NE(view, nullptr);
  waitTitle("A");
  // The status is read only after a load has finished, so the text checked is the one the window
  // sets once the page is in.
  waitFor([&] { return web(*w).loadsFinished() > 0; });
  settle();
  EXPECT_EQ(w->statusStrip().statusCaption().toStdString(), "Просмотр Web-документа");
}

TEST_F(WebHistoryWindowTest, AChangedPageIsShownThroughItsPreviewCopyUntilItIsSaved) {
  const QString file = path("work/a.htm");
  const QByteArray saved = testsupport::readAll(file);
  // Back to the page: the changed text shows, the file is untouched, the document still changed.
  ASSERT_NO_FATAL_FAILURE(previewChangedA(QStringLiteral(
      "<html><head><title>A2</title></head><body><a id=\"self\" href=\"#end\">self</a><p id=\"end\">new</p>"
      "</body></html>")));
  waitTitle("A2");
  // The changed text is shown from a copy beside the file with this prefix. The file itself and
  // the document's path are left as they were.
  const QString copy = path("work/~tmp~a.htm");
  EXPECT_EQ(view->url().toLocalFile(), copy);
  EXPECT_EQ(testsupport::readAll(file), saved);
  EXPECT_TRUE(w->documentCommands().IsModified());
  EXPECT_EQ(w->document().fullPath, file);
  // The copy's own links name the document, and following them opens nothing.
  hover(view, "self");
  waitFor([&] { return w->statusStrip().statusCaption().contains("#end"); });
  EXPECT_TRUE(w->statusStrip().statusCaption().contains("/work/a.htm#end")) << w->statusStrip().statusCaption().toStdString();
  EXPECT_FALSE(w->statusStrip().statusCaption().contains("~tmp~"));
  // A link to a fragment of the same page opens no document and adds no item to the recent list.
  userClick(view, "self");
  EXPECT_EQ(w->document().fullPath, file);
  EXPECT_EQ(w->historyCommands().list().items.size(), 1u);

  // Saved: the file itself is on show; the copy goes with the window.
  ASSERT_TRUE(w->documentCommands().SaveCommand());
  waitFor([&] { return view->url().toLocalFile() == file; });
  EXPECT_EQ(view->url().toLocalFile(), file);
  waitTitle("A2");
  EXPECT_TRUE(QFile::exists(copy));
  EXPECT_TRUE(w->close());
  w.reset();
  EXPECT_FALSE(QFile::exists(copy));
}

TEST_F(WebHistoryWindowTest, AChangedPageLeftWithoutSavingIsShownAsItsFileAgain) {
  const QString file = path("work/a.htm");
  const QByteArray saved = testsupport::readAll(file);
  ASSERT_NO_FATAL_FAILURE(
      previewChangedA(QStringLiteral("<html><head><title>A2</title></head><body>discarded</body></html>")));
  waitTitle("A2");
  const QString copy = path("work/~tmp~a.htm");
  ASSERT_TRUE(QFile::exists(copy));

  // Another document, and "Нет" to saving: the edit is gone, and so is its copy.
  dialogs_.answerMessage(tvx::platform::MsgResult::No);
  ASSERT_TRUE(w->documentCommands().FileOpen(path("work/t.txt"), -1));
  EXPECT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_FALSE(QFile::exists(copy));
  EXPECT_EQ(testsupport::readAll(file), saved);

  // Back to the page: the file itself, also after a refresh.
  w->menuItem("mnu_FileLast")->trigger();
  ASSERT_EQ(w->document().fullPath, file);
  ASSERT_EQ(w->docKind(), DocKind::Web);
  waitTitle("A");
  EXPECT_EQ(view->url().toLocalFile(), file);
  // Refresh loads the file again rather than the copy that is gone, and the document is no longer
  // modified.
  w->menuItem("mnu_FontSetDef")->trigger();
  waitFor([&] { return !web(*w).busy(); });
  waitTitle("A");
  EXPECT_EQ(view->url().toLocalFile(), file);
  EXPECT_FALSE(w->documentCommands().IsModified());

  // The page's item counts the file's place again, not the copy's.
  EXPECT_EQ(webSteps(), (std::vector<int>{1, 0}));
  EXPECT_EQ(web(*w).historyPosition(), 1);
}

}  // namespace
