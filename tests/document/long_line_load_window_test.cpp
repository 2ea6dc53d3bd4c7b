// A file of one long line given at start: the window and the load's progress show while
// the line goes in, and Esc stops the load there.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include "WindowFixture.h"
#include "document/HSRichEdit.h"
#include "document/TextMirror.h"
#include "platform/KeyState.h"

namespace {

using tvx::platform::MsgResult;

class LongLineLoadTest : public testsupport::WindowTest {};

TEST_F(LongLineLoadTest, TheWindowAndProgressComeFirstAndEscStopsTheLoad) {
  // No place to break the line: laying it out as the wrapped view shows it takes long.
  constexpr int kLength = 300000;
  testsupport::writeAll(path("work/long.txt"), QByteArray(kLength, 'x'));
  tvx::platform::KeyState::instance().install();  // as the program's start does

  struct Seen {
    bool pressed = false;
    bool windowShown = false;
    QString caption;
    bool progressShown = false;
    int textAtPress = -1;
  } seen;
  int firstSeen = -1;  // how much of the line was in when the progress first showed
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (seen.pressed || !tvx::platform::KeyState::instance().busy()) return;
    tvx::shell::MainWindow* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* m = qobject_cast<tvx::shell::MainWindow*>(top)) window = m;
    if (!window) return;
    auto* progress = window->findChild<QProgressBar*>(QStringLiteral("StatusProgress"));
    if (!progress || !progress->isVisible()) return;
    // The user has seen the window and the load going on for a while, and presses Esc.
    const int inText = int(window->TextCmd()->Mirror().size());
    if (firstSeen < 0) firstSeen = inText;
    if (inText <= firstSeen) return;
    seen.pressed = true;
    seen.windowShown = window->isVisible() && window->updatesEnabled() && window->TextCmd()->isVisible();
    seen.caption = window->statusStrip().statusCaption();
    seen.progressShown = true;
    seen.textAtPress = int(window->TextCmd()->Mirror().size());
    QTest::keyClick(window, Qt::Key_Escape);
  });
  watch.start();
  dialogs_.answerMessage(MsgResult::Yes);  // "Прервана загрузка текста!"
  auto w = start({"/edit", path("work/long.txt")});
  watch.stop();

  ASSERT_TRUE(seen.pressed) << "the window showed no progress while the line went in";
  EXPECT_TRUE(seen.windowShown);
  EXPECT_TRUE(seen.progressShown);
  EXPECT_EQ(seen.caption, QStringLiteral("Загрузка файла '%1' ...").arg(path("work/long.txt")));
  EXPECT_LT(seen.textAtPress, kLength) << "the load was still going on";
  ASSERT_FALSE(dialogs_.shown().empty());
  EXPECT_EQ(dialogs_.shown().back().text, QStringLiteral("Прервана загрузка текста!\r\n\r\nДалее нажмите на любую кнопку!"));
  // Loaded in part, and known to be.
  const int kept = int(w->TextCmd()->Mirror().size());
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, kLength);
  EXPECT_EQ(w->TextCmd()->Mirror().toString(), QString(kept, u'x'));
  EXPECT_TRUE(w->document().incomplete);
  EXPECT_FALSE(w->TextCmd()->IsLoadAllText());
  EXPECT_EQ(w->document().fileName, QStringLiteral("long.txt"));
  EXPECT_TRUE(w->close());
}

}  // namespace
