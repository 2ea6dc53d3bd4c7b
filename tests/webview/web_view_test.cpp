// Pages and pictures in the window's web view, their links and their history.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QTcpServer>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>

#include "WindowFixture.h"
#include "webview/WebViewFixture.h"
#include "document/HSRichEdit.h"
#include "settings/Settings.h"
#include "webview/DesktopHandlers.h"
#include "webview/WebViewCommands.h"

namespace {

using testsupport::WebViewTest;
using tvx::document::DocKind;

// The Edit menu item switches a web document to its source in the text editor, and the same item
// switches back; the view created at start must still be the one shown afterwards.
TEST_F(WebViewTest, APageShowsItsFileAndCtrlESwitchesToItsSourceAndBack) {
  // The title and the paragraph are non-ASCII and the page declares utf-8, so matching them
  // against Unicode literals shows the file was decoded as it declares.
  testsupport::writeAll(path("work/page.htm"),
                        "<html><head><meta charset=\"utf-8\"><title>Заголовок</title></head>"
                        "<body><p id=\"x\">текст страницы</p></body></html>");
  auto w = start({"/list", path("work/page.htm")});
  ASSERT_EQ(w->docKind(), DocKind::Web);
  QWebEngineView* view = web(*w).view();
  ASSERT_NE(view, nullptr);
  // The title is awaited first because the page loads asynchronously; once it matches, the
  // one-shot js read below sees the loaded body.
  EXPECT_EQ(waitJs(view, "document.title", QStringLiteral("Заголовок")).toString(), QStringLiteral("Заголовок"));
  EXPECT_EQ(js(view, "document.getElementById('x').textContent").toString(), QStringLiteral("текст страницы"));
  // isVisibleTo checks that the view is shown within the window's widget tree, which does not
  // depend on the test window being on screen.
  EXPECT_TRUE(view->isVisibleTo(w.get()));

  w->menuItem("mnu_Edit")->trigger();  // edit mode: the source in the editor
  EXPECT_EQ(w->docKind(), DocKind::Text);
  EXPECT_TRUE(w->TextCmd()->isVisibleTo(w.get()));
  // A fragment of the written markup, tags included, proves the editor holds the raw source and
  // not the rendered text.
  EXPECT_TRUE(w->TextCmd()->Text().contains(QStringLiteral("<p id=\"x\">текст страницы</p>")));

  w->menuItem("mnu_Edit")->trigger();  // and back to the page
  EXPECT_EQ(w->docKind(), DocKind::Web);
  // The view pointer taken before the edit is checked again, so returning to the page must reuse
  // that view rather than a new one.
  EXPECT_TRUE(view->isVisibleTo(w.get()));
  // The text is awaited rather than read at once, because the page may be loaded again after the
  // switch back.
  EXPECT_EQ(waitJs(view, "document.getElementById('x').textContent", QStringLiteral("текст страницы")).toString(),
            QStringLiteral("текст страницы"));
}

// Each name carries characters with a meaning in HTML or in URLs: double quotes, angle brackets, a
// hash, a percent sequence, entity-like ampersands and non-ASCII letters.
TEST_F(WebViewTest, PicturesWithAwkwardNamesAreShownThroughAnEscapedPage) {
  const QString names[] = {QStringLiteral("plain.png"), QStringLiteral("quote\"onerror=\"x.png"),
                           QStringLiteral("<script>x<.png"), QStringLiteral("hash#1.png"),
                           QStringLiteral("100%25 sure.png"), QStringLiteral("картинка.png"),
                           QStringLiteral("a&amp;b&lt;c.png")};
  // The first plain picture only puts the window into Picture kind; every awkward name is then
  // opened in that same window.
  writePicture(path("work/first.png"), 40, 20);
  auto w = start({"/list", path("work/first.png")});
  ASSERT_EQ(w->docKind(), DocKind::Picture);
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const QString file = path("work/") + name;
    writePicture(file, 40, 20);
    ASSERT_TRUE(w->documentCommands().OpenDocument(file, -1));
    QWebEngineView* view = web(*w).view();
    ASSERT_NE(view, nullptr);
    // The title names the picture as it is; the picture itself was found (its URL survived
    // the name) and nothing else was made of the name.
    EXPECT_EQ(waitJs(view, "document.title", file).toString().toStdString(), file.toStdString());
    // The expression stays -1 until exactly one image has finished loading; 40 is the width
    // writePicture gave the file, so a natural width of 40 shows the file at that escaped path was
    // fetched.
    EXPECT_EQ(waitJs(view, "document.images.length == 1 && document.images[0].complete ? document.images[0].naturalWidth : -1", 40).toInt(), 40);
    // With one body child and a single attribute on the image, the quote and script-like names
    // added neither elements nor attributes.
    EXPECT_EQ(js(view, "document.body.children.length").toInt(), 1);
    EXPECT_EQ(js(view, "document.images[0].attributes.length").toInt(), 1) << "only src";
  }
}

TEST_F(WebViewTest, AFittedPictureTakesTheViewsWidthAndItsPagesStayPrivate) {
  // Writing png into Setup/IEtoWidth before the window starts makes png pictures open fitted to
  // the view's width.
  tvx::settings::WriteIniString("Setup", "IEtoWidth", "png", ini());
  writePicture(path("work/wide.png"), 40, 20);
  auto w = start({"/list", path("work/wide.png")});
  ASSERT_EQ(w->docKind(), DocKind::Picture);
  QWebEngineView* view = web(*w).view();
  ASSERT_NE(view, nullptr);
  // Fitted: far wider than the picture's own 40 pixels, the proportions kept.
  ASSERT_EQ(waitJs(view, "document.images.length == 1 && document.images[0].complete && document.images[0].width > 100",
                   true).toBool(),
            true);
  // The picture was written 40 by 20, so width divided by height, truncated by toInt, is 2 only if
  // scaling kept the proportions.
  EXPECT_EQ(js(view, "document.images[0].width / document.images[0].height").toInt(), 2);

  const QString folder = web(*w).pageFolder();
  ASSERT_FALSE(folder.isEmpty());
  // The mask collects every group and other permission bit, so an empty result means only the
  // owner can reach the page folder.
  EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                               QFile::WriteOther | QFile::ExeGroup | QFile::ExeOther),
            QFile::Permissions());
  EXPECT_TRUE(QFileInfo(web(*w).picturePage()).isFile());
  // The folder path was copied into a QString before the window is destroyed, so it can still be
  // checked after reset.
  w.reset();
  EXPECT_FALSE(QFileInfo::exists(folder)) << "the pages go with the window";
}

// Each press of 1 toggles png in the stored list: "$;jpg" becomes "$;jpg;png" and back again,
// while jpg is left untouched throughout.
TEST_F(WebViewTest, KeyOneOnThePageTogglesFitToWidthAndTheSettingFollows) {
  writePicture(path("work/pic.png"), 40, 20);
  auto w = start({"/list", path("work/pic.png")});
  ASSERT_EQ(w->docKind(), DocKind::Picture);
  QWebEngineView* view = web(*w).view();
  ASSERT_NE(view, nullptr);
  // The expression gives -1 until exactly one image is complete, so waiting for 40 passes only
  // once the picture shows at its natural width.
  const QString width = QStringLiteral("document.images.length == 1 && document.images[0].complete"
                                       " ? document.images[0].width : -1");
  ASSERT_EQ(waitJs(view, width, 40).toInt(), 40);
  const auto pressOne = [&] {
    // Keys go to the view's focus proxy, the widget that takes the page's input. A failing ASSERT
    // here returns only from the lambda, not from the test.
    QWidget* keys = view->focusProxy();
    ASSERT_NE(keys, nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    QApplication::sendEvent(keys, &press);
  };
  pressOne();
  // A width above 100 is mapped to 1000, giving waitJs one fixed value to wait for; EXPECT_GT then
  // rejects the -1 that remains on a timeout.
  EXPECT_GT(waitJs(view, QStringLiteral("(") + width + QStringLiteral(") > 100 ? 1000 : -1"), 1000).toInt(), 100);
  EXPECT_EQ(tvx::settings::ReadIniString("Setup", "IEtoWidth", ini()), QStringLiteral("$;jpg;png"));
  // The menu check mark must follow the setting changed from the page.
  EXPECT_TRUE(w->menuItem("mnu_SetupIEPictersWidth")->isChecked());
  pressOne();
  EXPECT_EQ(waitJs(view, width, 40).toInt(), 40);
  EXPECT_EQ(tvx::settings::ReadIniString("Setup", "IEtoWidth", ini()), QStringLiteral("$;jpg"));
  EXPECT_FALSE(w->menuItem("mnu_SetupIEPictersWidth")->isChecked());
}

TEST_F(WebViewTest, AShownPictureTakesTheWindowsKeysWithoutAClick) {
  writePicture(path("work/pic.png"), 40, 20);
  auto w = start({"/list", path("work/pic.png")});
  ASSERT_EQ(w->docKind(), DocKind::Picture);
  QWebEngineView* view = web(*w).view();
  ASSERT_NE(view, nullptr);
  // A finished load and a completed image are both awaited, so the keys below reach a page that is
  // fully shown.
  waitFor([&] { return web(*w).loadsFinished() > 0; });
  ASSERT_EQ(waitJs(view, "document.images.length == 1 && document.images[0].complete", true).toBool(), true);
  settle();
  // Keys typed into the window, wherever its focus is: the user never clicked the page.
  QTest::keyClick(w->windowHandle(), Qt::Key_1);
  waitFor([&] { return w->menuItem("mnu_SetupIEPictersWidth")->isChecked(); });
  EXPECT_TRUE(w->menuItem("mnu_SetupIEPictersWidth")->isChecked());
  QTest::keyClick(w->windowHandle(), Qt::Key_2);
  waitFor([&] { return w->menuItem("mnu_SetupIEPictersHeight")->isChecked(); });
  EXPECT_TRUE(w->menuItem("mnu_SetupIEPictersHeight")->isChecked());
  // Closing happens asynchronously, so the window's hiding is awaited before it is checked.
  QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
  waitFor([&] { return !w->isVisible(); });
  EXPECT_FALSE(w->isVisible()) << "Esc closes the window";
}

TEST_F(WebViewTest, PageKeysStepThroughTheFileManagersListWhileAPictureIsShown) {
  for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) writePicture(path("work/") + name, 40, 20);
  // The ini is rewritten as a whole before start, so the window begins with this single Setup
  // entry.
  testsupport::writeAll(ini(), "[Setup]\r\nIsQuickFiles=-1\r\n");
  // Starting on b.png of a to d: PageDown gives c, End d, PageUp c, Home a; the Alt rows repeat
  // the moves, ending with Alt+PageDown from a to b.
  auto w = start({"/list", path("work/b.png")});
  ASSERT_EQ(w->docKind(), DocKind::Picture);
  QWebEngineView* view = web(*w).view();
  ASSERT_NE(view, nullptr);
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers held;
    const char* shown;
  } steps[] = {
      {Qt::Key_PageDown, Qt::NoModifier, "c.png"}, {Qt::Key_End, Qt::NoModifier, "d.png"},
      {Qt::Key_PageUp, Qt::NoModifier, "c.png"},   {Qt::Key_Home, Qt::NoModifier, "a.png"},
      {Qt::Key_End, Qt::AltModifier, "d.png"},     {Qt::Key_PageUp, Qt::AltModifier, "c.png"},
      {Qt::Key_Home, Qt::AltModifier, "a.png"},    {Qt::Key_PageDown, Qt::AltModifier, "b.png"},
  };
  for (const auto& step : steps) {
    // SCOPED_TRACE labels any failure with the key combination, such as Alt+End.
    SCOPED_TRACE(QKeySequence(step.key | step.held).toString().toStdString());
    // Before each key, the previous picture must have loaded and the view must not be busy, so
    // every key acts on a settled page.
    waitFor([&] { return view->focusProxy() != nullptr && web(*w).loadsFinished() > 0 && !web(*w).busy(); });
    ASSERT_NE(view->focusProxy(), nullptr);
    QTest::keyClick(view->focusProxy(), step.key, step.held);
    // The keys are let go: the list must not take Alt for a held key.
    QTest::keyRelease(view->focusProxy(), Qt::Key_Alt, Qt::NoModifier);
    // The open document changes asynchronously; it is awaited and then compared as std strings, so
    // a failure prints both paths.
    waitFor([&] { return w->document().fullPath == path("work/") + step.shown; });
    EXPECT_EQ(w->document().fullPath.toStdString(), (path("work/") + step.shown).toStdString());
    EXPECT_EQ(w->docKind(), DocKind::Picture);
  }
}

// The script calls alert, confirm and prompt, then writes their results into the title.
TEST_F(WebViewTest, ScriptBoxesShowNothingAndAnswerNo) {
  testsupport::writeAll(path("work/alert.htm"),
                        "<html><body><script>alert('a'); var c = confirm('c'); var p = prompt('p', 'd');"
                        "document.title = 'after:' + c + ':' + p;</script></body></html>");
  auto w = start({"/list", path("work/alert.htm")});
  QWebEngineView* view = web(*w).view();
  ASSERT_NE(view, nullptr);
  // A title of "after:false:null" means confirm answered false and prompt returned null, as a
  // cancelled box would.
  EXPECT_EQ(waitJs(view, "document.title", QStringLiteral("after:false:null")).toString(),
            QStringLiteral("after:false:null"));
  EXPECT_FALSE(dialogShown());
  EXPECT_TRUE(dialogs_.shown().empty());
}

// A fixture whose page holds one link of each kind, with a RecordingDesktop installed so that
// every hand-off is recorded in its mail, browser or local list.
class WebLinksTest : public WebViewTest {
 protected:
  void SetUp() override {
    WebViewTest::SetUp();
    testsupport::writeAll(path("work/note.txt"), "простой текст\n");
    testsupport::writeAll(path("work/data.bin"), "bytes");
    testsupport::writeAll(path("work/links.htm"),
                          "<html><head><title>links</title></head><body>"
                          "<a id=\"mail\" href=\"mailto:someone@example.org\">mail</a>"
                          "<a id=\"remote\" href=\"https://example.org/page\">remote</a>"
                          "<a id=\"txt\" href=\"note.txt\">text</a>"
                          "<a id=\"bin\" href=\"data.bin\">binary</a>"
                          "<a id=\"gone\" href=\"missing.bin\">missing</a>"
                          "<a id=\"js\" href=\"javascript:void(0)\">script</a>"
                          "<p><a id=\"newRemote\" target=\"_blank\" href=\"https://example.org/new\">new remote</a></p>"
                          "<p><a id=\"newMail\" target=\"_blank\" href=\"mailto:other@example.org\">new mail</a></p>"
                          "<p><a id=\"newTxt\" target=\"_blank\" href=\"note.txt\">new text</a></p>"
                          "</body></html>");
    // The recording handlers are set right after start and the title is awaited, so every test
    // begins on a loaded page before any click.
    w = start({"/list", path("work/links.htm")});
    web(*w).SetDesktopHandlers(&desktop);
    view = web(*w).view();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(waitJs(view, "document.title", QStringLiteral("links")).toString(), QStringLiteral("links"));
  }
  QPoint hover(const char* id) { return WebViewTest::hover(view, id); }
  void userClick(const char* id) { WebViewTest::userClick(view, id); }
  // A page's script clicking the link.
  void scriptClick(const char* id) {
    // click() called from the page's own script makes a synthetic click, which the tests use to
    // check that only the user's clicks are routed.
    js(view, QStringLiteral("document.getElementById('%1').click()").arg(QLatin1String(id)));
    settle();
  }
  std::unique_ptr<tvx::shell::MainWindow> w;
  QWebEngineView* view = nullptr;
  testsupport::RecordingDesktop desktop;
};

TEST_F(WebLinksTest, MailGoesToTheMailHandlerOnAClickAndThePageStays) {
  scriptClick("mail");
  // The list is read right after the script click has settled; an empty list shows the synthetic
  // click routed nothing.
  EXPECT_TRUE(desktop.mail.isEmpty()) << "a script is not a click";
  userClick("mail");
  waitFor([&] { return !desktop.mail.isEmpty(); });
  EXPECT_EQ(desktop.mail, QStringList{QStringLiteral("mailto:someone@example.org")});
  // A mail link must leave both the page and the open document where they were.
  EXPECT_EQ(js(view, "document.title").toString(), QStringLiteral("links"));
  EXPECT_EQ(w->document().fullPath, path("work/links.htm"));
}

TEST_F(WebLinksTest, RemoteLinksReachTheBrowserOnlyWhenTheUserClicksThem) {
  scriptClick("remote");
  EXPECT_TRUE(desktop.browser.isEmpty()) << "a script clicking the link";
  userClick("remote");
  waitFor([&] { return !desktop.browser.isEmpty(); });
  EXPECT_EQ(desktop.browser, QStringList{QStringLiteral("https://example.org/page")});
  EXPECT_EQ(js(view, "document.title").toString(), QStringLiteral("links")) << "the page stays";
  EXPECT_EQ(w->document().fullPath, path("work/links.htm"));

  // Later, a script sends the page to the address of the link under the pointer.
  QTest::qWait(1200);
  // linkHovered is emitted by hand so the link seems to be under the pointer; the script's
  // navigation to that same address must still not count as a click, leaving one browser entry.
  Q_EMIT view->page()->linkHovered(QStringLiteral("https://example.org/page"));
  js(view, "location.href = 'https://example.org/page'");
  settle();
  EXPECT_EQ(desktop.browser.size(), 1) << "a script is not a click";
}

TEST_F(WebLinksTest, ALinkToATextFileOpensItHereAsText) {
  // A link to a text file opens it in this window as a Text document, handing nothing to the
  // browser or the local handler.
  userClick("txt");
  waitFor([&] { return w->document().fullPath == path("work/note.txt"); });
  EXPECT_EQ(w->document().fullPath, path("work/note.txt"));
  EXPECT_EQ(w->docKind(), DocKind::Text);
  EXPECT_TRUE(w->TextCmd()->Text().startsWith(QStringLiteral("простой текст")));
  EXPECT_TRUE(desktop.browser.isEmpty() && desktop.local.isEmpty());
  // A followed link is an opening like any other: Back leads to the page again, and the
  // status line shows the document's state.
  EXPECT_TRUE(w->menuItem("mnu_FileLast")->isEnabled());
  settle();
  // The caption is read after settle, so it is the text document's state and not a leftover link
  // caption.
  EXPECT_EQ(w->statusStrip().statusCaption().toStdString(), "Просмотр текстового документа");
}

// Links with target _blank go to the same handlers as plain links, and still only on a user click.
TEST_F(WebLinksTest, LinksForANewWindowWorkOnAPlainClick) {
  scriptClick("newRemote");
  EXPECT_TRUE(desktop.browser.isEmpty()) << "a script is not a click";
  userClick("newRemote");
  waitFor([&] { return !desktop.browser.isEmpty(); });
  EXPECT_EQ(desktop.browser, QStringList{QStringLiteral("https://example.org/new")});
  userClick("newMail");
  waitFor([&] { return !desktop.mail.isEmpty(); });
  EXPECT_EQ(desktop.mail, QStringList{QStringLiteral("mailto:other@example.org")});
  EXPECT_EQ(js(view, "document.title").toString(), QStringLiteral("links")) << "the page stays";
  EXPECT_EQ(w->document().fullPath, path("work/links.htm"));

  // A file of the program's own opens here, as the same link without a target would.
  userClick("newTxt");
  waitFor([&] { return w->document().fullPath == path("work/note.txt"); });
  EXPECT_EQ(w->document().fullPath, path("work/note.txt"));
  EXPECT_EQ(w->docKind(), DocKind::Text);
  // programs_.started stays empty, so opening the text file started no process of the program.
  EXPECT_TRUE(programs_.started.empty()) << "no window of its own";
  // The browser list still holds only the earlier remote link.
  EXPECT_EQ(desktop.browser.size(), 1);
}

TEST_F(WebLinksTest, CtrlOnALocalLinkShowsTheFileInAViewOfItsOwn) {
  // The click is made with Ctrl held; a separate Ctrl release is then sent to the window so the
  // modifier does not stay down.
  WebViewTest::userClick(view, "txt", Qt::ControlModifier);
  QTest::keyRelease(w->windowHandle(), Qt::Key_Control);
  waitFor([&] { return !desktop.local.isEmpty(); });
  EXPECT_EQ(desktop.local, QStringList{path("work/note.txt")});
  // A Ctrl click hands the text file to the local handler and leaves the open document unchanged.
  EXPECT_EQ(w->document().fullPath, path("work/links.htm"));
  EXPECT_TRUE(desktop.browser.isEmpty()) << "never handed to a program that might run it";
}

TEST_F(WebLinksTest, ForeignFilesOpenOnlyOnAClickAndAMissingOneIsReported) {
  scriptClick("bin");
  EXPECT_TRUE(desktop.local.isEmpty());
  userClick("bin");
  waitFor([&] { return !desktop.local.isEmpty(); });
  EXPECT_EQ(desktop.local, QStringList{path("work/data.bin")});

  // The message box answer is queued before the click, so the not-found report is answered without
  // blocking.
  dialogs_.answerMessage(tvx::platform::MsgResult::Ok);
  userClick("gone");
  waitFor([&] { return !dialogs_.shown().empty(); });
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].text.toStdString(),
            QStringLiteral("Файл '%1' не найден!").arg(path("work/missing.bin")).toStdString());
  // The missing file is only reported; the local list still holds just data.bin.
  EXPECT_EQ(desktop.local.size(), 1);
  EXPECT_EQ(w->document().fullPath, path("work/links.htm"));
}

TEST_F(WebLinksTest, ScriptLinksAreNotRouted) {
  // A javascript: link must reach no handler and must not change the document or the page.
  userClick("js");
  EXPECT_TRUE(desktop.mail.isEmpty());
  EXPECT_TRUE(desktop.browser.isEmpty());
  EXPECT_TRUE(desktop.local.isEmpty());
  EXPECT_EQ(w->document().fullPath, path("work/links.htm"));
  EXPECT_EQ(js(view, "document.title").toString(), QStringLiteral("links"));
}

// Back and Forward step the recent list; for web documents the view shows each page again.
TEST_F(WebViewTest, BackAndForwardFollowThePageAndTheDocumentFollowsThem) {
  testsupport::writeAll(path("work/a.htm"), "<html><head><title>A</title></head><body><a id=\"b\" href=\"b.htm\">b</a></body></html>");
  testsupport::writeAll(path("work/b.htm"), "<html><head><title>B</title></head><body>b</body></html>");
  auto w = start({"/list", path("work/a.htm")});
  QWebEngineView* view = web(*w).view();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(waitJs(view, "document.title", QStringLiteral("A")).toString(), QStringLiteral("A"));
  QAction* back = w->menuItem("mnu_FileLast");
  QAction* forward = w->menuItem("mnu_FileNext");
  // A freshly started window has no recent documents, so neither direction is enabled.
  EXPECT_FALSE(back->isEnabled());
  EXPECT_FALSE(forward->isEnabled());

  // Opening b.htm adds a step to the recent list; Back becomes enabled asynchronously, so it is
  // awaited.
  w->documentCommands().FileOpen(path("work/b.htm"), -1);
  ASSERT_EQ(waitJs(view, "document.title", QStringLiteral("B")).toString(), QStringLiteral("B"));
  waitFor([&] { return back->isEnabled(); });
  EXPECT_TRUE(back->isEnabled());
  EXPECT_FALSE(forward->isEnabled());

  // Back shows a.htm again; as a.htm was the first step Back is disabled, while Forward keeps
  // b.htm ahead.
  back->trigger();
  EXPECT_EQ(waitJs(view, "document.title", QStringLiteral("A")).toString(), QStringLiteral("A"));
  waitFor([&] { return w->document().fullPath == path("work/a.htm"); });
  EXPECT_EQ(w->document().fullPath, path("work/a.htm"));
  EXPECT_FALSE(back->isEnabled());
  EXPECT_TRUE(forward->isEnabled()) << "the step back kept the page ahead";

  forward->trigger();
  EXPECT_EQ(waitJs(view, "document.title", QStringLiteral("B")).toString(), QStringLiteral("B"));
  waitFor([&] { return w->document().fullPath == path("work/b.htm"); });
  EXPECT_EQ(w->document().fullPath, path("work/b.htm"));

  // The source of the page: the recent list steps documents in either layout.
  w->menuItem("mnu_Edit")->trigger();
  // In the source layout of b.htm, Back stays enabled, since the recent list is independent of how
  // the document is shown.
  EXPECT_EQ(w->docKind(), DocKind::Text);
  EXPECT_TRUE(back->isEnabled());
}

TEST_F(WebLinksTest, TheStatusTextNamesTheLinkUnderThePointer) {
  // Hovering a link puts its URL in the status caption.
  hover("remote");
  waitFor([&] { return w->statusStrip().statusCaption() == QStringLiteral("https://example.org/page"); });
  EXPECT_EQ(w->statusStrip().statusCaption().toStdString(), "https://example.org/page");
  // Off the link: the document's state again.
  QTest::mouseMove(view->focusProxy(), QPoint(view->width() - 5, view->height() - 5));
  waitFor([&] { return w->statusStrip().statusCaption() == QStringLiteral("Просмотр Web-документа"); });
  EXPECT_EQ(w->statusStrip().statusCaption().toStdString(), "Просмотр Web-документа");
}

// A local TCP server counts connections while the page's image points at it; onerror sets the
// title to refused.
TEST_F(WebViewTest, APageFetchesNothingFromTheNetwork) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  int connections = 0;
  QObject::connect(&server, &QTcpServer::newConnection, [&] { ++connections; });
  // The port comes from the listening server, so the image address would connect if the page were
  // allowed to fetch it.
  const QByteArray remote = "http://127.0.0.1:" + QByteArray::number(server.serverPort()) + "/x.png";
  testsupport::writeAll(path("work/net.htm"), "<html><head><title>net</title></head><body><img src=\"" + remote +
                                                  "\" onerror=\"document.title = 'refused'\"></body></html>");
  auto w = start({"/list", path("work/net.htm")});
  QWebEngineView* view = web(*w).view();
  ASSERT_NE(view, nullptr);
  // The refused title shows the image load failed, and zero connections show it failed without the
  // server ever being contacted.
  EXPECT_EQ(waitJs(view, "document.title", QStringLiteral("refused")).toString(), QStringLiteral("refused"));
  EXPECT_EQ(connections, 0);
}

}  // namespace
