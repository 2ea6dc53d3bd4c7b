// FindText over the mirror, the mirror following every kind of edit, and undo steps:
// Qt's merging of typing, StopGroupUndo and program undo groups.
#include <QClipboard>
#include <QGuiApplication>

#include "EditorTestSupport.h"

namespace {

using editortest::EditorTest;
using editortest::expectMirrorInStep;
using editortest::pressKey;
using editortest::typeText;

// Turns each CR LF into a lone CR, so positions in Text() line up with the positions FindText
// returns, where a paragraph end counts as one character.
QString crForm(QString text) { return text.replace(QLatin1String("\r\n"), QLatin1String("\r")); }

// "Alpha beta\ralphabet ALPHA\rbeta": Alpha 0, beta 6, CR 10, alphabet 11, ALPHA 20,
// CR 25, beta 26, end 30.
class FindTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    edit->SetText("Alpha beta\r\nalphabet ALPHA\r\nbeta");
  }
};

// In these cases, flag 1 searches forward from min to max, with max -1 meaning the end; without it
// the search runs backward from min down to max. Flag 2 asks for whole words, 4 for matching case,
// and -1 means not found.
TEST_P(FindTest, BothDirectionsWithWordAndCaseFlags) {
  struct Case {
    QString text;
    int flags, min, max, found;
  } cases[] = {
      {"alpha", 1, 0, -1, 0},
      {"alpha", 1 | 4, 0, -1, 11},       // match case
      {"alpha", 1 | 2, 1, -1, 20},       // whole word: not inside "alphabet"
      {"alpha", 1 | 2 | 4, 0, -1, -1},
      {"beta", 1, 0, 9, -1},             // would end after max
      {"beta", 1, 0, 10, 6},
      {"beta", 1, 7, -1, 26},
      {"beta", 0, 30, 0, 26},            // backwards from min
      {"beta", 0, 29, 0, 6},             // the last one would end after min
      {"alpha", 0, 24, 0, 11},
      {"alpha", 2, 30, 0, 20},
      {"ALPHA", 4, 19, 0, -1},
      {"beta\ralpha", 1, 0, -1, 6},      // across a paragraph end
      {"beta\r\nalpha", 1, 0, -1, 6},    // given with CR LF
      {"ALPHA\rbeta", 4, 30, 0, 20},
      {"\r", 1, 11, -1, 25},             // paragraph ends
      {"\r", 0, 25, 0, 10},
      {"\r", 0, 26, 0, 25},
      {"", 1, 0, -1, -1},
  };
  // The streamed message names the failing case, since all cases share one assertion.
  for (const Case& c : cases) {
    EXPECT_EQ(edit->FindText(c.text, c.flags, c.min, c.max), c.found)
        << c.text.toStdString() << " flags " << c.flags << " min " << c.min << " max " << c.max;
  }
  // Mode 3 is a forward whole-word search; the editor keeps its text and mode as the last query.
  edit->FindText("beta", 3, 0, -1);
  EXPECT_EQ(edit->LastFindText(), QString("beta"));
  EXPECT_EQ(edit->LastFindMode(), 3);
}

// The first line has 13 characters and its CR sits at 13, so "СЛОВО" starts at 14 and "слово" at
// 20, ending at 25. Searching backward from 24 for a whole word rules out the match at 20, because
// it ends past 24, which leaves 14 when case is ignored.
TEST_P(EditorTest, FindsCyrillicWithoutRegardToCase) {
  edit->SetText(QString::fromUtf16(u"Ёлка и ёлочка\r\nСЛОВО слово"));
  EXPECT_EQ(edit->FindText(QString::fromUtf16(u"ёлк"), 1, 0, -1), 0);
  EXPECT_EQ(edit->FindText(QString::fromUtf16(u"ЁЛКА"), 1 | 2, 0, -1), 0);
  EXPECT_EQ(edit->FindText(QString::fromUtf16(u"слово"), 1 | 4, 0, -1), 20);
  EXPECT_EQ(edit->FindText(QString::fromUtf16(u"слово"), 0, 25, 0), 20);
  EXPECT_EQ(edit->FindText(QString::fromUtf16(u"слово"), 2, 24, 0), 14);
}

// The mirror is checked after typing, key presses, paste, undo, redo and a whole-text replace.
TEST_P(EditorTest, MirrorFollowsTypingPasteUndoRedoAndBigReplaces) {
  edit->SetText(QString::fromUtf16(u"первая строка\r\nsecond line\r\nthird"));
  edit->SetSelection(5, 5);
  typeText(*edit, "xyz");
  expectMirrorInStep(*edit);
  // Return followed by Backspace cancel out, and Delete then removes the character after the
  // caret.
  pressKey(*edit, Qt::Key_Return, Qt::NoModifier, "\r");
  pressKey(*edit, Qt::Key_Backspace, Qt::NoModifier, "\b");
  pressKey(*edit, Qt::Key_Delete, Qt::NoModifier);
  expectMirrorInStep(*edit);
  // The pasted text holds an LF and a U+2028 line separator and replaces the range 2 to 9.
  QGuiApplication::clipboard()->setText(QString::fromUtf16(u"вставка\nв две строки\u2028и третья"));
  edit->SetSelection(2, 9);
  edit->Paste();
  expectMirrorInStep(*edit);
  // The line separator became a paragraph end.
  const qsizetype pasted = crForm(edit->Text()).indexOf(QString::fromUtf16(u"строки\rи"));
  // The paste must have landed before its offset is compared with FindText.
  ASSERT_GT(pasted, 0);
  EXPECT_EQ(edit->FindText(QString::fromUtf16(u"строки\rи"), 1, 0, -1), pasted);
  edit->Undo();
  expectMirrorInStep(*edit);
  edit->Redo();
  expectMirrorInStep(*edit);
  // The first Undo removes the paste again and the second goes one step further back.
  edit->Undo();
  edit->Undo();
  expectMirrorInStep(*edit);
  // A replace of everything with a text of many distinct characters.
  QString big;
  // 3000 characters drawn from 500 code points, with CR LF after each one whose index is a
  // multiple of 40, starting with the first.
  for (int i = 0; i < 3000; ++i) big += QChar(char16_t(0x4E00 + i % 500)) + QString(i % 40 ? "" : "\r\n");
  edit->SelectAll();
  edit->SetSelText(big);
  expectMirrorInStep(*edit);
  const QString last(QChar(char16_t(0x4E00 + 499)));
  EXPECT_EQ(edit->FindText(last, 1, 0, -1), crForm(big).indexOf(last));
  // A min of -1 starts the backward search from the end.
  EXPECT_EQ(edit->FindText(last, 0, -1, 0), crForm(big).lastIndexOf(last));
  edit->Undo();
  expectMirrorInStep(*edit);
}

TEST_P(EditorTest, TypingMergesIntoOneStepUntilStopGroupUndo) {
  typeText(*edit, "abc");
  // Without this call, "de" would merge into the same undo step as "abc".
  edit->StopGroupUndo();
  typeText(*edit, "de");
  EXPECT_EQ(edit->Text(), QString("abcde"));
  edit->Undo();
  EXPECT_EQ(edit->Text(), QString("abc"));
  edit->Undo();
  EXPECT_EQ(edit->Text(), QString(""));
  EXPECT_FALSE(edit->CanUndo());
}

TEST_P(EditorTest, ProgramInsertionsAreStepsOfTheirOwn) {
  typeText(*edit, "ab");
  // The program insertion splits the typing into three undo steps.
  edit->SetSelText("X");
  typeText(*edit, "yz");
  EXPECT_EQ(edit->Text(), QString("abXyz"));
  edit->Undo();
  EXPECT_EQ(edit->Text(), QString("abX"));
  edit->Undo();
  EXPECT_EQ(edit->Text(), QString("ab"));
  edit->Undo();
  EXPECT_EQ(edit->Text(), QString(""));
}

TEST_P(EditorTest, AGroupIsOneUndoAndOneRedo) {
  edit->SetText("one two three");
  typeText(*edit, "0");
  edit->BeginUndoGroup();
  edit->SetSelection(5, 8);
  edit->SetSelText("2");
  edit->SetSelection(0, 4);
  // This replaces "0one" in "0one 2 three". The later typed "I" then replaces the selected "1",
  // giving "I\r\n 2 three".
  edit->SetSelText("1\r\n");
  edit->SetSelection(0, 1);
  edit->SetSelBackColor(Qt::yellow);
  typeText(*edit, "I");
  edit->EndUndoGroup();
  const QString after = edit->Text();
  EXPECT_EQ(after, QString("I\r\n 2 three"));
  edit->Undo();
  EXPECT_EQ(edit->Text(), QString("0one two three"));
  edit->Redo();
  EXPECT_EQ(edit->Text(), after);
  expectMirrorInStep(*edit);
  // One Undo reverts the group and the next reverts the typed "0"; nothing is left to undo, so the
  // text set at the start is not an undo step.
  edit->Undo();
  edit->Undo();
  EXPECT_EQ(edit->Text(), QString("one two three"));
  EXPECT_FALSE(edit->CanUndo());
  edit->Redo();
  edit->Redo();
  EXPECT_EQ(edit->Text(), after);
}

TEST_P(EditorTest, ANewChangeDropsTheUndoneGroup) {
  edit->SetText("abc");
  edit->BeginUndoGroup();
  edit->SetSelection(0, 1);
  edit->SetSelText("X");
  edit->SetSelection(2, 3);
  edit->SetSelText("Y");
  edit->EndUndoGroup();
  edit->Undo();
  EXPECT_EQ(edit->Text(), QString("abc"));
  edit->SetSelection(3, 3);
  // Each SetSelText is its own step and clears the redo of the undone group, so one Undo removes
  // only the "3".
  edit->SetSelText("1");
  edit->SetSelText("2");
  edit->SetSelText("3");
  EXPECT_FALSE(edit->CanRedo());
  edit->Undo();
  EXPECT_EQ(edit->Text(), QString("abc12"));
}

// Instantiates each fixture's parameterized tests with the parameters this macro supplies.
TAVRINOX_BOTH_VIEWS(EditorTest);
TAVRINOX_BOTH_VIEWS(FindTest);

}  // namespace
