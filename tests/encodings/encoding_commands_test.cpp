// The encoding menu through the main window: detection on demand, a code page chosen by
// the user, and what each leaves in the status field and the settings file.
#include <gtest/gtest.h>

#include <QAction>
#include <QToolButton>

#include "WindowFixture.h"
#include "document/HSRichEdit.h"
#include "encodings/EncodingTable.h"
#include "platform/IcuConvert.h"
#include "settings/Settings.h"

using namespace tvx;

namespace {

class EncodingCommandsTest : public testsupport::WindowTest {
 protected:
  QString encodingField(shell::MainWindow& w) const {
    const auto* field = w.findChild<QToolButton*>(QStringLiteral("StatusField2"));
    return field ? field->text() : QString();
  }
  // The item of the encoding menu whose caption names the code page.
  QAction* itemNaming(shell::MainWindow& w, const QString& part) const {
    for (QAction* a : w.findChildren<QAction*>())
      if (a->objectName().startsWith(QLatin1String("mnu_CodeText(")) && a->text().contains(part)) return a;
    return nullptr;
  }
};

TEST_F(EncodingCommandsTest, ChooseACodePageThenDetectOnDemand) {
  QString prose;
  while (prose.size() < 3000) prose += QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю.\r\n");
  testsupport::writeAll(path("work/koi.txt"), platform::encodeCodePage(prose, 20866));
  auto w = start({});
  const int koi = encodings::FindRowByCodePage(process_->encoding, 20866);
  ASSERT_GE(koi, 0);

  QAction* windows = itemNaming(*w, QStringLiteral("1251"));
  ASSERT_TRUE(windows);
  windows->trigger();
  const int win = process_->encoding.currentEncoding;
  ASSERT_GE(win, 0);
  EXPECT_EQ(process_->encoding.table[size_t(win)].codePage, 1251);
  EXPECT_EQ(w->document().encoding, win);
  EXPECT_TRUE(windows->isChecked());
  EXPECT_EQ(encodingField(*w), process_->encoding.lastStatusName);
  EXPECT_EQ(settings::ReadIniString("Setup", "TextCode", ini()), QString::number(win));

  // Read in the chosen code page the text is garbled; detection on demand reads it again.
  ASSERT_TRUE(w->documentCommands().OpenDocument(path("work/koi.txt"), win));
  ASSERT_NE(w->TextCmd()->Text(), prose);
  w->menuItem(QStringLiteral("mnu_AutoScanedCode"))->trigger();
  EXPECT_EQ(w->TextCmd()->Text(), prose);
  EXPECT_EQ(process_->encoding.currentEncoding, koi);
  EXPECT_EQ(w->document().encoding, koi);
  EXPECT_FALSE(windows->isChecked());
  EXPECT_EQ(encodingField(*w), process_->encoding.lastStatusName);
  EXPECT_FALSE(w->documentCommands().IsModified());
  EXPECT_TRUE(w->close());
}

}  // namespace
