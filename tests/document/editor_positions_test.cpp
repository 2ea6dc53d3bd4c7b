// The editor's position model: paragraphs, display lines, CR-LF-counted positions and the
// selection, on its edge cases.
#include <QFontMetricsF>
#include <QTextDocument>

#include "EditorTestSupport.h"

namespace {

using editortest::EditorTest;
using editortest::expectMirrorInStep;

// "ab\r\ncd\r\nef": a0 b1 CR2 c3 d4 CR5 e6 f7, text end 8.
class ParagraphTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    edit->SetText("ab\r\ncd\r\nef");
  }
};

TEST_P(ParagraphTest, ParagraphStartsAndEnds) {
  struct Case {
    int pos, begin, end;
  } cases[] = {
      {0, 0, 3}, {1, 0, 3}, {2, 0, 3},   // the CR belongs to its paragraph
      {3, 3, 6},                         // just after a CR
      {5, 3, 6}, {6, 6, 6},              // last paragraph: no CR follows
      {7, 6, 7}, {8, 6, 8}, {-1, 6, 8}, {99, 6, 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(edit->tGet_BeginStr(c.pos), c.begin) << c.pos;
    EXPECT_EQ(edit->tGet_EndStr(c.pos), c.end) << c.pos;
  }
}

TEST_P(ParagraphTest, GetStrReturnsTheWholeParagraphOrUpToTheCaretInTheLast) {
  edit->SetSelection(4, 4);
  EXPECT_EQ(edit->Get_Str(), QString("cd\r"));
  edit->SetSelection(7, 8);
  EXPECT_EQ(edit->Get_Str(), QString("e"));
  int start = 4, end = 7;
  edit->Get_MinMaxStr(start, end);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 7);
}

TEST_P(ParagraphTest, TextComesOutWithCrLfAndRangesWithCr) {
  EXPECT_EQ(edit->Text(), QString("ab\r\ncd\r\nef"));
  EXPECT_EQ(edit->TextInRange(1, 4), QString("b\rc"));
  EXPECT_EQ(edit->TextInRange(6, -1), QString("ef"));
  EXPECT_EQ(edit->TextInRange(5, 2), QString());
  edit->SetSelection(1, 4);
  EXPECT_EQ(edit->SelText(), QString("b\r\nc"));
  EXPECT_EQ(edit->TextLength(true), 10);  // each paragraph end counted twice
  EXPECT_TRUE(edit->IsLoadAllText());
}

TEST_P(EditorTest, SetTextTakesEveryLineEndAndKeepsSeparatorsOut) {
  edit->SetText(QString::fromUtf16(u"a\nb\rc\r\nd\u2028e\uFDD0f\uFFFC"));
  EXPECT_EQ(edit->Text(), QString("a\r\nb\r\nc\r\nd\r\nef"));
  EXPECT_EQ(edit->LineCount(), 5);
  EXPECT_FALSE(edit->Modified());
  expectMirrorInStep(*edit);
}

TEST_P(EditorTest, LinesWithoutWrapping) {
  edit->SetText("ab\r\ncdef\r\ngh");  // a0 b1 CR2 c3 d4 e5 f6 CR7 g8 h9
  EXPECT_EQ(edit->LineCount(), 3);
  EXPECT_EQ(edit->LineIndex(7), 1);
  EXPECT_EQ(edit->LineIndex(8), 2);
  EXPECT_EQ(edit->LineStart(2), 8);
  EXPECT_EQ(edit->LineStart(3), -1);
  EXPECT_EQ(edit->LineLength(4), 4);
  EXPECT_EQ(edit->Get_Line(1), QString("cdef"));
  edit->SetSelection(5, 5);
  EXPECT_EQ(edit->LineStart(-1), 3);
  EXPECT_EQ(edit->SelStart(), 6);
  EXPECT_EQ(edit->Get_EndLine(), 7 + 1);
  edit->SetSelection(9, 9);
  EXPECT_EQ(edit->Get_EndLine(), 10 + 2);  // the last line ends at the text end
  edit->SetSelection(1, 5);
  EXPECT_EQ(edit->LineLength(-1), 1 + 2);  // "a" before, "f" after: unselected on touched lines
}

TEST_P(EditorTest, ScrollingByLinesAndPointsOfPositions) {
  QString text;
  for (int i = 0; i < 200; ++i) text += QStringLiteral("line %1\r\n").arg(i);
  edit->SetText(text);
  EXPECT_EQ(edit->FirstVisibleLine(), 0);
  edit->SetLinesScroll(40);
  EXPECT_EQ(edit->FirstVisibleLine(), 40);
  EXPECT_EQ(edit->LinesScroll(), 40);
  edit->SetLinesScroll(-15);
  EXPECT_EQ(edit->FirstVisibleLine(), 25);
  const int pos = edit->LineStart(27) + 3;
  int x = 0, y = 0;
  edit->GetPosFromChar(pos, x, y);
  EXPECT_EQ(edit->CharFromPos(x + 1, y + 2), pos);
}

// One paragraph of two-letter words, wrapped so that each display line holds one word:
// lines start at 0, 3, 6, 9, 12.
class WrappedTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    edit->SetText("ab ab ab ab ab\r\nxy");
    const QFontMetricsF metrics(edit->Document()->defaultFont());
    const qreal text = (metrics.horizontalAdvance("ab") + metrics.horizontalAdvance("ab ab")) / 2;
    const qreal page = text + 2 * edit->Document()->documentMargin();
    edit->SetPageTextWidthTwips(qRound(page * 1440.0 / edit->RichEdithWnd()->logicalDpiX()));
    edit->SetViewMode(2);
  }
};

TEST_P(WrappedTest, DisplayLinesDifferFromParagraphs) {
  EXPECT_EQ(edit->LineCount(), 6);
  for (int line = 0; line < 5; ++line) EXPECT_EQ(edit->LineStart(line), 3 * line) << line;
  EXPECT_EQ(edit->LineStart(5), 15);
  EXPECT_EQ(edit->LineStart(6), -1);
  EXPECT_EQ(edit->LineIndex(10), 3);
  EXPECT_EQ(edit->LineIndex(14), 4);  // the paragraph end lies on its last line
  EXPECT_EQ(edit->LineLength(12), 2);
  EXPECT_EQ(edit->tGet_BeginStr(10), 0);  // paragraphs stay paragraphs
  EXPECT_EQ(edit->tGet_EndStr(10), 15);
}

TEST_P(WrappedTest, SelStartCountsTheLineEndsBefore) {
  edit->SetSelection(10, 10);
  EXPECT_EQ(edit->CurrentLine(), 3);
  EXPECT_EQ(edit->SelStart(), 13);
  EXPECT_EQ(edit->Get_EndLine(), 11 + 3);
}

TEST_P(WrappedTest, LinesFollowAnEditAndAWidthChange) {
  edit->SetSelection(3, 3);
  edit->SetSelText("cd ");
  EXPECT_EQ(edit->LineCount(), 7);
  EXPECT_EQ(edit->LineStart(2), 6);
  EXPECT_EQ(edit->LineIndex(16), 5);
  edit->SetViewMode(0);
  EXPECT_EQ(edit->LineCount(), 2);
  EXPECT_EQ(edit->LineIndex(16), 0);
}

TEST_P(WrappedTest, CurrentLinesCountsLineEndsInsideTheSelection) {
  struct Case {
    int start, end, recorded, lines;
  } cases[] = {
      {1, 2, -1, 0},    // inside one line
      {1, 6, -1, 2},    // ends exactly at the start of line 2: that line is not counted
      {1, 1, -1, 0},    // empty
      {13, 17, -1, 1},  // into the last line
      {13, 17, 6, 2},   // ... which the recorded count says is the last: counted through its end
      {13, 16, 6, 1},   // not through its end
  };
  for (const Case& c : cases) {
    edit->SetRecordedLineCount(c.recorded);
    edit->SetSelection(c.start, c.end);
    EXPECT_EQ(edit->CurrentLines(), c.lines) << c.start << "-" << c.end << " recorded " << c.recorded;
  }
}

TEST_P(ParagraphTest, WholeTextSelectionMarksTheTextLoaded) {
  int refreshes = 0;
  QObject::connect(edit.get(), &tvx::document::HSRichEdit::PositionDisplayRefresh, [&] { ++refreshes; });
  edit->SetSelection(2, 5);
  EXPECT_FALSE(edit->IsLoadAllText());
  EXPECT_EQ(refreshes, 0);
  edit->SetSelection(0, -1);
  EXPECT_TRUE(edit->IsLoadAllText());
  EXPECT_EQ(refreshes, 1);
  int start = 0, end = 0;
  edit->GetSelection(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 8);
}

TEST_P(ParagraphTest, BackwardSelectionAndSelLength) {
  edit->SetSelection(7, 3);  // anchor 7, caret 3
  int start = 0, end = 0;
  edit->GetSelection(start, end);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 7);
  EXPECT_EQ(edit->SelLength(), 4);
  edit->SetSelLength(0);
  edit->GetSelection(start, end);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 3);
  edit->SetSelLength(2);
  EXPECT_EQ(edit->SelText(), QString("cd"));
}

TEST_P(ParagraphTest, SelBackFollowsShiftSelectionTowardsTheStart) {
  std::vector<std::tuple<int, int, int>> changes;
  QObject::connect(edit.get(), &tvx::document::HSRichEdit::SelectionChange,
                   [&](int s, int e, int type) { changes.emplace_back(s, e, type); });
  edit->SetSelection(7, 7);
  modifiers = Qt::ShiftModifier;
  edit->SetSelection(7, 6);  // Shift+Left from the caret
  EXPECT_TRUE(edit->SelBack());
  edit->SetSelection(7, 4);
  EXPECT_TRUE(edit->SelBack());
  modifiers = Qt::ShiftModifier | Qt::ControlModifier;  // not Shift alone
  edit->SetSelection(7, 3);
  EXPECT_FALSE(edit->SelBack());
  modifiers = Qt::ShiftModifier;
  edit->SetSelection(3, 3);
  edit->SetSelection(3, 5);  // forwards
  EXPECT_FALSE(edit->SelBack());
  modifiers = Qt::NoModifier;
  edit->SetSelection(5, 1);
  EXPECT_FALSE(edit->SelBack());
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back(), std::make_tuple(1, 5, 1 | 4));
}

TAVRINOX_BOTH_VIEWS(ParagraphTest);
TAVRINOX_BOTH_VIEWS(WrappedTest);

}  // namespace
