// The editor's own keys: smart Home and End, Shift+Down, auto-indent, the overwrite
// question, Ctrl+', Undo and Redo on Alt+arrows, and Esc.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QToolButton>

#include "../textops/TextOpsWindow.h"
#include "EditorTestSupport.h"
#include "document/SmartKeys.h"
#include "messages/Catalogs.h"
#include "messages/MessageBox.h"
#include "platform/IcuConvert.h"
#include "search/SearchBar.h"
#include "search/SearchCommands.h"

using namespace tvx::document;
using textopstest::TextOpsWindowTest;
using tvx::platform::MsgResult;

namespace {

// Each case gives SmartHome a selection, its direction, the indent and Shift. Without Shift, Home
// toggles between the indent and the paragraph start: caret 10 goes to 4, 4 goes to 0, and 0 goes
// back to 4.
TEST(SmartKeysTest, HomeGoesToTheIndentThenToTheParagraphStart) {
  // A paragraph at 0 with an indent of 4, all on one screen line unless said otherwise.
  const struct {
    const char* what;
    int s, e;
    bool backward;
    int indent, l;
    bool shift;
    // nullopt means SmartHome leaves the key to the editor's own handling.
    std::optional<AnchorCaret> expected;
  } cases[] = {
      {"inside the text: to the first character", 10, 10, false, 4, 0, false, AnchorCaret{4, 4}},
      {"at the first character: to the start", 4, 4, false, 4, 0, false, AnchorCaret{0, 0}},
      {"at the start: back to the first character", 0, 0, false, 4, 0, false, AnchorCaret{4, 4}},
      {"no indent, not at the line start: the editor's own", 2, 2, false, 0, 0, false, std::nullopt},
      {"no indent, a continuation line: to its paragraph's start", 20, 20, false, 0, 20, false, AnchorCaret{0, 0}},
      {"Shift without a selection: anchor stays", 10, 10, false, 4, 0, true, AnchorCaret{10, 4}},
      {"Shift, backward selection: anchor at its end", 6, 10, true, 4, 0, true, AnchorCaret{10, 4}},
      {"Shift, forward, indent before it", 6, 10, false, 4, 0, true, AnchorCaret{4, 6}},
      {"Shift, forward, indent inside it", 2, 10, false, 4, 0, true, AnchorCaret{2, 4}},
      {"Shift, forward, indent after it", 1, 3, false, 4, 0, true, AnchorCaret{1, 0}},
      {"Shift, forward from the indent", 4, 10, false, 4, 0, true, AnchorCaret{4, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HomeFacts f;
    f.s = c.s;
    f.e = c.e;
    f.backward = c.backward;
    f.p = 0;
    f.indent = c.indent;
    f.l = c.l;
    // The paragraph starts at 0 in every case.
    EXPECT_EQ(SmartHome(f, c.shift), c.expected);
  }
}

// The paragraph's end is 25. End from inside the first screen line stops at 9, before 10, since 10
// already starts the next line; a second End goes on to 25.
TEST(SmartKeysTest, EndGoesToTheScreenLineEndThenToTheParagraphEnd) {
  // A paragraph 0..25 wrapped after 10 characters: screen lines 0..10 and 10..25.
  const struct {
    const char* what;
    int s, e, lineStart, lineEnd;
    bool sOnLine, shift;
    AnchorCaret expected;
  } cases[] = {
      {"inside a wrapped line: before its last character", 3, 3, 0, 10, true, false, {9, 9}},
      {"there already: on to the paragraph's end", 9, 9, 0, 10, true, false, {25, 25}},
      {"the paragraph's last line: its end", 12, 12, 10, 25, true, false, {25, 25}},
      {"a selection ending at a line start below: the paragraph's end", 2, 10, 10, 25, false, true, {2, 25}},
      {"Shift keeps the start", 3, 5, 0, 10, true, true, {3, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EndFacts f;
    f.s = c.s;
    f.e = c.e;
    f.lineStartOfE = c.lineStart;
    f.lineEndOfE = c.lineEnd;
    f.sOnLineOfE = c.sOnLine;
    f.pe = 25;
    EXPECT_EQ(SmartEnd(f, c.shift), c.expected);
  }
  // AutoIndentText gives CR-LF plus the first n characters of the indent, capped at its length: 1
  // gives "\t", 7 gives all three characters, and 0 a bare break.
  EXPECT_EQ(AutoIndentText("\t  ", 1), "\r\n\t");
  EXPECT_EQ(AutoIndentText("\t  ", 7), "\r\n\t  ");
  EXPECT_EQ(AutoIndentText("\t  ", 0), "\r\n");
}

class KeyCommandsTest : public TextOpsWindowTest {
 protected:
  // Sends one key press through the editor's full key path.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    editortest::pressKey(edit(), key, modifiers, text);
  }
};

TEST_F(KeyCommandsTest, HomeEndShiftDownAndEnterInTheWindow) {
  // The three paragraphs are 0..17 with the CR at 17, 18..23 with the CR at 23, and 24..28
  // ("\tnext"), with the text end at 29.
  Open("    indented text\nplain\n\tnext");
  Select(10, 10);
  Key(Qt::Key_Home);
  EXPECT_EQ(Selection(), (std::pair{4, 4}));
  Key(Qt::Key_Home);
  EXPECT_EQ(Selection(), (std::pair{0, 0}));
  Key(Qt::Key_End);
  EXPECT_EQ(Selection(), (std::pair{17, 17}));

  // Shift+Down at a line start takes the whole paragraph with its mark.
  Select(18, 18);
  // From 18, the start of "plain", Shift+Down selects up to 24, so the CR at 23 is included.
  Key(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(Selection(), (std::pair{18, 24}));

  // Enter keeps the indent; at the very start of an indented line it is a bare break.
  Select(29, 29);
  // Enter at the end of "\tnext" copies its tab indent after the break.
  Key(Qt::Key_Return, Qt::NoModifier, "\r");
  EXPECT_EQ(Text(), "    indented text\rplain\r\tnext\r\t");
  Select(24, 24);
  // At 24, before the tab, the break carries no indent.
  Key(Qt::Key_Return, Qt::NoModifier, "\r");
  EXPECT_EQ(Text(), "    indented text\rplain\r\r\tnext\r\t");
  Select(0, 0);
  // Ctrl+' at 0 inserts an apostrophe, which the Alt+arrow keys below undo and redo.
  Key(Qt::Key_Apostrophe, Qt::ControlModifier);
  EXPECT_TRUE(Text().startsWith("'    indented"));

  // Undo and Redo on Alt+Left and Alt+Right.
  Key(Qt::Key_Left, Qt::AltModifier);
  EXPECT_TRUE(Text().startsWith("    indented"));
  Key(Qt::Key_Right, Qt::AltModifier);
  EXPECT_TRUE(Text().startsWith("'    indented"));
}

TEST_F(KeyCommandsTest, InsertAsksBeforeTheOverwriteModeChanges) {
  Open("abc");
  // Each queued answer goes to the next message box; No leaves insert mode as it is.
  dialogs_.answerMessage(MsgResult::No);
  Key(Qt::Key_Insert);
  EXPECT_FALSE(edit().OverwriteMode());
  EXPECT_EQ(dialogs_.shown().back().text, tvx::messages::CatalogEntry(9, 1));
  dialogs_.answerMessage(MsgResult::Yes);
  Key(Qt::Key_Insert);
  EXPECT_TRUE(edit().OverwriteMode());
  // The status strip's field follows the mode: checked while overwrite is on.
  const auto* button = w->findChild<QToolButton*>(QStringLiteral("StatusField1"));
  ASSERT_TRUE(button);
  EXPECT_TRUE(button->isChecked());
  dialogs_.answerMessage(MsgResult::Yes);
  Key(Qt::Key_Insert);
  EXPECT_EQ(dialogs_.shown().back().text, tvx::messages::CatalogEntry(9, 2));
  EXPECT_FALSE(edit().OverwriteMode());
  EXPECT_FALSE(button->isChecked());
  // Every queued answer was used, so every Insert press asked once.
  EXPECT_EQ(dialogs_.unanswered(), 0);
}

TEST_F(KeyCommandsTest, EscClosesTheWindowUnlessItClosedABoxFirst) {
  Open("abc");
  // Keeps the event loop running for 300 ms so that a close queued by Esc can take effect.
  const auto wait = [] {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300) QCoreApplication::processEvents();
  };
  // The flag says a box has just used Esc: the first Esc only clears it and the window stays open.
  tvx::messages::EscapeConsumed() = true;
  Key(Qt::Key_Escape);
  wait();
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(tvx::messages::EscapeConsumed());
  Key(Qt::Key_Escape);
  wait();
  EXPECT_FALSE(w->isVisible());
  // The window is already closed, so it is released here.
  w.reset();
}

TEST_F(KeyCommandsTest, KeysOfOtherFeaturesReachThemFromTheEditor) {
  const QString text = QStringLiteral("Привет");
  // The file is written in code page 1251, so it reads back unchanged only when that encoding is
  // chosen.
  testsupport::writeAll(path("work/doc.txt"), tvx::platform::encodeCodePage(text, 1251));
  w = start({"/edit", path("work/doc.txt")});
  const auto& enc = process_->encoding;

  // Ctrl+digit chooses the encoding menu's item: Ctrl+5 the sixth (past the separator),
  // Ctrl+0 the eleventh; the unchanged file is read again each time.
  Key(Qt::Key_5, Qt::ControlModifier);
  ASSERT_GE(enc.currentEncoding, 0);
  EXPECT_EQ(enc.currentEncoding, 6);
  // Item six is the 1251 entry, so the text matches the original.
  EXPECT_EQ(enc.table[size_t(enc.currentEncoding)].codePage, 1251);
  EXPECT_EQ(Text(), text);
  Key(Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(enc.currentEncoding, 11);
  const int other = enc.table[11].codePage;
  // Under item eleven the same bytes are decoded with that entry's code page.
  EXPECT_EQ(Text(), tvx::platform::decodeCodePage(tvx::platform::encodeCodePage(text, 1251), other));

  // Ctrl+Shift+F shows the search bar; F2 saves.
  Key(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(w->searchCommands().searchBar()->isVisible());
  // Focus goes back to the editor after the search bar was shown, so F2 reaches it.
  edit().SetFocus();
  Select(0, 0);
  edit().SetSelText(QStringLiteral("x"));
  ASSERT_TRUE(w->documentCommands().IsModified());
  Key(Qt::Key_F2);
  // F2 saves: the modified flag clears and the file on disk starts with the inserted "x".
  EXPECT_FALSE(w->documentCommands().IsModified());
  EXPECT_TRUE(testsupport::readAll(path("work/doc.txt")).startsWith("x"));
}

}  // namespace
