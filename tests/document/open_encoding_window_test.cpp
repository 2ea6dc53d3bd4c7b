// The encoding a file is opened in after another document, with detection off: it keeps
// the last one's unless the file plainly is in another, or the user chose one for it.
#include <gtest/gtest.h>

#include <QAction>
#include <QToolButton>

#include "WindowFixture.h"
#include "document/HSRichEdit.h"
#include "encodings/EncodingNames.h"
#include "encodings/EncodingTable.h"
#include "platform/IcuConvert.h"

using namespace tvx;

namespace {

const QString kRussian = QStringLiteral("Заголовок страницы\r\nи её текст.\r\n");
const QString kGreek = QStringLiteral("straße … ΟΔΥΣΣΕΥΣ\r\n");
const QString kAscii = QStringLiteral("plain text\r\n");
const QString kTyped = QStringLiteral("Ещё");

class OpenEncodingTest : public testsupport::WindowTest {
 protected:
  enum class How { OpenDialog, Drop };

  QString file(const QString& name, const QByteArray& bytes) {
    testsupport::writeAll(path("work/" + name), bytes);
    return path("work/" + name);
  }
  // Opens the file as the user does: Ctrl+O with the encoding box left as it was (or set to
  // boxRow), or by dropping it on the editor.
  void open(shell::MainWindow& w, const QString& file, How how, int boxRow = -2) {
    if (how == How::Drop) {
      Q_EMIT w.TextCmd()->DropFile({file});
    } else {
      platform::FileDialogResult answer;
      answer.path = file;
      if (boxRow != -2) answer.encodingIndex = boxRow + 1;  // entry 0 is "Авто-определение"
      dialogs_.answerFile(answer);
      w.menuItem(QStringLiteral("mnu_Open"))->trigger();
    }
    QApplication::processEvents();
  }
  static QString encodingField(shell::MainWindow& w) {
    const auto* field = w.findChild<QToolButton*>(QStringLiteral("StatusField2"));
    return field ? field->text() : QString();
  }
};

TEST_F(OpenEncodingTest, TheNextFileIsReadInTheEncodingItIsIn) {
  const QString ascii = file("ascii.txt", kAscii.toUtf8());
  const QString utf8 = file("page.txt", kRussian.toUtf8());
  const QString cp1251 = file("win.txt", platform::encodeCodePage(kRussian, 1251));
  const QString greek = file("greek.txt", kGreek.toUtf8());
  const QString rtf = file("doc.rtf", "{\\rtf1\\ansi Rich}");
  struct Case {
    const char* name;
    QString first, then;
    How how;
    int codePage;  // of the encoding the second file is read and saved in
    QString text;
  };
  const Case cases[] = {
      {"UTF-8 after ASCII, by the dialog", ascii, utf8, How::OpenDialog, 65001, kRussian},
      {"UTF-8 after 1251, dropped", cp1251, utf8, How::Drop, 65001, kRussian},
      {"Greek and German UTF-8 after ASCII", ascii, greek, How::OpenDialog, 65001, kGreek},
      {"1251 after UTF-8, by the dialog", utf8, cp1251, How::OpenDialog, 1251, kRussian},
      {"1251 after UTF-8, dropped", utf8, cp1251, How::Drop, 1251, kRussian},
      {"UTF-8 after Rich Text Format", rtf, utf8, How::Drop, 65001, kRussian},
      {"1251 after Rich Text Format", rtf, cp1251, How::OpenDialog, 1251, kRussian},
      // Nothing says otherwise: the encoding is kept.
      {"ASCII after 1251 keeps 1251", cp1251, ascii, How::OpenDialog, 1251, kAscii},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::writeAll(c.then, platform::encodeCodePage(c.text, c.codePage));
    auto w = start({"/edit", c.first});
    open(*w, c.then, c.how);
    ASSERT_EQ(w->document().fullPath, c.then);
    const int row = process_->encoding.currentEncoding;
    ASSERT_GE(row, 0);
    EXPECT_EQ(process_->encoding.table[size_t(row)].codePage, c.codePage);
    EXPECT_EQ(encodingField(*w), encodings::EncodingName(process_->encoding, row, false));
    EXPECT_EQ(w->TextCmd()->Text(), c.text);
    EXPECT_FALSE(w->document().incomplete);

    // What is typed is saved in the same encoding, without a question.
    w->TextCmd()->SetSelection(-1, -1);
    w->TextCmd()->SetSelText(kTyped);
    QApplication::processEvents();
    ASSERT_TRUE(w->documentCommands().SaveCommand());
    EXPECT_EQ(testsupport::readAll(c.then), platform::encodeCodePage(c.text + kTyped, c.codePage));
    EXPECT_EQ(dialogs_.unanswered(), 0);
    EXPECT_TRUE(w->close());
  }
}

// An encoding the user picks in the box is the one the file is read in, whatever it holds.
TEST_F(OpenEncodingTest, AnEncodingChosenInTheBoxIsKept) {
  const QString ascii = file("ascii.txt", kAscii.toUtf8());
  const QString utf8 = file("page.txt", kRussian.toUtf8());
  auto w = start({"/edit", ascii});
  const int win = encodings::FindRowByKind(process_->encoding, encodings::kKindWin);
  ASSERT_GE(win, 6);
  ASSERT_NE(process_->encoding.currentEncoding, win) << "the box must be moved for this test";
  open(*w, utf8, How::OpenDialog, win);
  EXPECT_EQ(process_->encoding.currentEncoding, win);
  EXPECT_EQ(w->TextCmd()->Text(), platform::decodeCodePage(kRussian.toUtf8(), 1251));
  EXPECT_TRUE(w->close());
}

}  // namespace
