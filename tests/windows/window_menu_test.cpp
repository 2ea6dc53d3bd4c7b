// The Window menu, Ctrl+Tab and F9 through the window, with other windows played by
// registries in threads of their own; the stored size and position through the menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include "../document/EditorTestSupport.h"
#include "../textops/TextOpsWindow.h"
#include "PeerWindow.h"
#include "host/StatusStrip.h"
#include "host/WebViewKeys.h"
#include "settings/Settings.h"
#include "windows/WindowCommands.h"
#include "windows/WindowList.h"

namespace {

using tvx::host::StatusStrip;
using tvx::platform::MsgIcon;
using tvx::platform::WindowRequest;
using windowstest::Peer;
using windowstest::Record;

class WindowMenuTest : public textopstest::TextOpsWindowTest {
 protected:
  // Setting windowFolder_ to this before Open puts this window in the same folder as the Peer
  // records, so they see one another.
  QString folder() const { return path("run/tavrinox"); }
  tvx::windows::WindowCommands& windows() { return w->windowCommands(); }
  QString statusText() { return w->statusStrip().statusCaption(); }
  QString setupKey(const char* key) {
    return tvx::settings::ReadIniString("Setup", QString::fromLatin1(key), ini());
  }
  void pressCtrlTab() { editortest::pressKey(edit(), Qt::Key_Tab, Qt::ControlModifier); }
  // The Ctrl key let go, as the desktop reports it: the event still carries Ctrl.
  void releaseCtrl(QWidget* target) {
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
    QApplication::sendEvent(target, &release);
  }
  QStringList listCaptions() {
    QStringList captions;
    // A checked item gets a star, so "doc.txt*" reads as a list holding only this window, marked
    // as the current one.
    for (QAction* a : w->menu("mnu_ListWin")->actions()) captions << a->text() + (a->isChecked() ? "*" : "");
    return captions;
  }
};

TEST_F(WindowMenuTest, AloneTheListHasThisWindowAndCtrlTabComesBackToIt) {
  Open("text");  // no folder: the window works alone
  // Showing the Window menu fills the window list. It is hidden again at once, before the items
  // are read.
  w->menu("mnu_Window")->popup({0, 0});
  w->menu("mnu_Window")->hide();
  EXPECT_EQ(listCaptions(), QStringList{"doc.txt*"});

  // With one window, Ctrl+Tab still starts a cycle and shows position 1 of 1 with the this-window
  // icon. Letting Ctrl go ends the cycle, and the usual status caption comes back.
  pressCtrlTab();
  EXPECT_TRUE(windows().cycling());
  EXPECT_EQ(statusText(), QString("[1:1]  doc.txt"));
  EXPECT_EQ(w->statusStrip().statusIcon(), StatusStrip::kIconThisWindow);
  releaseCtrl(edit().RichEdithWnd());
  EXPECT_FALSE(windows().cycling());
  EXPECT_EQ(statusText(), QString("Правка текстового документа"));
}

TEST_F(WindowMenuTest, CtrlTabStepsThroughTheWindowsAndLettingGoActivatesTheTarget) {
  windowFolder_ = folder();
  // Record takes the pid, title, last activation and registration time. c was activated at 2000,
  // after b at 1000, so c stands earlier in the list. Its upper-case suffix still marks it as a
  // window of the program.
  Peer b(folder(), Record(900001, "b.txt - Tavrinox", 1000, 1));
  Peer c(folder(), Record(900002, "c.txt - TAVRINOX", 2000, 2));
  ASSERT_TRUE(b.registered() && c.registered());
  Open("text");

  pressCtrlTab();
  // The list of the cycle, taken once at its start: c was activated after b.
  const auto& list = windows().programWindows();
  ASSERT_EQ(list.size(), 3u);
  const int own = windows().ownIndex();
  EXPECT_LT(tvx::windows::IndexOfPid(list, 900002), tvx::windows::IndexOfPid(list, 900001));
  // The cycle text is the one-based position, the count, two blanks and the caption without the
  // suffix, for example "[2:3]  b.txt".
  const auto captionAt = [&](int i) {
    return QString("[%1:3]  ").arg(i + 1) + tvx::windows::ListCaption(list[size_t(i)].title);
  };
  // The first press already steps one past this window, and the steps wrap modulo 3.
  EXPECT_EQ(statusText(), captionAt((own + 1) % 3));
  EXPECT_EQ(w->statusStrip().statusIcon(), StatusStrip::kIconOtherWindow);
  // Tab let go while Ctrl is held: the cycle goes on.
  EXPECT_TRUE(windows().cycling());
  pressCtrlTab();
  EXPECT_EQ(statusText(), captionAt((own + 2) % 3));
  pressCtrlTab();
  // The third press comes back to this window, so the caption is doc.txt and the this-window icon
  // returns.
  EXPECT_EQ(statusText(), captionAt(own));
  EXPECT_EQ(statusText(), QString("[%1:3]  doc.txt").arg(own + 1));
  EXPECT_EQ(w->statusStrip().statusIcon(), StatusStrip::kIconThisWindow);
  // The fourth press wraps to own + 1 again. Letting Ctrl go there sends Activate to that peer
  // only, and no message box is shown.
  pressCtrlTab();
  const qint64 target = list[size_t((own + 1) % 3)].pid;
  releaseCtrl(edit().RichEdithWnd());
  EXPECT_FALSE(windows().cycling());
  Peer& chosen = target == 900001 ? b : c;
  Peer& other = target == 900001 ? c : b;
  // The number given to requests is the count of requests this peer is expected to have received
  // so far.
  EXPECT_EQ(chosen.requests(1), std::vector<WindowRequest>{WindowRequest::Activate});
  EXPECT_TRUE(other.requests(0).empty());
  EXPECT_EQ(dialogs_.shown().size(), 0u);
}

TEST_F(WindowMenuTest, TheListMenuShowsEveryWindowAndActivatesTheChosenOne) {
  windowFolder_ = folder();
  // Brackets, a star and a Cyrillic word in the title all stay in the menu text; only the program
  // suffix is cut.
  Peer b(folder(), Record(900001, "b [*].txt <изменен> - Tavrinox", 1000, 1));
  Open("text");
  w->menu("mnu_Window")->popup({0, 0});
  w->menu("mnu_Window")->hide();
  ASSERT_EQ(windows().programWindows().size(), 2u);
  // Items are named by list index. With two windows, the other's index is whichever of 0 and 1
  // this window is not.
  const int other = 1 - windows().ownIndex();
  EXPECT_EQ(w->menuItem(QString("mnu_ListWind(%1)").arg(other))->text(), QString("b [*].txt <изменен>"));
  EXPECT_TRUE(w->menuItem(QString("mnu_ListWind(%1)").arg(windows().ownIndex()))->isChecked());
  EXPECT_FALSE(w->menuItem(QString("mnu_ListWind(%1)").arg(other))->isChecked());
  w->menuItem(QString("mnu_ListWind(%1)").arg(other))->trigger();
  EXPECT_EQ(b.requests(1), std::vector<WindowRequest>{WindowRequest::Activate});

  // F9: the same list as a pop-up.
  editortest::pressKey(edit(), Qt::Key_F9, Qt::NoModifier);
  EXPECT_TRUE(w->menu("mnu_ListWin")->isVisible());
  w->menu("mnu_ListWin")->hide();
}

TEST_F(WindowMenuTest, MinimiseAllCloseOthersAndCloseAll) {
  windowFolder_ = folder();
  Peer b(folder(), Record(900001, "b.txt - Tavrinox"));
  Peer c(folder(), Record(900002, "c.txt - Tavrinox"));
  Open("text");

  // Minimise all sends Minimize to each peer and also minimises this window.
  Trigger("mnu_WinIconicAll");
  EXPECT_EQ(b.requests(1), std::vector<WindowRequest>{WindowRequest::Minimize});
  EXPECT_EQ(c.requests(1), std::vector<WindowRequest>{WindowRequest::Minimize});
  EXPECT_TRUE(w->isMinimized());
  w->showNormal();

  // Close others makes Close the peers' second request, and this window stays open.
  Trigger("mnu_WinClose");
  EXPECT_EQ(b.requests(2).back(), WindowRequest::Close);
  EXPECT_EQ(c.requests(2).back(), WindowRequest::Close);
  EXPECT_TRUE(w->isVisible());

  // Close all from a search field's Ctrl+Q: the others first, this window a moment later.
  Trigger("mnu_FindRepl");
  // Ctrl+Q in the find field's line edit closes all windows.
  QKeyEvent ctrlQ(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier);
  QApplication::sendEvent(w->searchCommands().searchBar()->field(0)->lineEdit(), &ctrlQ);
  EXPECT_EQ(b.requests(3).back(), WindowRequest::Close);
  EXPECT_TRUE(w->isVisible());
  // This window closes itself later, with no call from the test. The loop runs the event queue for
  // up to 3 s, and the close must come no sooner than 90 ms after the key.
  QElapsedTimer t;
  t.start();
  while (w->isVisible() && t.elapsed() < 3000) QApplication::processEvents();
  EXPECT_FALSE(w->isVisible());
  EXPECT_GE(t.elapsed(), 90);
  // Destroyed only after it has been hidden.
  w.reset();
}

TEST_F(WindowMenuTest, AWindowThatDoesNotAnswerIsReportedAndNotWaitedFor) {
  windowFolder_ = folder();
  // Registered in this thread, which is busy while the request waits: it never answers.
  tvx::platform::WindowRegistry hanging(folder());
  ASSERT_TRUE(hanging.Register(Record(900001, "hang.txt - Tavrinox"), nullptr));
  Open("text");
  // The request to the hanging window times out instead of blocking. The command returns within 6
  // s, and one warning box names the window's title.
  QElapsedTimer t;
  t.start();
  Trigger("mnu_WinClose");
  EXPECT_LT(t.elapsed(), 6000);
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_TRUE(dialogs_.shown()[0].text.contains("hang.txt")) << dialogs_.shown()[0].text.toStdString();
  EXPECT_EQ(dialogs_.shown()[0].icon, MsgIcon::Warning);
}

TEST_F(WindowMenuTest, CtrlTabInASearchFieldAndLettingGoThere) {
  windowFolder_ = folder();
  Peer b(folder(), Record(900001, "b.txt - Tavrinox"));
  Open("text");
  Trigger("mnu_FindRepl");
  QLineEdit* field = w->searchCommands().searchBar()->field(0)->lineEdit();
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
  QApplication::sendEvent(field, &tab);
  EXPECT_TRUE(windows().cycling());
  EXPECT_TRUE(statusText().startsWith("[2:2]  ")) << statusText().toStdString();
  releaseCtrl(field);
  EXPECT_FALSE(windows().cycling());
  EXPECT_EQ(b.requests(1), std::vector<WindowRequest>{WindowRequest::Activate});
}

TEST_F(WindowMenuTest, AFolderThatCannotBeUsedIsReportedOnceAndTheWindowWorksAlone) {
  // A file stands where the folder's parent should be, so the folder cannot be made.
  testsupport::writeAll(path("blocked"), "a file, not a folder");
  windowFolder_ = path("blocked/tavrinox");
  Open("text");
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].icon, MsgIcon::Warning);
  EXPECT_TRUE(dialogs_.shown()[0].text.contains(path("blocked"))) << dialogs_.shown()[0].text.toStdString();
  // No registry is kept, and the window carries on alone.
  EXPECT_EQ(windows().registry(), nullptr);
  // Another start-up of the same window (a settings switch) says nothing more.
  w->ReloadSettings(true);
  w->ReloadSettings(false);
  w->process().restarting = false;
  EXPECT_EQ(dialogs_.shown().size(), 1u);
  // Ctrl+Tab then cycles over this window alone.
  pressCtrlTab();
  EXPECT_EQ(statusText(), QString("[1:1]  doc.txt"));
  releaseCtrl(edit().RichEdithWnd());
}

TEST_F(WindowMenuTest, WinCaseExplainsCtrlTab) {
  Open("text");
  // The item only shows an information box with the hint text.
  Trigger("mnu_WinCase");
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].text, QString("С помощью нажатия клавиш [Ctrl+Tab] в отличие от [Alt+Tab] Вы можете "
                                               "переключаться только между окнами программы."));
  EXPECT_EQ(dialogs_.shown()[0].icon, MsgIcon::Information);
}

// Placement: the offscreen screen has 96 dots per inch, 15 twips a pixel.
TEST_F(WindowMenuTest, StoredPlacementIsTakenAndStoredAgain) {
  // At 15 twips a pixel, state 0, width 7500 = 500 px, height 4500 = 300 px, top 1500 = 100 px and
  // left 3000 = 200 px. That gives a frame at (200, 100) sized 500 x 300.
  testsupport::writeAll(ini(), "[Setup]\r\nWinSize=0 7500 4500 1500 3000\r\n");
  Open("text");
  EXPECT_EQ(w->frameGeometry(), QRect(200, 100, 500, 300));
  // Saving a window that was not moved writes back the same text.
  Trigger("mnu_WinApp_Save");
  EXPECT_EQ(setupKey("WinSize"), QString("0 7500 4500 1500 3000"));

  w->move(10, 20);
  // The default item resizes the window to 9000 x 6000 twips, which is 600 x 400 px. It stores
  // state and size with no position.
  Trigger("mnu_WinApp_Def");
  EXPECT_EQ(w->frameGeometry().size(), QSize(600, 400));
  EXPECT_EQ(setupKey("WinSize"), QString("0 9000 6000"));
}

TEST_F(WindowMenuTest, MaximisedByTheStoredStateAndFullScreenToggles) {
  // State 2 maximises the window. The full-screen item is checked while the window is maximised,
  // and each trigger flips both.
  testsupport::writeAll(ini(), "[Setup]\r\nWinSize=2 9000 6000\r\n");
  Open("text");
  EXPECT_TRUE(w->isMaximized());
  QAction* full = w->menuItem("mnu_FullScreen");
  EXPECT_TRUE(full->isChecked());
  Trigger("mnu_FullScreen");
  EXPECT_FALSE(w->isMaximized());
  EXPECT_FALSE(full->isChecked());
  Trigger("mnu_FullScreen");
  EXPECT_TRUE(w->isMaximized());
  EXPECT_TRUE(full->isChecked());
  // A maximised window stores the default size.
  Trigger("mnu_WinApp_Save");
  EXPECT_TRUE(setupKey("WinSize").startsWith("2 9000 6000 ")) << setupKey("WinSize").toStdString();
}

TEST_F(WindowMenuTest, PlacementSwitchesAreWrittenWhenChangedAndStoredAtClose) {
  testsupport::writeAll(ini(), "[Setup]\r\nWinSize=0 7500 4500 1500 3000\r\n");
  Open("text");
  QAction* same = w->menuItem("mnu_WinApp_Eqv");
  QAction* atClose = w->menuItem("mnu_WinApp_StoreClose");
  EXPECT_FALSE(same->isChecked());
  EXPECT_FALSE(atClose->isChecked());

  // Turning the switch on writes the position at once: top 150 px = 2250 twips and left 300 px =
  // 4500 twips. IsWinSame stores -1 for on.
  w->move(300, 150);
  Trigger("mnu_WinApp_Eqv");
  EXPECT_TRUE(same->isChecked());
  EXPECT_EQ(setupKey("IsWinSame"), QString("-1"));
  EXPECT_EQ(setupKey("WinSize"), QString("0 7500 4500 2250 4500"));

  // Three triggers leave the store-at-close switch on, with 0 written for off in between.
  Trigger("mnu_WinApp_StoreClose");
  EXPECT_TRUE(atClose->isChecked());
  EXPECT_EQ(setupKey("IsWinStClose"), QString("-1"));
  Trigger("mnu_WinApp_StoreClose");
  EXPECT_EQ(setupKey("IsWinStClose"), QString("0"));
  Trigger("mnu_WinApp_StoreClose");

  // Closing stores the place: top 45 px = 675 twips and left 30 px = 450 twips.
  w->move(30, 45);
  Close();
  EXPECT_EQ(setupKey("WinSize"), QString("0 7500 4500 675 450"));
  // The next window starts where this one was left.
  Open("text");
  // The reopened window starts at (30, 45), and both switches are read back as on.
  EXPECT_EQ(w->frameGeometry(), QRect(30, 45, 500, 300));
  EXPECT_TRUE(w->menuItem("mnu_WinApp_Eqv")->isChecked());
  EXPECT_TRUE(w->menuItem("mnu_WinApp_StoreClose")->isChecked());
}

TEST_F(WindowMenuTest, ASecondWindowWithoutIsWinSameKeepsTheSystemsPlace) {
  // With another window registered and IsWinSame not set, the stored size of 500 x 300 is taken
  // but the stored place (200, 100) is not.
  windowFolder_ = folder();
  Peer b(folder(), Record(900001, "b.txt - Tavrinox"));
  testsupport::writeAll(ini(), "[Setup]\r\nWinSize=0 7500 4500 1500 3000\r\n");
  Open("text");
  EXPECT_EQ(w->frameGeometry().size(), QSize(500, 300));
  EXPECT_NE(w->frameGeometry().topLeft(), QPoint(200, 100));
}

}  // namespace

namespace {

TEST_F(WindowMenuTest, TheStatusWindowsButtonListsTheWindowsOrWithAModifierShowsProperties) {
  Open("text");
  QToolButton* button = w->statusStrip().windowButton();
  ASSERT_NE(button, nullptr);
  QMenu* list = w->menu("mnu_ListWin");
  const struct {
    Qt::KeyboardModifiers modifiers;
    bool listShown;
    size_t boxes;  // the properties come in a box
  } cases[] = {{Qt::NoModifier, true, 0}, {Qt::ControlModifier, false, 1}, {Qt::ShiftModifier, false, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.modifiers));
    QTest::mouseClick(button, Qt::LeftButton, c.modifiers);
    EXPECT_EQ(list->isVisible(), c.listShown);
    list->hide();
    EXPECT_EQ(dialogs_.shown().size(), c.boxes);
  }
  // The list opened from the button holds only this window, marked.
  EXPECT_EQ(listCaptions(), QStringList{"doc.txt*"});
}

TEST_F(WindowMenuTest, MinimiseThisWindowFromTheMenuAndWithShiftEsc) {
  Open("text");
  Trigger("mnu_WinIconic");
  EXPECT_TRUE(w->isMinimized());
  w->showNormal();
  ASSERT_FALSE(w->isMinimized());
  // Shift+Esc minimises like the menu item.
  editortest::pressKey(edit(), Qt::Key_Escape, Qt::ShiftModifier);
  EXPECT_TRUE(w->isMinimized());
}

}  // namespace

namespace {

TEST_F(WindowMenuTest, WhileThePageHasTheKeysCtrlTabCyclesAndAHeldTabCountsOnce) {
  windowFolder_ = folder();
  Peer b(folder(), Record(900001, "b.txt - Tavrinox", 1000, 1));
  Peer c(folder(), Record(900002, "c.txt - Tavrinox", 2000, 2));
  Open("text");
  // A stand-in for the widget that holds the page's focus.
  QWidget page(w.get());
  tvx::host::WebViewKeyFilter filter(w->context(), {});
  filter.Watch(&page);

  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
  QApplication::sendEvent(&page, &tab);
  ASSERT_TRUE(windows().cycling());
  const QString first = statusText();
  const int target = windows().cycleTarget();
  EXPECT_NE(target, windows().ownIndex());
  // The last argument marks this Tab as auto-repeated. It neither moves the target nor changes the
  // status.
  QKeyEvent held(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier, QString(), true);
  QApplication::sendEvent(&page, &held);
  EXPECT_EQ(statusText(), first);
  EXPECT_EQ(windows().cycleTarget(), target);

  // Letting Ctrl go on the page activates the target chosen by the first press.
  releaseCtrl(&page);
  EXPECT_FALSE(windows().cycling());
  Peer& chosen = windows().programWindows()[size_t(target)].pid == 900001 ? b : c;
  EXPECT_EQ(chosen.requests(1), std::vector<WindowRequest>{WindowRequest::Activate});
}

}  // namespace

namespace {

TEST_F(WindowMenuTest, AnotherSettingsFileBringsItsOwnPlacement) {
  // The settings file lists a second group, whose file web.ini has a WinSize of its own.
  testsupport::writeAll(ini(),
                        "[IniFiles]\r\nGroups=Web\r\nWeb.Item=Веб\r\nWeb.File=web.ini\r\nWeb.Mask=htm\r\n"
                        "[Setup]\r\nWinSize=0 7500 4500 1500 3000\r\n");
  testsupport::writeAll(path("web.ini"), "[Setup]\r\nWinSize=0 6000 3000 750 1500\r\n");
  Open("text");
  ASSERT_EQ(w->frameGeometry(), QRect(200, 100, 500, 300));
  // Switching to group 1 applies the placement from web.ini. 6000 x 3000 twips is 400 x 200 px,
  // top 750 twips is 50 px and left 1500 twips is 100 px.
  Trigger("mnu_CurIniM(1)");
  ASSERT_EQ(process_->settings.currentGroup, 1);
  EXPECT_EQ(w->frameGeometry(), QRect(100, 50, 400, 200));
}

}  // namespace
