// The caret figures, the texts of the position and line fields, the character code, the
// go-to box's answers and the go-to targets.
#include <gtest/gtest.h>

#include <QApplication>
#include <limits>
#include <memory>

#include "document/HSRichEdit.h"
#include "platform/CodePageConverter.h"
#include "textops/CaretFigures.h"

using namespace tvx::textops;
using tvx::document::HSRichEdit;

namespace {

// "ab" CR "cde" CR "f": a0 b1 CR2 c3 d4 e5 CR6 f7, text end 8; the last paragraph has no mark.
const QString kThreeLines = QStringLiteral("ab\rcde\rf");

// A real editor, shown and given one event pass, so that ReadCaret and GoTo work on a laid-out
// widget.
class CaretEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    edit = std::make_unique<HSRichEdit>();
    edit->resize(400, 300);
    edit->show();
    QCoreApplication::processEvents();
  }
  void Load(const QString& text, bool measured) {
    edit->SetText(text);
    edit->SetIsLoadAllText(measured);
  }
  // Gives (start, end) with start first, even after a backward selection.
  std::pair<int, int> Selection() const {
    int s = 0, e = 0;
    edit->GetSelection(s, e);
    return {s, e};
  }
  std::unique_ptr<HSRichEdit> edit;
};

TEST_F(CaretEditTest, FiguresAndFieldTextsFollowTheSelection) {
  struct Case {
    const char* what;
    QString text;
    bool measured;
    int anchor, caret;
    QString mode0, mode1, line;
  } cases[] = {
      {"caret inside the middle line", kThreeLines, true, 4, 4, "01:03", "4:8", "2:3"},
      {"caret at the very start", kThreeLines, true, 0, 0, "00:02", "0:8", "1:3"},
      {"selection across a line end", kThreeLines, true, 1, 5, "1(4):6", "1(4):8", "1(1):3"},
      {"backward selection counts the same", kThreeLines, true, 5, 1, "1(4):6", "1(4):8", "1(1):3"},
      {"the last paragraph has no mark: its end is the text end", kThreeLines, true, 8, 8, "01:01", "8:8",
       "3:3"},
            // Through the end of the last line counts as one more line end.
      {"selection through the last paragraph", kThreeLines, true, 7, 8, "0(1):1", "7(1):8", "3(1):3"},
      {"whole text", kThreeLines, true, 0, 8, "0(8):8", "0(8):8", "1(3):3"},
      {"a text not measured has neither end nor count", kThreeLines, false, 4, 4, "01:03", "4:???", "2:???"},
      {"not measured, with a selection", kThreeLines, false, 3, 5, "0(2):3", "3(2):???", "2:???"},
      {"empty text", QString(), true, 0, 0, "00:00", "0:0", "1:1"},
      {"long numbers are not padded", QString(120, u'x'), true, 105, 105, "105:120", "105:120", "1:1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load(c.text, c.measured);
    edit->SetSelection(c.anchor, c.caret);
    // ReadCaret takes the readings from the widget, and ComputeCaretFigures works from the
    // readings alone.
    const CaretFigures f = ComputeCaretFigures(ReadCaret(*edit));
    EXPECT_EQ(PositionText(f, 0), c.mode0);
    EXPECT_EQ(PositionText(f, 1), c.mode1);
    EXPECT_EQ(LineText(f), c.line);
  }
}

// The readings are filled by position; only the first two and the measured flag differ between the
// cases. With a known end of 8, the selection 7..9 loses the closing mark and its length drops
// from 2 to 1. Not measured, the length stays 2 and the text end is -1.
TEST(CaretFiguresTest, ComputedFromReadings) {
  struct Case {
    const char* what;
    CaretReadings r;
    int textEnd, selLength, lineCount, column, lineLength;
  } cases[] = {
      // A selection that reaches past the text end has taken the closing mark: not counted.
      {"selection beyond the text end", {7, 9, true, 2, 7, 0, 3, 7, 1, 0}, 8, 1, 3, 0, 1},
      {"beyond the end of a text not measured: nothing to compare with", {7, 9, false, 2, 7, 0, 3, 7, 1, 0}, -1,
       2, -1, 0, 2},
      {"inside the text", {3, 5, true, 1, 3, 1, 3, 7, 1, 0}, 8, 2, 3, 0, 3},
      {"empty selection at the end", {8, 8, true, 2, 7, 1, 3, 7, 1, 0}, 8, 0, 3, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CaretFigures f = ComputeCaretFigures(c.r);
    EXPECT_EQ(f.textEnd, c.textEnd);
    EXPECT_EQ(f.selLength, c.selLength);
    EXPECT_EQ(f.lineCount, c.lineCount);
    EXPECT_EQ(f.column, c.column);
    EXPECT_EQ(f.lineLength, c.lineLength);
    // The line number is the reading's line plus one, and the position is the selection start.
    EXPECT_EQ(f.lineNumber, c.r.line + 1);
    EXPECT_EQ(f.position, c.r.selStart);
  }
}

// Mode 1 gives three-digit decimals and mode 2 two-digit hexadecimals, with at most two bytes
// shown. The leading space is dropped only for two decimal codes, as in "{208 159}". At the text
// start the zero placeholder is shown whatever bytes were read.
TEST(CaretFiguresTest, CharacterCodeText) {
  struct Case {
    QByteArray bytes;
    int mode;
    bool atStart;
    QString text;
  } cases[] = {
      {"A", 1, true, " {000}"},  // at the text start the placeholder, whatever was read
      {"A", 2, true, " {00}"},
      {"", 1, false, " {000}"},
      {"", 2, false, " {00}"},
      {"\x07", 1, false, " {007}"},
      {"\xFF", 2, false, " {FF}"},
      {"\x0A", 2, false, " {0A}"},
      {"\xD0\x9F", 2, false, " {D0 9F}"},
      {"\xD0\x9F", 1, false, "{208 159}"},
      {"\xE2\x82\xAC", 2, false, " {E2 82}"},  // only the first two bytes
      {"\r\n", 1, false, "{013 010}"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CharCodeText(c.bytes, c.mode, c.atStart), c.text) << c.bytes.toHex().constData() << " " << c.mode;
}

// With no selection, the code is that of the character just before the caret: at 3 that is П
// (index 2), and at 7 it is the whole surrogate pair at 5 and 6. A selection shows its first
// characters. The bytes come from the document's code page, and s == 0 selects the start
// placeholder.
TEST_F(CaretEditTest, CodeOfTheCurrentCharacterInTheDocumentsEncoding) {
  struct Case {
    const char* what;
    int anchor, caret;
    int codePage;
    QString code;  // hexadecimal
  } cases[] = {
      {"Cyrillic in UTF-8", 3, 3, 65001, " {D0 9F}"},
      {"Cyrillic in Unicode: low byte first", 3, 3, 1200, " {1F 04}"},
      {"Cyrillic in cp1251", 3, 3, 1251, " {CF}"},
      {"Cyrillic in KOI8-R", 3, 3, 20866, " {F0}"},
      {"a paragraph end is written CR LF", 4, 4, 1251, " {0D 0A}"},
      {"a selection shows its first characters", 1, 3, 1251, " {61 CF}"},
      {"a backward selection the same", 3, 1, 1251, " {61 CF}"},
      {"the selection's first character in UTF-8", 2, 4, 65001, " {D0 9F}"},
      {"a character beyond the BMP is one character", 7, 7, 65001, " {F0 9F}"},
      {"... also at the start of a selection", 5, 8, 1200, " {3D D8}"},
  };
  // "1" "a" "П" CR "b" then U+1F600 (two code units) and "z".
  Load(QStringLiteral("1aП\rb") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("z"), true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    edit->SetSelection(c.anchor, c.caret);
    const auto [s, e] = Selection();
    tvx::platform::CodePageConverter converter(c.codePage);
    ASSERT_TRUE(converter.isValid());
    EXPECT_EQ(CharCodeText(converter.encode(CodeSourceText(*edit, s, e), true), 2, s == 0), c.code);
  }
}

// Only a truly empty answer sets empty; a lone space is not empty but invalid. Surrounding spaces
// are trimmed, a leading + or - gives the direction with n kept non-negative, and a number too
// large for an int is refused.
TEST(CaretFiguresTest, GotoAnswers) {
  struct Case {
    QString answer;
    bool empty, valid;
    int n, sign;
  } cases[] = {
      {"", true, false, 0, 0},
      {"12", false, true, 12, kGotoAbsolute},
      {"0", false, true, 0, kGotoAbsolute},
      {"+3", false, true, 3, kGotoForward},
      {"-2", false, true, 2, kGotoBackward},
      {"+0", false, true, 0, kGotoForward},
      {" 7 ", false, true, 7, kGotoAbsolute},
      {"abc", false, false, 0, 0},
      {"+", false, false, 0, 0},
      {"-", false, false, 0, 0},
      {"1.5", false, false, 0, 0},
      {"--2", false, false, 0, 0},  // a negative offset
      {"+-2", false, false, 0, 0},
      {"1 2", false, false, 0, 0},
      {"12a", false, false, 0, 0},
      {"99999999999", false, false, 0, 0},
      {" ", false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.toStdString());
    const GotoAnswer a = ParseGotoAnswer(c.answer);
    EXPECT_EQ(a.empty, c.empty);
    ASSERT_EQ(a.request.has_value(), c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(a.request->n, c.n);
    EXPECT_EQ(a.request->sign, c.sign);
  }
}

TEST_F(CaretEditTest, GotoMovesTheCaretOrFails) {
  struct Case {
    const char* what;
    int anchor, caret;
    int kind, n, sign;
    bool ok;
    std::pair<int, int> selection;  // (start, end) afterwards
  } cases[] = {
      // Line "cde" starts at 3; the caret at 4 is column 1.
      {"in the line, absolute 0: the line start, nothing selected", 4, 4, kGotoInLine, 0, kGotoAbsolute, true,
       {3, 3}},
      {"in the line, absolute 2: the second character selected", 4, 4, kGotoInLine, 2, kGotoAbsolute, true, {4, 5}},
      {"in the line, absolute to its last character", 4, 4, kGotoInLine, 3, kGotoAbsolute, true, {5, 6}},
      {"in the line, beyond its end", 4, 4, kGotoInLine, 4, kGotoAbsolute, false, {4, 4}},
      {"in the line, +0 moves one to the right", 4, 4, kGotoInLine, 0, kGotoForward, true, {5, 5}},
      {"in the line, +1", 4, 4, kGotoInLine, 1, kGotoForward, true, {5, 6}},
      {"in the line, +2 runs past the end", 4, 4, kGotoInLine, 2, kGotoForward, false, {4, 4}},
      {"in the line, -1", 4, 4, kGotoInLine, 1, kGotoBackward, true, {3, 4}},
      {"in the line, -2 runs before the start", 4, 4, kGotoInLine, 2, kGotoBackward, false, {4, 4}},
      {"in the line, a failure keeps the selection", 3, 5, kGotoInLine, 9, kGotoAbsolute, false, {3, 5}},
      {"in the text, absolute", 0, 0, kGotoInText, 5, kGotoAbsolute, true, {4, 5}},
      {"in the text, absolute 0", 4, 4, kGotoInText, 0, kGotoAbsolute, true, {0, 0}},
      {"in the text, forward", 1, 1, kGotoInText, 2, kGotoForward, true, {3, 4}},
      {"in the text, backward", 6, 6, kGotoInText, 2, kGotoBackward, true, {4, 5}},
      {"in the text, backward before the start stays at the start", 1, 1, kGotoInText, 9, kGotoBackward, true,
       {0, 0}},
      {"in the text, beyond the end: the end", 0, 0, kGotoInText, 500, kGotoAbsolute, true, {8, 8}},
      {"line 2 selected with its mark, caret at its start", 0, 0, kGotoLine, 2, kGotoAbsolute, true, {3, 7}},
      {"the last line has no mark", 0, 0, kGotoLine, 3, kGotoAbsolute, true, {7, 8}},
      {"line beyond the last", 0, 0, kGotoLine, 4, kGotoAbsolute, false, {0, 0}},
      {"line 0: the text start", 5, 5, kGotoLine, 0, kGotoAbsolute, true, {0, 0}},
      {"line +1", 0, 0, kGotoLine, 1, kGotoForward, true, {3, 7}},
      {"line -1", 7, 7, kGotoLine, 1, kGotoBackward, true, {3, 7}},
      {"line -3 from line 3 is before the first", 7, 7, kGotoLine, 3, kGotoBackward, false, {7, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The text is reloaded for each case, so an earlier move cannot leave its selection behind.
    Load(kThreeLines, true);
    edit->SetSelection(c.anchor, c.caret);
    EXPECT_EQ(GoTo(*edit, c.kind, {c.n, c.sign}), c.ok);
    EXPECT_EQ(Selection(), c.selection);
  }
}

TEST_F(CaretEditTest, GotoLineLeavesTheCaretAtTheLineStart) {
  Load(kThreeLines, true);
  ASSERT_TRUE(GoTo(*edit, kGotoLine, {2, kGotoAbsolute}));
  // Typing replaces the selection from its start: the caret stands at the start.
  EXPECT_EQ(edit->LineStart(-1), 3);
}

// 2,000,000,000 + 2,000,000,000 is past INT_MAX (2,147,483,647). Within a line such a target is
// refused, while within the text, and for TargetLine, it is clamped to INT_MAX rather than
// wrapping negative.
TEST(CaretFiguresTest, LargeOffsetsDoNotOverflow) {
  CaretFigures f;
  f.column = 5;
  f.position = 2'000'000'000;
  EXPECT_FALSE(CharacterTarget(f, 2'000'000'000, 10, kGotoInLine, {2'000'000'000, kGotoForward}));
  const std::optional<GotoTarget> t = CharacterTarget(f, 0, 10, kGotoInText, {2'000'000'000, kGotoForward});
  ASSERT_TRUE(t);
  EXPECT_EQ(t->caret, std::numeric_limits<int>::max());
  f.lineNumber = 2'000'000'000;
  EXPECT_EQ(TargetLine(f, {2'000'000'000, kGotoForward}), std::numeric_limits<int>::max());
}

}  // namespace
