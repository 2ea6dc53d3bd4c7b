// Recoding text read with the wrong code page: the conversion and what it refuses, the
// pairs the menu offers, the command through the window with its default pair and Ctrl+F6,
// and an encoding chosen for the open document.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "../document/EditorTestSupport.h"
#include "WindowFixture.h"
#include "document/HSRichEdit.h"
#include "document/TextMirror.h"
#include "encodings/EncodingCommands.h"
#include "encodings/EncodingTable.h"
#include "encodings/Recode.h"
#include "encodings/RecodeCommands.h"
#include "messages/Catalogs.h"
#include "platform/IcuConvert.h"
#include "settings/Settings.h"

using namespace tvx;
using encodings::RecodeBytes;
using platform::MsgResult;

namespace {

// How a text written in one code page looks when read with another.
QString ReadAs(const QString& text, int writtenIn, int readWith) {
  // The text is encoded into bytes of writtenIn and those bytes are decoded with readWith. For
  // example, "Привет" in 866 read with 1251 gives six wrong letters, since both pages use one byte
  // per letter.
  return platform::decodeCodePage(platform::encodeCodePage(text, writtenIn), readWith);
}

// The phrase holds ё and Ё, a \r paragraph break and digits, so a round trip must carry all of
// them unchanged.
const QString kPhrase = QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю.\rЁЖ 123");

// The fourth argument, 1251, is passed as the system code page in every call of this file. Each
// case garbles kPhrase by reading it as 1251 and then expects RecodeBytes(from = page written in,
// to = page read with) to restore it exactly.
TEST(RecodeBytesTest, TextReadWithTheWrongCodePageComesBack) {
  const struct {
    const char* what;
    int writtenIn, from, to;
  } cases[] = {
      {"DOS text read as WIN", 866, 866, 1251},
      {"KOI8-R text read as WIN", 20866, 20866, 1251},
      {"MAC text read as WIN", 10007, 10007, 1251},
      {"UTF-8 text read as WIN (bytes of several to a letter)", 65001, 65001, 1251},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString garbled = ReadAs(kPhrase, c.writtenIn, 1251);
    // Without this guard, a case whose reading changed nothing would pass the recode check without
    // testing anything.
    ASSERT_NE(garbled, kPhrase);
    const encodings::RecodeOutcome back = RecodeBytes(garbled, c.from, c.to, 1251);
    ASSERT_TRUE(back.ok) << encodings::RecodeFailureText(back).toStdString();
    EXPECT_EQ(back.text, kPhrase);
    // The opposite pair garbles it again, as a file written with it would read.
    const encodings::RecodeOutcome again = RecodeBytes(back.text, c.to, c.from, 1251);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.text, garbled);
  }
}

// Each failure must give ok false and empty text, and say what was lost. lostChar is a code point
// or 0, lostByte is a byte or -1, and codePage is the page at fault. Traced: "я" encoded with 1251
// is 0xFF, which 1253 does not define. "°" in 1251 is 0xB0, and 866 reads that as U+2591, which
// 1251 cannot hold.
TEST(RecodeBytesTest, NothingIsDroppedOnTheWay) {
  const struct {
    const char* what;
    QString text;
    int from, to;
    char32_t lostChar;
    int lostByte, codePage;
  } cases[] = {
      {"a character the system code page lacks", QStringLiteral("ok \U0001F600"), 866, 1251, 0x1F600, -1, 1251},
      {"a byte the source code page does not define", QStringLiteral("я"), 1253, 1251, 0, 0xFF, 1253},
      {"a letter the target code page lacks", QStringLiteral("°"), 866, 1251, 0x2591, -1, 1251},
      {"a code page that does not exist", QStringLiteral("x"), 866, 99999, 0, -1, 99999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const encodings::RecodeOutcome r = RecodeBytes(c.text, c.from, c.to, 1251);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.text.isEmpty());
    EXPECT_EQ(r.lostChar, c.lostChar);
    EXPECT_EQ(r.lostByte, c.lostByte);
    EXPECT_EQ(r.codePage, c.codePage);
    EXPECT_FALSE(encodings::RecodeFailureText(r).isEmpty());
  }
}

// Row indices run from 0 to 10, with the separator at 5. The expected pairs are every ordered pair
// of rows 6, 7, 9 and 10, which is 4 × 3 = 12, sorted by from-row and then by to-row. Row 8
// (DosPlus) and every row before the separator are left out, even though row 0 also holds 1251.
TEST(RecodePairsTest, EveryOrderedPairOfTheGroupWithoutDosPlus) {
  encodings::EncodingState state;
  for (const auto& [cp, kind] : std::initializer_list<std::pair<int, int>>{
           {1251, encodings::kKindSystem}, {0, encodings::kKindRtf}, {65000, encodings::kKindUtf7},
           {65001, encodings::kKindUtf8}, {1200, encodings::kKindUnicode}, {0, encodings::kKindSeparator},
           {1251, encodings::kKindWin}, {866, encodings::kKindDos}, {866, encodings::kKindDosPlus},
           {10007, encodings::kKindMac}, {20866, encodings::kKindOther}})
    state.table.push_back({cp, kind, 0, 0});
  const std::vector<encodings::RecodePair> pairs = encodings::BuildRecodePairs(state);
  ASSERT_EQ(pairs.size(), 12u);
  const std::vector<std::pair<int, int>> expected = {{6, 7}, {6, 9}, {6, 10}, {7, 6}, {7, 9}, {7, 10},
                                                     {9, 6}, {9, 7}, {9, 10}, {10, 6}, {10, 7}, {10, 9}};
  for (size_t i = 0; i < pairs.size(); ++i) {
    EXPECT_EQ(std::make_pair(pairs[i].fromRow, pairs[i].toRow), expected[i]) << i;
    EXPECT_TRUE(pairs[i].caption.contains(QLatin1String(" --> "))) << i;
  }
  EXPECT_EQ(pairs[0].fromCodePage, 1251);
  EXPECT_EQ(pairs[0].toCodePage, 866);

  // With row 10 unavailable, three rows remain, giving 3 × 2 = 6 pairs.
  state.table[10].unavailable = 1;
  EXPECT_EQ(encodings::BuildRecodePairs(state).size(), 6u);
  state.currentGroup = -1;  // all code pages
  EXPECT_TRUE(encodings::BuildRecodePairs(state).empty());
}

// Open writes the text as UTF-8 and starts the window in edit mode. TearDown answers No to the
// save question of a modified document, so close() can succeed, and closes the window before the
// base fixture's own teardown.
class RecodeWindowTest : public testsupport::WindowTest {
 protected:
  void Open(const QString& text) {
    testsupport::writeAll(path("work/doc.txt"), text.toUtf8());
    w = start({"/edit", path("work/doc.txt")});
    ASSERT_TRUE(w->document().editMode);
  }
  void TearDown() override {
    if (w) {
      if (w->documentCommands().IsModified()) dialogs_.answerMessage(MsgResult::No);
      EXPECT_TRUE(w->close());
      w.reset();
    }
    WindowTest::TearDown();
  }
  document::HSRichEdit& edit() { return *w->TextCmd(); }
  QString Text() { return edit().Mirror().toString(); }
  encodings::RecodeCommands& recode() { return w->recodeCommands(); }
  // Opens the menu as the user does and gives the item of the pair from -> to.
  QAction* PairItem(int fromCodePage, int toCodePage) {
    QMenu* menu = w->menu("mnu_ConvCode");
    Q_EMIT menu->aboutToShow();
    const auto& pairs = recode().pairs();
    for (size_t i = 0; i < pairs.size(); ++i)
      if (pairs[i].fromCodePage == fromCodePage && pairs[i].toCodePage == toCodePage)
        return w->menuItem(QStringLiteral("mnu_ConvSel(%1)").arg(i));
    return nullptr;
  }
  // For example, "mnu_ConvSel(3)" gives "3)" after the '(', then "3" once the last character is
  // chopped, then 3.
  int IndexOf(QAction* item) { return item->objectName().section(u'(', 1).chopped(1).toInt(); }

  std::unique_ptr<shell::MainWindow> w;
};

// Characters 5 to 11 are the six garbled letters after "head ". After the recode the selection
// stays in place and a single Undo restores the whole text with nothing left to undo, so the
// recode counts as one step. The chosen pair becomes the default: it gets a check mark and the
// "[Ctrl+F6]" suffix, and its index is stored as RecodeInd.
TEST_F(RecodeWindowTest, APairRecodesTheSelectionAsOneStepAndBecomesTheDefault) {
  const QString garbled = ReadAs(QStringLiteral("Привет"), 866, 1251);
  Open(QStringLiteral("head ") + garbled + QStringLiteral(" tail"));
  const QString before = Text();
  edit().SetSelection(5, 11);
  QAction* dosToWin = PairItem(866, 1251);
  ASSERT_TRUE(dosToWin);
  dosToWin->trigger();
  EXPECT_EQ(Text(), QStringLiteral("head Привет tail"));
  int start = 0, end = 0;
  edit().GetSelection(start, end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(5, 11));
  EXPECT_TRUE(w->documentCommands().IsModified());
  EXPECT_TRUE(dosToWin->isChecked());
  EXPECT_TRUE(dosToWin->text().endsWith(QLatin1String("   [Ctrl+F6]")));
  EXPECT_EQ(settings::ReadIniString("Setup", "RecodeInd", ini()), QString::number(IndexOf(dosToWin)));
  edit().Undo();
  EXPECT_EQ(Text(), before);
  EXPECT_FALSE(edit().CanUndo());

  // Ctrl+F6 repeats the default pair; the other pair takes the mark from it.
  edit().SetSelection(5, 11);
  // Ctrl+F6 applies the default pair without opening the menu.
  editortest::pressKey(edit(), Qt::Key_F6, Qt::ControlModifier);
  EXPECT_EQ(Text(), QStringLiteral("head Привет tail"));
  // Triggering the reverse pair moves the check mark, the suffix and the stored index over to it.
  QAction* winToDos = PairItem(1251, 866);
  ASSERT_TRUE(winToDos);
  edit().SetSelection(5, 11);
  winToDos->trigger();
  EXPECT_EQ(Text(), before);
  EXPECT_TRUE(winToDos->isChecked());
  EXPECT_FALSE(dosToWin->isChecked());
  EXPECT_FALSE(dosToWin->text().contains(QLatin1String("[Ctrl+F6]")));
  EXPECT_EQ(settings::ReadIniString("Setup", "RecodeInd", ini()), QString::number(IndexOf(winToDos)));
  EXPECT_EQ(dialogs_.unanswered(), 0);
}

// With no selection, the command asks first. After No the text is unchanged, apart from the "\n"
// the editor shows as "\r". After Yes the whole text is recoded.
TEST_F(RecodeWindowTest, WithoutASelectionItAsksAndAFailureKeepsTheText) {
  const QString garbled = ReadAs(QStringLiteral("Ёж"), 20866, 1251);
  Open(garbled + "\n" + garbled);
  QAction* koiToWin = PairItem(20866, 1251);
  ASSERT_TRUE(koiToWin);
  dialogs_.answerMessage(MsgResult::No);
  koiToWin->trigger();
  EXPECT_EQ(Text(), garbled + "\r" + garbled);
  dialogs_.answerMessage(MsgResult::Yes);
  koiToWin->trigger();
  EXPECT_EQ(Text(), QStringLiteral("Ёж\rЁж"));  // paragraphs stay paragraphs
  EXPECT_EQ(dialogs_.shown().back().text, messages::CatalogEntry(5, 3));

  // A character no code page of the pair can carry: said, and nothing changes.
  edit().SetSelection(0, -1);
  edit().SetSelText(QStringLiteral("a \U0001F600 b"));
  const QString withEmoji = Text();
  edit().SetSelection(0, -1);
  const size_t shown = dialogs_.shown().size();
  koiToWin->trigger();
  EXPECT_EQ(Text(), withEmoji);
  ASSERT_EQ(dialogs_.shown().size(), shown + 1);
  EXPECT_TRUE(dialogs_.shown().back().text.contains(QStringLiteral("U+1f600")));
}

// A stored index of 40 is beyond the pair count. Ctrl+F6 then uses pair 0 and writes 0 back to the
// settings file.
TEST_F(RecodeWindowTest, AStoredDefaultBeyondThePairsIsPairZero) {
  testsupport::writeAll(ini(), "[Setup]\r\nRecodeInd=40\r\n");
  Open(QStringLiteral("abc"));
  edit().SetSelection(0, 3);
  editortest::pressKey(edit(), Qt::Key_F6, Qt::ControlModifier);
  ASSERT_FALSE(recode().pairs().empty());
  EXPECT_EQ(recode().DefaultPair(), 0);
  EXPECT_EQ(settings::ReadIniString("Setup", "RecodeInd", ini()), QStringLiteral("0"));
}

// Choosing the 1251 row rereads the 866 file as 1251. Choosing the 866 row again reads the
// unchanged file correctly, without marking it modified and with the selection kept, and stores
// the row index as TextCode. After an edit, a chosen encoding keeps the letters, shows a message,
// and only changes the page the text is saved in.
TEST_F(RecodeWindowTest, AChosenEncodingReadsAnUnchangedFileAgainAndKeepsAChangedText) {
  const QString prose = QStringLiteral("Съешь же ещё этих мягких французских булок");
  testsupport::writeAll(path("work/dos.txt"), platform::encodeCodePage(prose, 866));
  w = start({"/edit", path("work/dos.txt")});
  const int dos = encodings::FindRowByCodePage(process_->encoding, 866);
  const int win = encodings::FindRowByCodePage(process_->encoding, 1251);
  // FindRowByCodePage gives a negative row when the page is not in the table, so a missing row
  // stops the test here.
  ASSERT_GE(dos, 0);
  ASSERT_GE(win, 0);
  w->encodingCommands().ChooseEncodingRow(win);
  ASSERT_EQ(Text(), ReadAs(prose, 866, 1251));
  edit().SetSelection(6, 8);
  w->encodingCommands().ChooseEncodingRow(dos);
  EXPECT_EQ(Text(), prose);
  EXPECT_EQ(process_->encoding.currentEncoding, dos);
  EXPECT_EQ(w->document().encoding, dos);
  EXPECT_FALSE(w->documentCommands().IsModified());
  int start = 0, end = 0;
  edit().GetSelection(start, end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(6, 8));
  EXPECT_EQ(settings::ReadIniString("Setup", "TextCode", ini()), QString::number(dos));
  EXPECT_EQ(dialogs_.unanswered(), 0);

  // A changed text keeps its letters; only the encoding it will be saved in changes.
  edit().SetSelection(0, 0);
  edit().SetSelText(QStringLiteral("Ж"));
  const QString changed = Text();
  w->encodingCommands().ChooseEncodingRow(win);
  EXPECT_EQ(Text(), changed);
  EXPECT_EQ(process_->encoding.currentEncoding, win);
  ASSERT_FALSE(dialogs_.shown().empty());
  EXPECT_TRUE(dialogs_.shown().back().text.startsWith(QStringLiteral("Установлена текущая кодировка")));
  ASSERT_TRUE(w->documentCommands().SaveCommand());
  EXPECT_EQ(testsupport::readAll(path("work/dos.txt")), platform::encodeCodePage(changed, 1251));
}

}  // namespace
