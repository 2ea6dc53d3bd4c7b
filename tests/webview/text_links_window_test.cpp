// Links in a text document, through the window: the status line names the link under the
// pointer, a double-click follows it (here, in the browser or the mail program, or in a
// window of its own with Shift), and a press on it selects it or puts the caret at it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "WindowFixture.h"
#include "document/HSRichEdit.h"
#include "filelists/HistoryCommands.h"
#include "webview/WebViewFixture.h"

namespace {

using tvx::document::DocKind;
using tvx::platform::MsgResult;

class TextLinksWindowTest : public testsupport::WebViewTest {
 protected:
  void SetUp() override {
    WebViewTest::SetUp();
    target = path("work/target.txt");
    testsupport::writeAll(target, "target text\n");
    fileLink = QUrl::fromLocalFile(target).toString();
    testsupport::writeAll(path("work/links.txt"), ("file " + fileLink +
                                                   " here\n"
                                                   "mail mailto:someone@example.org here\n"
                                                   "site http://example.org/page here\n"
                                                   "web www.example.org here\n")
                                                      .toUtf8());
    w = start({"/edit", path("work/links.txt")});
    ASSERT_EQ(w->docKind(), DocKind::Text);
    web(*w).SetDesktopHandlers(&desktop);
    edit = w->TextCmd();
    viewport = edit->RichEdithWnd()->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"));
    ASSERT_NE(viewport, nullptr);
    QApplication::processEvents();
  }
  void TearDown() override {
    if (w) w->close();
    w.reset();
    WebViewTest::TearDown();
  }

  // Where a text of the document starts, counting a paragraph end as one character.
  int startOf(const QString& text) const {
    const int at = int(edit->Text().replace(QLatin1String("\r\n"), QLatin1String("\r")).indexOf(text));
    EXPECT_GE(at, 0) << text.toStdString();
    return at;
  }
  // A point on the character at pos.
  QPoint pointAt(int pos) const {
    int x = 0, y = 0;
    edit->GetPosFromChar(pos, x, y);
    return QPoint(x + 2, y + 4);
  }
  void moveTo(int pos) {
    const QPoint at = pointAt(pos);
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QApplication::processEvents();
  }
  // The user's double-click on the character at pos, with the keys held.
  void doubleClick(int pos, Qt::KeyboardModifiers held = Qt::NoModifier) {
    moveTo(pos);
    const QPoint at = pointAt(pos);
    QTest::mouseClick(viewport, Qt::LeftButton, held, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, held, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, held, at);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  void letGo(Qt::Key key) {
    QTest::keyRelease(edit->RichEdithWnd(), key, Qt::NoModifier);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  QString caption() const { return w->statusStrip().statusCaption(); }
  // Everything handed outside the window: to the browser, the mail program, the file view.
  std::vector<std::string> outside() const {
    std::vector<std::string> all;
    for (const QStringList* list : {&desktop.browser, &desktop.mail, &desktop.local})
      for (const QString& item : *list) all.push_back(item.toStdString());
    return all;
  }
  void clearOutside() { desktop.browser.clear(), desktop.mail.clear(), desktop.local.clear(); }

  std::unique_ptr<tvx::shell::MainWindow> w;
  tvx::document::HSRichEdit* edit = nullptr;
  QWidget* viewport = nullptr;
  QString target, fileLink;
  testsupport::RecordingDesktop desktop;
};

TEST_F(TextLinksWindowTest, TheStatusLineNamesTheLinkUnderThePointerUntilItIsLeft) {
  const QString mode = caption();
  ASSERT_EQ(mode.toStdString(), "Правка текстового документа");
  moveTo(startOf("http://") + 3);
  EXPECT_EQ(caption().toStdString(), "http://example.org/page");
  EXPECT_EQ(w->statusStrip().statusIcon(), 1);
  moveTo(startOf("/page") + 2);
  EXPECT_EQ(caption().toStdString(), "http://example.org/page") << "still on the same link";
  // Straight onto another link, then off every link.
  moveTo(startOf("www.") + 1);
  EXPECT_EQ(caption().toStdString(), "www.example.org");
  moveTo(startOf("web ") + 1);
  EXPECT_EQ(caption(), mode);
  EXPECT_EQ(w->statusStrip().statusIcon(), 0);
  // A document opened while the pointer is on a link shows its own state.
  moveTo(startOf("mailto:") + 2);
  ASSERT_NE(caption(), mode);
  ASSERT_TRUE(w->documentCommands().FileOpen(target, -1));
  EXPECT_EQ(caption(), mode);
}

TEST_F(TextLinksWindowTest, ADoubleClickFollowsTheLinkByItsKindAndTheKeysHeld) {
  const struct {
    const char* name;
    const char* link;
    Qt::KeyboardModifiers held;
    std::vector<std::string> outside;  // what went outside the window
  } cases[] = {
      {"remote", "http://", Qt::NoModifier, {"http://example.org/page"}},
      {"remote, Shift", "http://", Qt::ShiftModifier, {"http://example.org/page"}},
      {"site without a scheme", "www.", Qt::NoModifier, {"http://www.example.org"}},
      {"mail", "mailto:", Qt::NoModifier, {"mailto:someone@example.org"}},
      {"local file, Ctrl: a view of its own", "file:", Qt::ControlModifier, {target.toStdString()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clearOutside();
    doubleClick(startOf(QString::fromLatin1(c.link)) + 2, c.held);
    letGo(c.held == Qt::ShiftModifier ? Qt::Key_Shift : Qt::Key_Control);
    EXPECT_EQ(outside(), c.outside);
    EXPECT_EQ(w->document().fullPath, path("work/links.txt"));
    EXPECT_TRUE(programs_.started.empty());
    // The link is selected.
    int start = 0, end = 0;
    edit->GetSelection(start, end);
    EXPECT_EQ(start, startOf(QString::fromLatin1(c.link)));
  }

  // A local file opens here as a document of the window, recorded as any other opening,
  // with its state in the status line.
  clearOutside();
  doubleClick(startOf("file:") + 2);
  EXPECT_EQ(w->document().fullPath, target);
  EXPECT_TRUE(edit->Text().startsWith(QStringLiteral("target text")));
  EXPECT_EQ(w->historyCommands().list().items.back().path, target);
  EXPECT_TRUE(w->menuItem("mnu_FileLast")->isEnabled());
  EXPECT_EQ(caption().toStdString(), "Правка текстового документа");
  EXPECT_TRUE(outside().empty());
}

TEST_F(TextLinksWindowTest, ShiftOpensALocalLinkInAWindowOfItsOwnOnceTheKeyIsLetGo) {
  const int link = startOf("file:") + 2;
  doubleClick(link, Qt::ShiftModifier);
  EXPECT_TRUE(programs_.started.empty()) << "not while Shift is held";
  letGo(Qt::Key_Shift);
  ASSERT_EQ(programs_.started.size(), 1u);
  EXPECT_EQ(programs_.started[0].arguments, (QStringList{QStringLiteral("/edit"), target}));
  EXPECT_EQ(w->document().fullPath, path("work/links.txt")) << "this window keeps its document";

  // An edit between the click and the release calls it off.
  doubleClick(link, Qt::ShiftModifier);
  edit->SetSelection(0, 0);
  QTest::keyClick(edit->RichEdithWnd(), Qt::Key_X, Qt::ShiftModifier, 5);
  letGo(Qt::Key_Shift);
  EXPECT_EQ(programs_.started.size(), 1u);
}

TEST_F(TextLinksWindowTest, APressOnALinkSelectsItOrWithShiftPutsTheCaretAtItsStart) {
  const int link = startOf("http://");
  const int end = link + int(QStringLiteral("http://example.org/page").size());
  moveTo(link + 5);
  QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, pointAt(link + 5));
  QApplication::processEvents();
  int start = 0, stop = 0;
  edit->GetSelection(start, stop);
  EXPECT_EQ(std::make_pair(start, stop), std::make_pair(link, end));
  QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, pointAt(link + 5));
  for (QWidget* popup = QApplication::activePopupWidget(); popup; popup = QApplication::activePopupWidget())
    popup->close();

  edit->SetSelection(0, 0);
  moveTo(link + 9);
  QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, pointAt(link + 9));
  QApplication::processEvents();
  letGo(Qt::Key_Shift);
  edit->GetSelection(start, stop);
  EXPECT_EQ(std::make_pair(start, stop), std::make_pair(link, link));
  EXPECT_TRUE(outside().empty());
  EXPECT_TRUE(programs_.started.empty());
}

}  // namespace
