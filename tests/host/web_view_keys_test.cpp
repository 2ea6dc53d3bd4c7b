// The web view's keys, read from a stand-in for the widget that holds the page's focus:
// each row runs its command once a press, conditional rows only while they hold, and
// every other key stays the page's.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QSet>
#include <QWidget>

#include "../document/EditorTestSupport.h"
#include "../textops/TextOpsWindow.h"
#include "document/EditorKeys.h"
#include "host/KeyTable.h"
#include "host/WebViewKeys.h"
#include "host/WindowContext.h"

using tvx::host::WebKeyRow;
using tvx::host::WebKeyWhen;

namespace {

int QtKeyOf(int vk) {
  using namespace tvx::document;
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return vk;
  if (vk >= kVkF1 && vk < kVkF1 + 12) return Qt::Key_F1 + (vk - kVkF1);
  switch (vk) {
    case kVkTab: return Qt::Key_Tab;
    case kVkEscape: return Qt::Key_Escape;
    case kVkNext: return Qt::Key_PageDown;
    case kVkPrior: return Qt::Key_PageUp;
    case kVkHome: return Qt::Key_Home;
    case kVkEnd: return Qt::Key_End;
    case kVkUp: return Qt::Key_Up;
    case kVkDown: return Qt::Key_Down;
    default: return 0;
  }
}

class WebViewKeysTest : public textopstest::TextOpsWindowTest {
 protected:
  // Sends the press to the stand-in; whether the filter took it.
  bool Press(QWidget& page, int qtKey, Qt::KeyboardModifiers modifiers, bool autoRepeat = false) {
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, QString(), autoRepeat);
    press.ignore();
    QApplication::sendEvent(&page, &press);
    return press.isAccepted();
  }
};

TEST_F(WebViewKeysTest, EveryRowRunsItsCommandOnceAPressAndOnlyWhenItHolds) {
  Open("page");
  QStringList ran;
  QSet<QString> names;
  for (const WebKeyRow& row : tvx::host::WebViewKeyTable()) names.insert(QString::fromLatin1(row.command));
  for (const QString& name : names)
    w->context().RegisterCommand(name, [&ran, name] {
      ran << name;
      return true;
    });
  bool fileManager = false, picture = false;
  QWidget page(w.get());  // stands in for the view's focus owner
  tvx::host::WebViewKeyFilter filter(w->context(), {[&] { return fileManager; }, [&] { return picture; }});
  filter.Watch(&page);

  for (const WebKeyRow& row : tvx::host::WebViewKeyTable()) {
    // The window's own Ctrl+F12 shortcut takes that key before any widget sees it.
    if (row.state == tvx::host::kAnyOtherState || QLatin1String(row.command) == "SettingsFileMenu") continue;
    const int qtKey = QtKeyOf(row.key);
    ASSERT_NE(qtKey, 0) << row.command;
    for (const bool holds : {false, true}) {
      fileManager = holds;
      picture = holds;
      SCOPED_TRACE(std::string(row.command) + (holds ? " (file manager, picture)" : ""));
      ran.clear();
      Press(page, qtKey, tvx::document::ModifiersOfState(row.state));
      const bool runs = holds || row.when == WebKeyWhen::Always;
      // A row that does not hold may leave the key to another row of the same key.
      if (runs) EXPECT_EQ(ran, QStringList{QString::fromLatin1(row.command)});
      else EXPECT_FALSE(ran.contains(QString::fromLatin1(row.command)));
      ran.clear();
      Press(page, qtKey, tvx::document::ModifiersOfState(row.state), /*autoRepeat=*/true);
      EXPECT_TRUE(ran.isEmpty());
    }
  }
  // Esc with any modifier minimises; other keys stay the page's.
  ran.clear();
  Press(page, Qt::Key_Escape, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(ran, QStringList{"MinimizeWindow"});
  ran.clear();
  fileManager = false;
  picture = true;
  Press(page, Qt::Key_A, Qt::NoModifier);
  Press(page, Qt::Key_PageDown, Qt::NoModifier);
  Press(page, Qt::Key_PageDown, Qt::AltModifier);
  EXPECT_TRUE(ran.isEmpty());
}

}  // namespace
