// The keys named in the captions of "Строки (абзацы)", pressed in the editor of a window:
// each runs its item as one Undo step, Tab types a single TAB where an indent does not
// apply, and outside edit mode only the selections run.
#include <gtest/gtest.h>

#include "TextOpsWindow.h"
#include "document/EditorTestSupport.h"

using namespace textopstest;

namespace {

// Modifier sets for the key cases below, matching the captions' Alt, Shift+Alt, Ctrl and
// Ctrl+Shift keys.
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers kShiftAlt = Qt::ShiftModifier | Qt::AltModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// One key press and its expected effect; text uses \n marks, while expected and selection are read
// back with \r marks.
struct KeyCase {
  const char* what;
  int key;
  Qt::KeyboardModifiers modifiers;
  QString typed;  // what the key would type if it got through
  QString text;
  int selStart, selEnd;
  QString expected;
  std::pair<int, int> selection;
};

class LineKeysTest : public TextOpsWindowTest {
 protected:
  // Focus goes to the editor first so that the synthetic key reaches it rather than another
  // widget.
  void Press(int key, Qt::KeyboardModifiers modifiers, const QString& typed) {
    edit().SetFocus();
    editortest::pressKey(edit(), key, modifiers, typed);
  }
};

TEST_F(LineKeysTest, EachKeyRunsItsItemAsOneStep) {
  // Tab indents only when the selection holds at least one whole line: "ab" selected by 0..2 is
  // indented, while a bare caret or the partial "bc" of "abcd" gets a TAB typed over it, leaving
  // the caret at 2.
  const KeyCase cases[] = {
      {"Ctrl+Y deletes the caret's paragraph", Qt::Key_Y, kCtrl, QString(), "one\ntwo\nthree", 5, 5, "one\rthree",
       {4, 4}},
      {"Ctrl+Shift+Y deletes the empty paragraphs", Qt::Key_Y, kCtrlShift, QString(), "a\n\n \nb", 0, 6, "a\rb",
       {0, 3}},
      {"Tab indents the paragraphs of a selection", Qt::Key_Tab, Qt::NoModifier, "\t", "\ta\nb\nc", 1, 4,
       "\t\ta\r b\rc", {0, 7}},
      {"Tab on a whole line indents it", Qt::Key_Tab, Qt::NoModifier, "\t", "ab\ncd", 0, 2, " ab\rcd", {0, 4}},
      {"Tab without a selection types one TAB", Qt::Key_Tab, Qt::NoModifier, "\t", "ab\ncd", 1, 1, "a\tb\rcd",
       {2, 2}},
      {"Tab over part of a line types over it", Qt::Key_Tab, Qt::NoModifier, "\t", "abcd", 1, 3, "a\td", {2, 2}},
      {"Shift+Tab unindents the caret's paragraph", Qt::Key_Backtab, Qt::ShiftModifier, QString(), "x\n \ta\nb", 4,
       4, "x\r a\rb", {2, 5}},
      {"Ctrl+Shift+Tab indents with the other character", Qt::Key_Backtab, kCtrlShift, QString(), "\t\ta", 0, 1,
       "\t\t a", {0, 4}},
      {"Alt+1 removes the left indent", Qt::Key_1, kAlt, "1", " \t x\n\ty", 0, 6, "x\ry", {0, 3}},
      {"Alt+2 removes trailing blanks", Qt::Key_2, kAlt, "2", "a \t\nb  ", 0, 6, "a\rb", {0, 3}},
      {"Alt+5 capitalises", Qt::Key_5, kAlt, "5", "  hELLO World", 3, 3, "  Hello world", {0, 13}},
      {"Alt+6 sorts as text", Qt::Key_6, kAlt, "6", "b\n\na\nC", 0, 6, "a\r\rb\rC", {0, 6}},
      {"Alt+7 sorts exactly", Qt::Key_7, kAlt, "7", "b\na\nC\n", 0, 6, "C\ra\rb\r", {0, 6}},
      {"Alt+8 sorts as text without duplicates", Qt::Key_8, kAlt, "8", "Hello, world\nb\nhello world", 0, 26,
       "b\rHello, world", {0, 14}},
      {"Alt+9 sorts exactly without duplicates", Qt::Key_9, kAlt, "9", "b\nb\na\n", 0, 6, "a\rb\r", {0, 4}},
  };
  // Shift+Tab with the caret at 4 works on " \ta" (2..5) alone: the last indent character, the
  // TAB, goes, and the selection becomes that paragraph with its mark, 2..5.
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.text);
    const QString before = Text();
    Select(c.selStart, c.selEnd);
    Press(c.key, c.modifiers, c.typed);
    EXPECT_EQ(Text(), c.expected);
    EXPECT_EQ(Selection(), c.selection);
    EXPECT_TRUE(w->documentCommands().IsModified());
    // Each key must leave exactly one Undo step back to the opened text.
    ExpectOneUndoStep(before);
  }
}

// Shift+Alt+Down and Up select the next or previous paragraph with its mark, as the menu's
// paragraph selection does, and record nothing to undo.
TEST_F(LineKeysTest, ShiftAltArrowsSelectParagraphs) {
  Open(QStringLiteral("one\ntwo\nthree"));
  Select(5, 5);
  Press(Qt::Key_Down, kShiftAlt, QString());
  EXPECT_EQ(Selection(), (std::pair{4, 8}));
  Press(Qt::Key_Down, kShiftAlt, QString());
  EXPECT_EQ(Selection(), (std::pair{8, 13}));
  Press(Qt::Key_Up, kShiftAlt, QString());
  EXPECT_EQ(Selection(), (std::pair{4, 8}));
  Press(Qt::Key_Up, kShiftAlt, QString());
  EXPECT_EQ(Selection(), (std::pair{0, 4}));
  EXPECT_FALSE(edit().CanUndo());
}

TEST_F(LineKeysTest, AltThreeAndFourAskForTheirText) {
  Open(QStringLiteral("a\nb"));
  Select(0, 3);
  dialogs_.answerInput(QStringLiteral("> "));
  // "> " goes in at each paragraph's start; Alt+4 then removes ">" only, so the blank stays.
  Press(Qt::Key_3, kAlt, QStringLiteral("3"));
  EXPECT_EQ(Text(), QStringLiteral("> a\r> b"));
  dialogs_.answerInput(QStringLiteral(">"));
  Press(Qt::Key_4, kAlt, QStringLiteral("4"));
  EXPECT_EQ(Text(), QStringLiteral(" a\r b"));
  ASSERT_EQ(dialogs_.shown().size(), 2u);
  EXPECT_EQ(dialogs_.unanswered(), 0);
  // The first Undo takes back the removal; what is left must be the insertion, one step back to
  // "a\rb".
  edit().Undo();
  ExpectOneUndoStep(QStringLiteral("a\rb"));
}

TEST_F(LineKeysTest, OutsideEditModeOnlyTheSelectionsRun) {
  Open(QStringLiteral("\ta\nb\n"));
  // With edit mode off, none of the listed keys changes the text or opens a box, not even Tab,
  // which otherwise types.
  w->documentCommands().SetEditMode(false);
  ASSERT_FALSE(w->document().editMode);
  const QString text = Text();
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString typed;
  } keys[] = {{Qt::Key_Tab, Qt::NoModifier, "\t"}, {Qt::Key_Backtab, Qt::ShiftModifier, QString()},
              {Qt::Key_Y, kCtrl, QString()},      {Qt::Key_Y, kCtrlShift, QString()},
              {Qt::Key_1, kAlt, "1"},             {Qt::Key_5, kAlt, "5"},
              {Qt::Key_9, kAlt, "9"}};
  for (const auto& k : keys) {
    Select(0, 5);
    Press(k.key, k.modifiers, k.typed);
    EXPECT_EQ(Text(), text) << k.key;
  }
  Select(0, 0);
  // Paragraph selection still works: 0..3 is "\ta\r".
  Press(Qt::Key_Down, kShiftAlt, QString());
  EXPECT_EQ(Selection(), (std::pair{0, 3}));
  EXPECT_FALSE(edit().CanUndo());
  EXPECT_EQ(dialogs_.shown().size(), 0u);
}

}  // namespace
