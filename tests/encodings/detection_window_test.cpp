// Files opened through the main window with the encoding detected from their first block.
#include <gtest/gtest.h>

#include <QToolButton>

#include "WindowFixture.h"
#include "document/HSRichEdit.h"
#include "encodings/Detection.h"
#include "encodings/EncodingTable.h"
#include "platform/IcuConvert.h"

using namespace tvx;

namespace {

class DetectionWindowTest : public testsupport::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    testsupport::writeAll(ini(), "[Setup]\r\nScanCode=-1\r\n");  // detect on every open
  }
  static QString encodingField(shell::MainWindow& w) {
    const auto* field = w.findChild<QToolButton*>(QStringLiteral("StatusField2"));
    return field ? field->text() : QString();
  }
};

// Russian lines ended by CR alone in UTF-8, long enough that the first block read ends
// after the first byte of a letter: neither the line ends nor the cut letter may turn
// the file into Mac Cyrillic.
TEST_F(DetectionWindowTest, Utf8WithCrLineEndsOpensAsUtf8AndSavesBack) {
  QString text;
  for (int k = 0; text.size() < 3000; ++k)
    text += QStringLiteral("Строка %1: съешь же ещё этих мягких французских булок.\r").arg(k);
  QByteArray bytes = text.toUtf8();
  for (int shift = 0; uchar(bytes[encodings::kFirstBlockSize - 1]) < 0xC2; ++shift) {
    ASSERT_LT(shift, 40) << "no shift puts a lead byte at the end of the first block";
    text.prepend(u'x');
    bytes = text.toUtf8();
  }
  ASSERT_GT(bytes.size(), encodings::kFirstBlockSize);
  testsupport::writeAll(path("work/utf8-cr.txt"), bytes);

  auto w = start({"/edit", path("work/utf8-cr.txt")});
  EXPECT_EQ(process_->encoding.currentEncoding, encodings::kRowUtf8);
  EXPECT_EQ(encodingField(*w), QStringLiteral("UTF-8"));
  EXPECT_EQ(w->TextCmd()->Text(), QString(text).replace(u'\r', QStringLiteral("\r\n")));
  EXPECT_FALSE(w->document().incomplete);

  w->TextCmd()->SetSelection(-1, -1);
  w->TextCmd()->SetSelText(QStringLiteral("конец"));
  QApplication::processEvents();
  ASSERT_TRUE(w->documentCommands().SaveCommand());
  EXPECT_EQ(testsupport::readAll(path("work/utf8-cr.txt")), bytes + QStringLiteral("конец").toUtf8());
  EXPECT_TRUE(w->close());
}

// The same kind of text in Mac Cyrillic is still read as such.
TEST_F(DetectionWindowTest, MacCyrillicWithCrLineEndsStaysMac) {
  const QString text = QStringLiteral("Строка: съешь же ещё этих мягких булок.\rИ выпей чаю.\r");
  const QByteArray bytes = platform::encodeCodePage(text, 10007);
  testsupport::writeAll(path("work/mac.txt"), bytes);
  auto w = start({"/edit", path("work/mac.txt")});
  ASSERT_GT(process_->encoding.currentEncoding, 5);
  EXPECT_EQ(process_->encoding.table[size_t(process_->encoding.currentEncoding)].kind, encodings::kKindMac);
  EXPECT_EQ(w->TextCmd()->Text(), QString(text).replace(u'\r', QStringLiteral("\r\n")));
  EXPECT_TRUE(w->close());
}

}  // namespace
