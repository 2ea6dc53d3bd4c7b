// The main window's layout, toolbars and the word-wrap and select-all commands.
#include <gtest/gtest.h>

#include <QAction>
#include <QTextEdit>
#include <QToolBar>

#include "WindowFixture.h"
#include "document/HSRichEdit.h"
#include "shell/Settings.h"

using namespace tvx;

namespace {

class MainLayoutTest : public testsupport::WindowTest {};

TEST_F(MainLayoutTest, DefaultArrangementForATextDocument) {
  auto w = start({});
  ASSERT_TRUE(w->toolbar(shell::kStandardBar));
  EXPECT_TRUE(w->toolbar(shell::kStandardBar)->isVisible());
  EXPECT_EQ(w->toolbar(shell::kWebBar), nullptr);
  ASSERT_TRUE(w->toolbar(shell::kStatusBar));
  EXPECT_TRUE(w->toolbar(shell::kStatusBar)->isVisible());
  EXPECT_EQ(w->statusCaption(), QStringLiteral("Ввод нового текста"));
  EXPECT_FALSE(w->menuItem("mnu_Tlbs(2)")->isEnabled()) << "the WEB bar does not apply to text";
  EXPECT_TRUE(w->menuItem("mnu_Tlbs(0)")->isChecked());
  EXPECT_TRUE(w->close());
  EXPECT_TRUE(shell::ReadIniString("Setup", "Tlbars", ini()).isEmpty()) << "an unchanged arrangement is not written";
}

TEST_F(MainLayoutTest, HidingTheStatusBarGivesTheEditorTheFullHeight) {
  testsupport::writeAll(ini(), "[Setup]\r\nTlbars=98;96;1;99;7\r\n");
  auto w = start({});
  const int before = w->TextCmd()->height();
  w->menuItem("mnu_Tlbs(3)")->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(w->toolbar(shell::kStatusBar)->isVisible());
  EXPECT_GT(w->TextCmd()->height(), before);
  EXPECT_EQ(w->TextCmd()->geometry().bottom(), w->centralWidget()->height() - 1);
  // The WEB bar's code is written back as it was; the unknown 7 is dropped.
  EXPECT_EQ(shell::ReadIniString("Setup", "Tlbars", ini()), QStringLiteral("96;1;3;98"));
  EXPECT_TRUE(w->close());
}

TEST_F(MainLayoutTest, ProgressShowsOnlyWithTheStatusBar) {
  auto w = start({});
  w->ShowProgress(10, 100, QStringLiteral("Загрузка"));
  EXPECT_EQ(w->statusCaption(), QStringLiteral("Загрузка"));
  w->ClearProgress();
  EXPECT_TRUE(w->statusCaption().isEmpty());
  w->ToggleToolbar(shell::kStatusBar);
  w->ShowProgress(10, 100, QStringLiteral("Не видно"));
  EXPECT_NE(w->statusCaption(), QStringLiteral("Не видно"));
  EXPECT_TRUE(w->close());
}

TEST_F(MainLayoutTest, WrapByFileTypeEditsTheList) {
  testsupport::writeAll(ini(), "[Setup]\r\nLastExt=TXT\r\n");
  auto w = start({});
  EXPECT_TRUE(w->wrapping()) << "txt is in the default list";
  EXPECT_EQ(w->TextCmd()->ViewMode(), 1);
  w->menuItem("mnu_WrapText")->trigger();
  EXPECT_FALSE(w->wrapping());
  EXPECT_EQ(w->TextCmd()->ViewMode(), 0);
  EXPECT_FALSE(w->menuItem("mnu_WrapText")->isChecked());
  EXPECT_EQ(shell::ReadIniString("Setup", "WrapMode", ini()), QStringLiteral("$;rtf"));
  w->menuItem("mnu_WrapText")->trigger();
  EXPECT_EQ(shell::ReadIniString("Setup", "WrapMode", ini()), QStringLiteral("$;rtf;TXT"));
  EXPECT_TRUE(w->close());
}

TEST_F(MainLayoutTest, WrapWithAFixedModeWritesTheModeOnly) {
  testsupport::writeAll(ini(), "[Setup]\r\nWrapTextMode=2\r\nWrapMode=abc\r\n");
  auto w = start({});
  EXPECT_TRUE(w->wrapping());
  w->menuItem("mnu_WrapText")->trigger();
  EXPECT_EQ(shell::ReadIniString("Setup", "WrapTextMode", ini()), QStringLiteral("1"));
  EXPECT_EQ(shell::ReadIniString("Setup", "WrapMode", ini()), QStringLiteral("abc"));
  EXPECT_TRUE(w->close());
}

TEST_F(MainLayoutTest, SelectAllLeavesTheCaretAtTheStart) {
  auto w = start({});
  w->TextCmd()->SetText(QStringLiteral("первая\nвторая\nтретья"));
  w->TextCmd()->SetSelection(3, 3);
  w->menuItem("mnu_SelectAll")->trigger();
  int s = 0, e = 0;
  w->TextCmd()->GetSelection(s, e);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(e, 20);
  auto* view = qobject_cast<QTextEdit*>(w->TextCmd()->RichEdithWnd());
  ASSERT_TRUE(view);
  EXPECT_EQ(view->textCursor().position(), 0) << "the caret stands at the start";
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
  w->SetEditMode(false);
  EXPECT_TRUE(w->menuItem("mnu_copy")->isEnabled());
  EXPECT_FALSE(w->menuItem("mnu_Cut")->isEnabled()) << "nothing is cut from a read-only text";
  w->TextCmd()->SetSelection(1, 1);
  EXPECT_FALSE(w->menuItem("mnu_copy")->isEnabled());
  EXPECT_TRUE(w->close());
}

}  // namespace
