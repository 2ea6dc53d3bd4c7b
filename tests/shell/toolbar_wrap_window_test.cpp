// Bands of the top strip that do not fit beside each other wrap onto rows of their own,
// and the status strip never hides its caption, in the window's default size.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QToolBar>

#include "WindowFixture.h"
#include "settings/Settings.h"

using namespace tvx;

namespace {

class ToolbarWrapTest : public testsupport::WindowTest {
 protected:
  static void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  // Every widget the bar holds is on screen, none behind the bar's overflow arrow.
  static void ExpectWhole(QToolBar* bar) {
    for (QAction* a : bar->actions()) {
      QWidget* widget = bar->widgetForAction(a);
      if (!widget || !a->isVisible()) continue;
      EXPECT_TRUE(widget->isVisible()) << widget->objectName().toStdString() << " is hidden";
      EXPECT_TRUE(bar->rect().contains(widget->geometry())) << widget->objectName().toStdString();
    }
  }
};

TEST_F(ToolbarWrapTest, TheSearchBarTakesARowOfItsOwnOnlyWhileItDoesNotFit) {
  auto w = start({});
  w->resize(600, 400);
  Settle();
  w->menuItem("mnu_ReplFind")->trigger();
  Settle();
  QToolBar* standard = w->toolbars().toolbar(shell::kStandardBar);
  QToolBar* search = w->toolbars().toolbar(shell::kSearchBar);
  ASSERT_TRUE(standard && search);
  ASSERT_TRUE(search->isVisible());
  EXPECT_GT(search->y(), standard->y()) << "a row of its own";
  ExpectWhole(search);
  ExpectWhole(standard);
  // Ctrl+H leaves the cursor where the replacement is typed.
  QComboBox* replacement = w->searchCommands().searchBar()->field(1);
  ASSERT_TRUE(replacement->isVisible());
  EXPECT_TRUE(replacement->isAncestorOf(QApplication::focusWidget()) || replacement->hasFocus());

  // Wide enough for both: one row again.
  w->resize(1800, 400);
  Settle();
  EXPECT_EQ(search->y(), standard->y());
  w->resize(600, 400);
  Settle();
  EXPECT_GT(search->y(), standard->y());
  ExpectWhole(search);

  EXPECT_TRUE(w->close());
  // The wrap is the window's, not the user's arrangement.
  EXPECT_EQ(settings::ReadIniString("Setup", "Tlbars", ini()), QStringLiteral("96;65;99;98"));
}

TEST_F(ToolbarWrapTest, ALongStatusCaptionStaysInSight) {
  auto w = start({});
  w->resize(600, 400);
  Settle();
  const QString caption =
      QStringLiteral("Слайд-шоу: 12 из 340 - /home/user/Изображения/Отпуск/2023/Крым/Севастополь/IMG_20230812_101500.jpg");
  w->statusStrip().SetLCaption(caption);
  Settle();
  QToolBar* status = w->toolbars().toolbar(shell::kStatusBar);
  auto* text = status->findChild<QLabel*>(QStringLiteral("StatusText"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(w->statusStrip().statusCaption(), caption);
  EXPECT_TRUE(text->isVisible()) << "the caption went behind the overflow arrow";
  EXPECT_GT(text->width(), 100);
  EXPECT_TRUE(status->rect().contains(text->geometry()));
  ExpectWhole(status);
  EXPECT_TRUE(w->close());
}

}  // namespace
