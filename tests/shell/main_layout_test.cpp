// The main window's layout, toolbars and the word-wrap and select-all commands.
#include <gtest/gtest.h>

#include <QAction>
#include <QToolBar>

#include "WindowFixture.h"
#include "document/HSRichEdit.h"
#include "settings/Settings.h"

using namespace tvx;

namespace {

class MainLayoutTest : public testsupport::WindowTest {};

// A new text document shows the Standard and Status bars; the WEB bar is not created at all, and
// its menu item is disabled.
TEST_F(MainLayoutTest, DefaultArrangementForATextDocument) {
  auto w = start({});
  ASSERT_TRUE(w->toolbars().toolbar(shell::kStandardBar));
  EXPECT_TRUE(w->toolbars().toolbar(shell::kStandardBar)->isVisible());
  EXPECT_EQ(w->toolbars().toolbar(shell::kWebBar), nullptr);
  ASSERT_TRUE(w->toolbars().toolbar(shell::kStatusBar));
  EXPECT_TRUE(w->toolbars().toolbar(shell::kStatusBar)->isVisible());
  EXPECT_EQ(w->statusStrip().statusCaption(), QStringLiteral("Ввод нового текста"));
  EXPECT_FALSE(w->menuItem("mnu_Tlbs(2)")->isEnabled()) << "the WEB bar does not apply to text";
  EXPECT_TRUE(w->menuItem("mnu_Tlbs(0)")->isChecked());
  EXPECT_TRUE(w->close());
  // Closing with the default arrangement leaves the Tlbars key unwritten in the ini file.
  EXPECT_TRUE(settings::ReadIniString("Setup", "Tlbars", ini()).isEmpty()) << "an unchanged arrangement is not written";
}

TEST_F(MainLayoutTest, HidingTheStatusBarGivesTheEditorTheFullHeight) {
  // Starts from a stored bar list that holds values the test expects to be dropped.
  testsupport::writeAll(ini(), "[Setup]\r\nTlbars=98;96;1;99;7\r\n");
  auto w = start({});
  const int before = w->TextCmd()->height();
  // Hiding the Status bar through its menu item; processEvents lets the layout settle before the
  // heights are measured.
  w->menuItem("mnu_Tlbs(3)")->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(w->toolbars().toolbar(shell::kStatusBar)->isVisible());
  EXPECT_GT(w->TextCmd()->height(), before);
  // geometry().bottom() is y + height - 1, so equality means the editor reaches the last pixel row
  // of the central widget.
  EXPECT_EQ(w->TextCmd()->geometry().bottom(), w->centralWidget()->height() - 1);
  // The WEB bar's code is written back as it was; the unknown 7 is dropped.
  EXPECT_EQ(settings::ReadIniString("Setup", "Tlbars", ini()), QStringLiteral("96;1;3;98"));
  EXPECT_TRUE(w->close());
}

TEST_F(MainLayoutTest, ProgressShowsOnlyWithTheStatusBar) {
  auto w = start({});
  // With the Status bar shown, the progress caption replaces the status caption, and ClearProgress
  // empties it.
  w->statusStrip().ShowProgress(10, 100, QStringLiteral("Загрузка"));
  EXPECT_EQ(w->statusStrip().statusCaption(), QStringLiteral("Загрузка"));
  w->statusStrip().ClearProgress();
  EXPECT_TRUE(w->statusStrip().statusCaption().isEmpty());
  // Once the Status bar is hidden, ShowProgress must not take over the caption.
  w->toolbars().ToggleToolbar(shell::kStatusBar);
  w->statusStrip().ShowProgress(10, 100, QStringLiteral("Не видно"));
  EXPECT_NE(w->statusStrip().statusCaption(), QStringLiteral("Не видно"));
  EXPECT_TRUE(w->close());
}

TEST_F(MainLayoutTest, WrapByFileTypeEditsTheList) {
  // LastExt=TXT names the current file type; txt being in the default list makes wrapping start
  // on.
  testsupport::writeAll(ini(), "[Setup]\r\nLastExt=TXT\r\n");
  auto w = start({});
  EXPECT_TRUE(w->documentCommands().wrapping()) << "txt is in the default list";
  EXPECT_EQ(w->TextCmd()->ViewMode(), 1);
  // Turning wrapping off removes the type from WrapMode, leaving "$;rtf"; turning it on again
  // appends it in the LastExt spelling, giving "$;rtf;TXT".
  w->menuItem("mnu_WrapText")->trigger();
  EXPECT_FALSE(w->documentCommands().wrapping());
  EXPECT_EQ(w->TextCmd()->ViewMode(), 0);
  EXPECT_FALSE(w->menuItem("mnu_WrapText")->isChecked());
  EXPECT_EQ(settings::ReadIniString("Setup", "WrapMode", ini()), QStringLiteral("$;rtf"));
  w->menuItem("mnu_WrapText")->trigger();
  EXPECT_EQ(settings::ReadIniString("Setup", "WrapMode", ini()), QStringLiteral("$;rtf;TXT"));
  EXPECT_TRUE(w->close());
}

TEST_F(MainLayoutTest, WrapWithAFixedModeWritesTheModeOnly) {
  // A WrapTextMode value set in the ini turns wrapping on regardless of the WrapMode list.
  testsupport::writeAll(ini(), "[Setup]\r\nWrapTextMode=2\r\nWrapMode=abc\r\n");
  auto w = start({});
  EXPECT_TRUE(w->documentCommands().wrapping());
  // In this mode the toggle only rewrites WrapTextMode, to "1", and leaves the WrapMode list as it
  // was.
  w->menuItem("mnu_WrapText")->trigger();
  EXPECT_EQ(settings::ReadIniString("Setup", "WrapTextMode", ini()), QStringLiteral("1"));
  EXPECT_EQ(settings::ReadIniString("Setup", "WrapMode", ini()), QStringLiteral("abc"));
  EXPECT_TRUE(w->close());
}

TEST_F(MainLayoutTest, SelectAllLeavesTheCaretAtTheStart) {
  auto w = start({});
  // Three lines of six letters joined by "\n": 6 + 1 + 6 + 1 + 6 = 20, so the selection end counts
  // each line break as one character.
  w->TextCmd()->SetText(QStringLiteral("первая\nвторая\nтретья"));
  w->TextCmd()->SetSelection(3, 3);
  w->menuItem("mnu_SelectAll")->trigger();
  int s = 0, e = 0;
  w->TextCmd()->GetSelection(s, e);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(e, 20);
  // The selection covers the whole text, but the input-method position shows the caret at 0, not
  // at the end.
  EXPECT_EQ(w->TextCmd()->RichEdithWnd()->inputMethodQuery(Qt::ImAbsolutePosition).toInt(), 0)
      << "the caret stands at the start";
  // The selected text comes back with CRLF line breaks even though the selection counted each
  // break as one character.
  EXPECT_EQ(w->TextCmd()->SelText(), QStringLiteral("первая\r\nвторая\r\nтретья"));
  EXPECT_TRUE(w->TextCmd()->IsLoadAllText());
  EXPECT_TRUE(w->close());
}

TEST_F(MainLayoutTest, EditCommandStatesFollowTheSelectionAndMode) {
  auto w = start({});
  w->TextCmd()->SetText(QStringLiteral("abc"));
  w->TextCmd()->SetSelection(0, 2);
  EXPECT_TRUE(w->menuItem("mnu_copy")->isEnabled());
  EXPECT_TRUE(w->menuItem("mnu_Cut")->isEnabled());
  // Leaving edit mode keeps Copy enabled for a selection but disables Cut.
  w->documentCommands().SetEditMode(false);
  EXPECT_TRUE(w->menuItem("mnu_copy")->isEnabled());
  EXPECT_FALSE(w->menuItem("mnu_Cut")->isEnabled()) << "nothing is cut from a read-only text";
  w->TextCmd()->SetSelection(1, 1);
  // An empty selection disables Copy as well.
  EXPECT_FALSE(w->menuItem("mnu_copy")->isEnabled());
  EXPECT_TRUE(w->close());
}

}  // namespace
