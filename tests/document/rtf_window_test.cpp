// Rich Text Format files opened in the main window: big ones, Esc while one loads, and one
// with more fonts than any real document.
#include <gtest/gtest.h>

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextCursor>
#include <QTimer>

#include "WindowFixture.h"
#include "document/HSRichEdit.h"
#include "document/RtfReader.h"
#include "encodings/EncodingTable.h"
#include "document/TextMirror.h"
#include "platform/KeyState.h"

using namespace tvx;
using platform::MsgResult;

namespace {

class RtfWindowTest : public testsupport::WindowTest {
 protected:
  static QTextDocument& editorDocument(shell::MainWindow& w) {
    return *w.TextCmd()->Document();
  }
  QString lastMessage() const { return dialogs_.shown().empty() ? QString() : dialogs_.shown().back().text; }
};

// Paragraphs "p0", "p1" ... at 24 points.
QByteArray numberedParagraphs(int count) {
  QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0\\fs48 ";
  rtf.reserve(rtf.size() + qsizetype(count) * 14 + 1);
  for (int i = 0; i < count; ++i) {
    rtf += 'p';
    rtf += QByteArray::number(i);
    rtf += "\\par\n";
  }
  rtf += '}';
  return rtf;
}

// A text file shows in the plain view, an RTF file in the rich one, whichever came before;
// the view each gets edits and undoes as the other did.
TEST_F(RtfWindowTest, TextAndRichFilesTakeTheirOwnViews) {
  testsupport::writeAll(path("work/a.txt"), "plain one\r\nplain two\r\n");
  testsupport::writeAll(path("work/b.rtf"),
                        "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 normal \\b bold\\b0\\par}");
  auto w = start({"/edit", path("work/a.txt")});
  document::HSRichEdit& edit = *w->TextCmd();
  EXPECT_FALSE(edit.RichView());
  for (const char* name : {"work/b.rtf", "work/a.txt", "work/b.rtf"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(w->documentCommands().OpenDocument(path(name), encodings::kRowAutomatic, {.detect = true})) << lastMessage().toStdString();
    const bool rich = QString::fromLatin1(name).endsWith(".rtf");
    EXPECT_EQ(edit.RichView(), rich);
    EXPECT_EQ(edit.Text(), rich ? QStringLiteral("normal bold") : QStringLiteral("plain one\r\nplain two\r\n"));
    if (rich) {
      QTextCursor bold(edit.Document());
      bold.setPosition(9);
      EXPECT_EQ(bold.charFormat().fontWeight(), QFont::Bold);
    }
    // The view that took over answers edits, the document's state and Undo.
    edit.SetSelection(0, 0);
    edit.SetSelText(QStringLiteral("X"));
    EXPECT_TRUE(w->documentCommands().IsModified());
    EXPECT_EQ(edit.Mirror().toString().left(2), rich ? QStringLiteral("Xn") : QStringLiteral("Xp"));
    edit.Undo();
    EXPECT_EQ(edit.Mirror().toString().left(1), rich ? QStringLiteral("n") : QStringLiteral("p"));
    dialogs_.answerMessage(MsgResult::No);  // the change is not saved when the next file opens
  }
  EXPECT_EQ(dialogs_.pendingAnswers(), 1u) << "every change was asked about";
  dialogs_.answerMessage(MsgResult::No);
  EXPECT_TRUE(w->close());
}

TEST_F(RtfWindowTest, ATallDocumentOfShortParagraphsOpensWhole) {
  // Taller than eight million pixels: Qt's layout of it as one change never ended.
  constexpr int kParagraphs = 300000;
  testsupport::writeAll(path("work/a.rtf"), numberedParagraphs(kParagraphs));
  auto w = start({"/edit", path("work/a.rtf")});
  QTextDocument& doc = editorDocument(*w);
  EXPECT_EQ(doc.blockCount(), kParagraphs);
  EXPECT_EQ(doc.lastBlock().text(), QStringLiteral("p%1").arg(kParagraphs - 1));
  EXPECT_EQ(w->TextCmd()->Mirror().size(), doc.characterCount() - 1);
  EXPECT_FALSE(w->document().incomplete);
  EXPECT_TRUE(dialogs_.shown().empty()) << lastMessage().toStdString();
  EXPECT_TRUE(w->close());
}

TEST_F(RtfWindowTest, EscWhileLoadingKeepsTheFirstPartAndSaysSo) {
  constexpr int kParagraphs = 200000;  // over 2 MB: several steps of reading
  testsupport::writeAll(path("work/big.rtf"), numberedParagraphs(kParagraphs));
  auto w = start({});
  platform::KeyState::instance().install();  // as the program's start does
  // The user presses Esc once the load is under way.
  bool pressed = false;
  QTimer esc;
  esc.setInterval(0);
  QObject::connect(&esc, &QTimer::timeout, [&] {
    if (pressed || !platform::KeyState::instance().busy()) return;
    pressed = true;
    QTest::keyClick(w.get(), Qt::Key_Escape);
  });
  esc.start();
  dialogs_.answerMessage(MsgResult::Yes);
  EXPECT_TRUE(w->documentCommands().OpenDocument(path("work/big.rtf"), -1));
  esc.stop();
  ASSERT_TRUE(pressed);
  EXPECT_EQ(lastMessage(), QStringLiteral("Прервана загрузка текста!\r\n\r\nДалее нажмите на любую кнопку!"));
  EXPECT_EQ(dialogs_.unanswered(), 0);
  QTextDocument& doc = editorDocument(*w);
  const int kept = doc.blockCount();
  EXPECT_GT(kept, 1);
  EXPECT_LT(kept, kParagraphs);
  EXPECT_EQ(doc.findBlockByNumber(kept / 2).text(), QStringLiteral("p%1").arg(kept / 2));
  EXPECT_TRUE(w->document().incomplete) << "only part of the file is in";
  EXPECT_EQ(w->document().fileName, QStringLiteral("big.rtf"));
  EXPECT_TRUE(w->close());
}

TEST_F(RtfWindowTest, AFileWithMoreFontsThanAnyDocumentOpensWithAMessage) {
  constexpr int kFonts = document::kRtfMaxFonts + 100;
  QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl";
  for (int i = 0; i < kFonts; ++i) rtf += "{\\f" + QByteArray::number(i) + " Font" + QByteArray::number(i) + ";}";
  rtf += "}";
  for (int i = 0; i < kFonts; ++i) rtf += "{\\f" + QByteArray::number(i) + " p" + QByteArray::number(i) + "}\\par\n";
  rtf += "}";
  testsupport::writeAll(path("work/fonts.rtf"), rtf);
  auto w = start({});
  dialogs_.answerMessage(MsgResult::Ok);
  EXPECT_TRUE(w->documentCommands().OpenDocument(path("work/fonts.rtf"), -1)) << "after the start-up the document stays open";
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(lastMessage(), QStringLiteral("В файле '%1' больше %2 разных шрифтов: текст в остальных показан основным шрифтом.")
                               .arg(path("work/fonts.rtf"))
                               .arg(document::kRtfMaxFonts));
  EXPECT_EQ(dialogs_.shown().back().icon, platform::MsgIcon::Warning);
  QTextDocument& doc = editorDocument(*w);
  EXPECT_EQ(doc.blockCount(), kFonts) << "the text is all there";
  EXPECT_EQ(doc.lastBlock().text(), QStringLiteral("p%1").arg(kFonts - 1));
  EXPECT_TRUE(w->document().incomplete);
  EXPECT_TRUE(w->close());

  // Named on the command line it opens too: a warning is no failed load.
  dialogs_.answerMessage(MsgResult::Ok);
  auto s = start({"/edit", path("work/fonts.rtf")});
  EXPECT_EQ(s->document().fullPath, path("work/fonts.rtf"));
  EXPECT_EQ(editorDocument(*s).blockCount(), kFonts);
  EXPECT_TRUE(s->close());
}

}  // namespace
