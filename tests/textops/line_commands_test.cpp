// The paragraph commands of "Строки (абзацы)" through the window: the paragraphs a
// selection touches, one Undo step, the document changed, the result selected, and the
// texts asked for and remembered.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "TextOpsWindow.h"
#include "messages/Catalogs.h"
#include "settings/Settings.h"
#include "textops/LineCommands.h"

using namespace textopstest;

namespace {

class LineCommandsTest : public TextOpsWindowTest {
 protected:
  // Triggers the action named mnu_StrEdit(index); the cases below show which index runs which
  // command, e.g. 3 deletes the caret's paragraph, 4 the blank ones and 6 indents.
  void Item(int index) { Trigger(QStringLiteral("mnu_StrEdit(%1)").arg(index)); }
};

TEST_F(LineCommandsTest, EachCommandChangesTheParagraphsOfTheSelection) {
  // Texts are opened with \n between paragraphs, but Text() reports each mark as \r, so the
  // expected texts use \r; selStart and selEnd are offsets in that text, and selection is what the
  // command leaves selected.
  const struct {
    const char* what;
    int item;
    QString text;
    int selStart, selEnd;
    QString expected;
    std::pair<int, int> selection;
  } cases[] = {
      {"Ctrl+Y deletes the paragraph holding the caret with its mark", 3, "one\ntwo\nthree", 5, 5, "one\rthree",
       {4, 4}},
      {"a selection that ends after a mark leaves the next paragraph", 3, "one\ntwo\nthree", 0, 4, "two\rthree",
       {0, 0}},
      {"the last paragraph goes whole, wherever the caret is", 3, "one\ntwo", 5, 5, "one\r", {4, 4}},
      {"delete only the empty ones", 4, "a\n\n \t\nb\n", 0, 7, "a\rb\r", {0, 4}},
      {"indent: a TAB after TABs, a space otherwise", 6, "\t\ta\n  b\nc", 1, 5, "\t\t\ta\r   b\rc", {0, 10}},
      {"unindent takes the last character of the indent", 7, " \ta\nb", 0, 3, " a\rb", {0, 3}},
      {"the other indent character", 8, "\t\ta", 0, 1, "\t\t a", {0, 4}},
      {"remove the left indent", 9, " \t x\n\ty", 0, 6, "x\ry", {0, 3}},
      {"remove trailing blanks; the last paragraph stays without a mark", 10, "a \t\nb  ", 0, 6, "a\rb", {0, 3}},
      {"capitalise keeps the indent", 17, "  hELLO World", 3, 3, "  Hello world", {0, 13}},
      {"text sort: the empty line stays", 19, "b\n\na\nC", 0, 6, "a\r\rb\rC", {0, 6}},
      {"exact sort: capitals first", 20, "b\n\na\nC\n", 0, 7, "C\r\ra\rb\r", {0, 7}},
      {"text sort without duplicates", 21, "Hello, world\nb\nhello world", 0, 26, "b\rHello, world", {0, 14}},
      {"exact sort without duplicates", 22, "b\nb\na\n", 0, 6, "a\rb\r", {0, 4}},
      {"only the paragraphs touched", 19, "z\nb\na\ny", 2, 5, "z\ra\rb\ry", {2, 6}},
  };
  // Each case opens its own document, so no case sees the previous one's text or Undo history. In
  // the indent case, 1..5 touches "\t\ta" (0..3) and "  b" (4..7) but not "c", so the new
  // selection ends at 10, after "\t\t\ta\r" and "   b\r".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.text);
    // Taken after Open, so the Undo check compares with the text as the editor holds it, with \r
    // marks.
    const QString before = Text();
    Select(c.selStart, c.selEnd);
    Item(c.item);
    EXPECT_EQ(Text(), c.expected);
    EXPECT_EQ(Selection(), c.selection);
    // The command must raise both the editor's flag and the document commands' flag.
    EXPECT_TRUE(edit().Modified());
    EXPECT_TRUE(w->documentCommands().IsModified());
    ExpectOneUndoStep(before);
  }
}

// None of the three selections (caret at 1, 1..3 and 0..2) covers the whole of "abc", so both the
// direct call and item 6 refuse: false, no text change, no Undo step and no modified flag.
TEST_F(LineCommandsTest, IndentWithoutAWholeLineDoesNothing) {
  Open(QStringLiteral("abc\ndef"));
  for (const std::pair<int, int> sel : {std::pair{1, 1}, std::pair{1, 3}, std::pair{0, 2}}) {
    Select(sel.first, sel.second);
    EXPECT_FALSE(w->lineCommands().ApplyLineOperation(1, {}));
    Item(6);
    EXPECT_EQ(Text(), QStringLiteral("abc\rdef"));
    EXPECT_FALSE(edit().CanUndo());
    EXPECT_FALSE(w->documentCommands().IsModified());
  }
  // The whole text of one line is enough.
  Select(0, 3);
  // 0..3 is exactly "abc" without its mark; the line starts with no TAB, so the indent is one
  // space.
  EXPECT_TRUE(w->lineCommands().ApplyLineOperation(1, {}));
  EXPECT_EQ(Text(), QStringLiteral(" abc\rdef"));
}

TEST_F(LineCommandsTest, NothingToChangeLeavesTheDocumentAlone) {
  Open(QStringLiteral("a\nb"));
  Select(0, 3);
  Item(4);  // no empty lines
  EXPECT_EQ(Text(), QStringLiteral("a\rb"));
  EXPECT_EQ(Selection(), (std::pair{0, 3}));
  // The selection is kept as it was, and no empty Undo step is recorded when nothing changed.
  EXPECT_FALSE(edit().CanUndo());
  EXPECT_FALSE(w->documentCommands().IsModified());
}

// Item 1 extends to the next paragraph with its mark: from the caret at 5 it selects "two\r"
// (4..8), then "three" (8..13), which has no mark, and at the last paragraph it stays put. Item 0
// walks up the same way and stops at the first; neither records an Undo step.
TEST_F(LineCommandsTest, SelectingParagraphsWalksUpAndDown) {
  Open(QStringLiteral("one\ntwo\nthree"));
  Select(5, 5);
  const std::pair<int, int> down[] = {{4, 8}, {8, 13}, {8, 13}};
  for (const auto& expected : down) {
    Item(1);
    EXPECT_EQ(Selection(), expected);
  }
  Select(10, 10);
  const std::pair<int, int> up[] = {{4, 8}, {0, 4}, {0, 4}};
  for (const auto& expected : up) {
    Item(0);
    EXPECT_EQ(Selection(), expected);
  }
  EXPECT_FALSE(edit().CanUndo());
}

TEST_F(LineCommandsTest, NothingIsSelectedOnTheEmptyLastParagraph) {
  // The caret at 2 is after the final mark, on the empty last paragraph, so there is nothing to
  // select and nothing for Ctrl+Y to remove.
  Open(QStringLiteral("a\n"));
  Select(2, 2);
  Item(1);
  EXPECT_EQ(Selection(), (std::pair{2, 2}));
  Item(3);  // deleting it leaves the text as it was
  EXPECT_EQ(Text(), QStringLiteral("a\r"));
}

TEST_F(LineCommandsTest, TextsAreAskedForStoredAndExpanded) {
  Open(QStringLiteral("x\ny  \n"));
  const QString ini = this->ini();
  Select(0, 0);
  // The scripted answer is taken by the next input box; #sem# expands to ";" in the text, as the
  // result "; x" shows, and only the caret's paragraph gets it.
  dialogs_.answerInput(QStringLiteral("#sem# "));
  Item(12);
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  const tvx::platform::ShownBox box = dialogs_.shown().back();
  EXPECT_EQ(box.kind, tvx::platform::ShownBox::Kind::Input);
  EXPECT_EQ(box.title, QStringLiteral("Вставить текст в начало          [Alt+3]"));
  // The prompt is two catalog entries joined; the end-side box below uses entry 6 with the same
  // entry 7.
  EXPECT_EQ(box.text, tvx::messages::CatalogEntry(9, 3) + tvx::messages::CatalogEntry(9, 7));
  EXPECT_TRUE(box.initialText.isEmpty());
  EXPECT_EQ(Text(), QStringLiteral("; x\ry  \r"));
  // Stored so that the blank at the end survives the settings file.
  EXPECT_EQ(tvx::settings::ReadIniString("Setup", "StrToBegin", ini), QStringLiteral("#sem##32#"));

  // The next question offers it; the same answer takes it off again.
  dialogs_.answerInput(QStringLiteral("#sem##32#"));
  Item(13);
  // The stored text comes back as the box's initial text, and answering with it removes "; "
  // again, restoring the opened text.
  EXPECT_EQ(dialogs_.shown().back().initialText, QStringLiteral("#sem##32#"));
  EXPECT_EQ(dialogs_.shown().back().title, QStringLiteral("Удалить текст в начале           [Alt+4]"));
  EXPECT_EQ(Text(), QStringLiteral("x\ry  \r"));

  // The end side has its own text; deleting at the end takes the trailing blanks too.
  Select(2, 3);
  dialogs_.answerInput(QStringLiteral("Y"));
  // Selection 2..3 touches only "y  "; the end text Y matches the lowercase y, and its trailing
  // blanks go with it, leaving an empty paragraph.
  Item(15);
  EXPECT_TRUE(dialogs_.shown().back().initialText.isEmpty());
  EXPECT_EQ(dialogs_.shown().back().text, tvx::messages::CatalogEntry(9, 6) + tvx::messages::CatalogEntry(9, 7));
  EXPECT_EQ(Text(), QStringLiteral("x\r\r"));
  EXPECT_EQ(tvx::settings::ReadIniString("Setup", "StrToEnd", ini), QStringLiteral("Y"));
  EXPECT_EQ(tvx::settings::ReadIniString("Setup", "StrToBegin", ini), QStringLiteral("#sem##32#"));
  // Every scripted answer was taken by a box.
  EXPECT_EQ(dialogs_.unanswered(), 0);
}

TEST_F(LineCommandsTest, CancelOrAnEmptyAnswerChangesNothing) {
  // The settings file is written before the window opens, so the box's initial text comes from it.
  testsupport::writeAll(ini(), "[Setup]\r\nStrToEnd=#32#!\r\n");
  Open(QStringLiteral("a\nb"));
  Select(0, 3);
  // An absent answer stands for Cancel and an empty one for OK with nothing typed; neither changes
  // the text, adds an Undo step or rewrites the stored text.
  for (const std::optional<QString>& answer : {std::optional<QString>(), std::optional<QString>(QString())}) {
    dialogs_.answerInput(answer);
    Item(14);
    EXPECT_EQ(dialogs_.shown().back().initialText, QStringLiteral("#32#!")) << "read from the settings file";
    EXPECT_EQ(Text(), QStringLiteral("a\rb"));
    EXPECT_FALSE(edit().CanUndo());
  }
  EXPECT_EQ(tvx::settings::ReadIniString("Setup", "StrToEnd", ini()), QStringLiteral("#32#!"));
  // The stored text as offered, accepted: applied as it expands.
  dialogs_.answerInput(QStringLiteral("#32#!"));
  Item(14);
  // #32# expands to a blank, so each paragraph gets " !" and the selection grows to 0..7 across
  // both.
  EXPECT_EQ(Text(), QStringLiteral("a !\rb !"));
  EXPECT_EQ(Selection(), (std::pair{0, 7}));
}

TEST_F(LineCommandsTest, AnInsertedLineBreakMakesNewParagraphs) {
  Open(QStringLiteral("a\nb"));
  Select(0, 3);
  dialogs_.answerInput(QStringLiteral("#cr#-"));
  Item(14);
  // #cr# becomes a paragraph mark, so each touched paragraph is followed by a new "-" paragraph,
  // and the whole change is still one Undo step.
  EXPECT_EQ(Text(), QStringLiteral("a\r-\rb\r-"));
  EXPECT_EQ(tvx::settings::ReadIniString("Setup", "StrToEnd", ini()), QStringLiteral("#cr#-"));
  ExpectOneUndoStep(QStringLiteral("a\rb"));
}

TEST_F(LineCommandsTest, EmojiAndBlankLinesSurvive) {
  Open(QStringLiteral("😀b\n \t\n😀a\nб😀"));
  // Each 😀 is two UTF-16 units, so the text is 3+1+2+1+3+1+3 = 14 units and 0..14 takes it all.
  Select(0, 14);
  // Exact sort leaves the blank paragraph in second place, as in the empty-line sort case, and
  // moves the emoji lines without splitting their surrogate pairs.
  Item(20);
  EXPECT_EQ(Text(), QStringLiteral("б😀\r \t\r😀a\r😀b"));
  // Capitalising changes only the leading letter б; the emoji lines have no letter to raise at
  // their start.
  Item(17);
  EXPECT_EQ(Text(), QStringLiteral("Б😀\r \t\r😀a\r😀b"));
}

// Undo is left out here: the editor takes minutes to put half a million empty paragraphs
// back (a limit of the view, not of the command); the engine's tests cover the size.
TEST_F(LineCommandsTest, AMillionEmptyLines) {
  Open(QStringLiteral("x"));
  // SetText replaces the opened text with a million paragraph marks, after which Select(0, -1)
  // takes the whole text.
  edit().SetText(QString(1'000'000, u'\n'));
  Select(0, -1);
  QElapsedTimer timer;
  timer.start();
  Item(4);
  // Deleting every empty paragraph must finish within 20 seconds and leave an empty text with the
  // caret at 0.
  EXPECT_LT(timer.elapsed(), 20000);
  EXPECT_EQ(Text(), QString());
  EXPECT_EQ(Selection(), (std::pair{0, 0}));
  EXPECT_TRUE(edit().CanUndo());
  EXPECT_TRUE(w->documentCommands().IsModified());
  timer.restart();
  edit().Undo();
  EXPECT_LT(timer.elapsed(), 20000);
  // After Undo the editor's mirror again holds one unit for each restored mark.
  EXPECT_EQ(edit().Mirror().size(), 1'000'000);
}

}  // namespace
