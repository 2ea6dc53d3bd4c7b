// The caret position in the status strip of a window, the go-to commands of "Перейти на",
// of the fields' pop-up and of Shift+Alt+1/2/3, the go-to box answered by scripted dialogs,
// and the two display settings.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "TextOpsWindow.h"
#include "document/EditorTestSupport.h"
#include "settings/IniValues.h"
#include "textops/PositionCommands.h"

using namespace textopstest;
using tvx::platform::MsgIcon;
using tvx::platform::ShownBox;

namespace {

// The text of the warning box shown when a go-to answer is refused.
const QString kWarning = QStringLiteral("Указано неверное значение позиции!");

class PositionWindowTest : public TextOpsWindowTest {
 protected:
  // The fields once the pending refresh has run.
  std::pair<QString, QString> Fields() {
    QCoreApplication::processEvents();
    return {w->statusStrip().positionField(), w->statusStrip().lineField()};
  }
  // Status fields are found by object name: 3 is the position field and 4 the line field, which
  // only line mode has.
  QToolButton* Field(int i) { return w->findChild<QToolButton*>(QStringLiteral("StatusField%1").arg(i)); }
  // If the field is missing, ASSERT_NE returns from this helper, so the click is skipped and the
  // test is marked failed.
  void Click(int field, Qt::KeyboardModifiers modifiers) {
    QToolButton* b = Field(field);
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton, modifiers);
  }
  void Press(int key, Qt::KeyboardModifiers modifiers, const QString& typed = {}) {
    edit().SetFocus();
    editortest::pressKey(edit(), key, modifiers, typed);
  }
  QString Stored(const char* key) { return tvx::settings::ReadIniString("Setup", key, ini()); }
  // Callers must have seen at least one box, since back() on an empty list is undefined.
  const ShownBox& LastBox() { return dialogs_.shown().back(); }
  size_t Boxes() const { return dialogs_.shown().size(); }
};

TEST_F(PositionWindowTest, FieldsFollowTheCaretTypingAndDeleting) {
  Open("ab\ncde\nf");
  EXPECT_EQ(Fields(), std::make_pair(QStringLiteral("00:02"), QStringLiteral("1:3")));
  Select(4, 4);
  EXPECT_EQ(Fields(), std::make_pair(QStringLiteral("01:03"), QStringLiteral("2:3")));
  // Typing x at 4 gives "cxde", with the caret at column 2 of 4.
  Press(Qt::Key_X, Qt::NoModifier, "x");
  EXPECT_EQ(Fields(), std::make_pair(QStringLiteral("02:04"), QStringLiteral("2:3")));
  // Delete leaves the caret where it is; the line got shorter all the same.
  Press(Qt::Key_Delete, Qt::NoModifier);
  EXPECT_EQ(Fields(), std::make_pair(QStringLiteral("02:03"), QStringLiteral("2:3")));
  Press(Qt::Key_Return, Qt::NoModifier, "\r");
  EXPECT_EQ(Fields(), std::make_pair(QStringLiteral("00:01"), QStringLiteral("3:4")));
  Select(1, 9);
  // Through the end of the last line counts that line's end too.
  EXPECT_EQ(Fields(), std::make_pair(QStringLiteral("1(8):9"), QStringLiteral("1(4):4")));
}

TEST_F(PositionWindowTest, ChangesWaitForTheEventLoopAndShowTheLast) {
  Open("abc\ndef");
  EXPECT_EQ(Fields().first, QStringLiteral("00:03"));
  for (int i = 0; i <= 5; ++i) Select(i, i);
  EXPECT_EQ(w->statusStrip().positionField(), QStringLiteral("00:03")) << "refreshed before the loop turned";
  EXPECT_EQ(Fields(), std::make_pair(QStringLiteral("01:03"), QStringLiteral("2:2")));
}

TEST_F(PositionWindowTest, ModeSwitchRemovesAndRestoresTheLineField) {
  Open("ab\ncde\nf");
  Select(4, 4);
  // Text mode drops the line field, shows offset:length of the whole text, 4:8, and stores 1 under
  // ShowPozText.
  Trigger("mnu_SetupStatusBar_PozS(1)");
  EXPECT_TRUE(w->menuItem("mnu_SetupStatusBar_PozS(1)")->isChecked());
  EXPECT_FALSE(w->menuItem("mnu_SetupStatusBar_PozS(0)")->isChecked());
  EXPECT_FALSE(w->statusStrip().HasLineField());
  EXPECT_EQ(Field(4), nullptr);
  EXPECT_EQ(Fields().first, QStringLiteral("4:8"));
  EXPECT_EQ(Stored("ShowPozText"), QStringLiteral("1"));

  Trigger("mnu_SetupStatusBar_PozS(0)");
  EXPECT_TRUE(w->menuItem("mnu_SetupStatusBar_PozS(0)")->isChecked());
  EXPECT_FALSE(w->menuItem("mnu_SetupStatusBar_PozS(1)")->isChecked());
  ASSERT_NE(Field(4), nullptr);
  EXPECT_EQ(Fields(), std::make_pair(QStringLiteral("01:03"), QStringLiteral("2:3")));
  EXPECT_EQ(Stored("ShowPozText"), QStringLiteral("0"));
  // The line field stands right after the position field.
  QToolBar* bar = w->statusStrip().bar();
  const QList<QAction*> actions = bar->actions();
  qsizetype at3 = -1, at4 = -1;
  for (qsizetype i = 0; i < actions.size(); ++i) {
    if (bar->widgetForAction(actions[i]) == Field(3)) at3 = i;
    if (bar->widgetForAction(actions[i]) == Field(4)) at4 = i;
  }
  EXPECT_EQ(at4, at3 + 1);
}

TEST_F(PositionWindowTest, StoredModeIsTheNextWindowsMode) {
  // Both settings are read when the window starts, so it opens in text mode with the code shown in
  // hex.
  testsupport::writeAll(ini(), "[Setup]\r\nShowPozText=1\r\nShowCodeCur=2\r\n");
  Open("ab\ncde\nf");
  Select(4, 4);
  EXPECT_EQ(Field(4), nullptr);
  EXPECT_TRUE(w->menuItem("mnu_SetupStatusBar_PozS(1)")->isChecked());
  EXPECT_TRUE(w->menuItem("mnu_SetupStatusBar_Poz(2)")->isChecked());
  EXPECT_EQ(Fields().first, QStringLiteral("4:8 {63}"));
}

TEST_F(PositionWindowTest, CodeDisplayItemsToggle) {
  Open("ab\ncde\nf");
  Select(4, 4);
  // Mode 1 shows the code as three decimal digits and mode 2 in hex: {099} and {63} are the same
  // value, since 0x63 is 99. The code belongs to the character before the caret, as {00} at offset
  // 0 and the two-byte paragraph mark at offset 3 show.
  Trigger("mnu_SetupStatusBar_Poz(1)");
  EXPECT_EQ(Fields().first, QStringLiteral("01:03 {099}"));
  EXPECT_EQ(Stored("ShowCodeCur"), QStringLiteral("1"));
  Trigger("mnu_SetupStatusBar_Poz(2)");
  EXPECT_TRUE(w->menuItem("mnu_SetupStatusBar_Poz(2)")->isChecked());
  EXPECT_FALSE(w->menuItem("mnu_SetupStatusBar_Poz(1)")->isChecked());
  EXPECT_EQ(Fields().first, QStringLiteral("01:03 {63}"));
  // The checked item chosen again turns the code off.
  Trigger("mnu_SetupStatusBar_Poz(2)");
  EXPECT_FALSE(w->menuItem("mnu_SetupStatusBar_Poz(2)")->isChecked());
  EXPECT_EQ(Fields().first, QStringLiteral("01:03"));
  EXPECT_EQ(Stored("ShowCodeCur"), QStringLiteral("0"));
  // Turned back on for the offsets below.
  Trigger("mnu_SetupStatusBar_Poz(2)");
  Select(0, 0);
  EXPECT_EQ(Fields().first, QStringLiteral("00:02 {00}"));
  Select(2, 2);
  EXPECT_EQ(Fields().first, QStringLiteral("02:02 {62}"));
  Select(3, 3);  // after the paragraph end
  EXPECT_EQ(Fields().first, QStringLiteral("00:03 {0D 0A}"));
}

TEST_F(PositionWindowTest, CodeIsInTheDocumentsEncoding) {
  testsupport::writeAll(path("work/utf8.txt"), "\xEF\xBB\xBF\xD0\x9F\xD1\x80\xD0\xB8");  // "При" with a mark
  // start builds a new window that opens the file for editing; the file's UTF-8 encoding decides
  // the bytes shown.
  w = start({"/edit", path("work/utf8.txt")});
  Trigger("mnu_SetupStatusBar_Poz(2)");
  Select(1, 1);
  // Caret 1 follows the first letter, whose two UTF-8 bytes appear as D0 9F in hex and as 208 159
  // in decimal.
  EXPECT_EQ(Fields().first, QStringLiteral("01:03 {D0 9F}"));
  Trigger("mnu_SetupStatusBar_Poz(1)");
  EXPECT_EQ(Fields().first, QStringLiteral("01:03{208 159}"));
}

TEST_F(PositionWindowTest, AnUnmeasuredTextShowsQuestionMarksUntilMeasured) {
  // Longer than what is measured while it is read.
  QByteArray text;
  for (int i = 0; i < 40000; ++i) text += "line of the long text " + QByteArray::number(i) + "\n";
  ASSERT_GT(text.size(), 999999);
  testsupport::writeAll(path("work/long.txt"), text);
  w = start({"/edit", path("work/long.txt")});
  ASSERT_FALSE(edit().IsLoadAllText());
  EXPECT_EQ(Fields(), std::make_pair(QStringLiteral("00:23"), QStringLiteral("1:???")));
  Trigger("mnu_SetupStatusBar_PozS(1)");
  EXPECT_EQ(Fields().first, QStringLiteral("0:???"));
  Trigger("mnu_GotoPosBeg(1)");  // to the end: the whole text is measured
  // After the jump, the caret and the length are both the mirror's size; 40000 marks make 40001
  // lines, with the caret on the last, empty one.
  const QString end = QString::number(edit().Mirror().size());
  EXPECT_EQ(Fields().first, end + u':' + end);
  Trigger("mnu_SetupStatusBar_PozS(0)");
  EXPECT_EQ(Fields().second, QStringLiteral("40001:40001"));
}

// The caret at 4 is column 1 of "cde" (3..6); a number picks a character and selects it, so 2 in
// the line selects 4..5 and 8 in the text selects 7..8. Out-of-range and non-number answers show
// the warning and leave the caret; an empty answer or Cancel leaves it without a warning.
TEST_F(PositionWindowTest, GotoBoxMovesTheCaretOrWarns) {
  struct Case {
    const char* what;
    const char* item;
    std::optional<QString> answer;
    bool warning;
    std::pair<int, int> selection;
  } cases[] = {
      {"character in the line", "mnu_GotoPosSim(0)", "2", false, {4, 5}},
      {"character in the line, 0: its start", "mnu_GotoPosSim(0)", "0", false, {3, 3}},
      {"character in the line, +0: one to the right", "mnu_GotoPosSim(0)", "+0", false, {5, 5}},
      {"character in the line, -1", "mnu_GotoPosSim(0)", "-1", false, {3, 4}},
      {"character in the line, beyond its end", "mnu_GotoPosSim(0)", "9", true, {4, 4}},
      {"character in the line, before its start", "mnu_GotoPosSim(0)", "-5", true, {4, 4}},
      {"character in the text", "mnu_GotoPosSim(1)", "8", false, {7, 8}},
      {"character in the text, +2", "mnu_GotoPosSim(1)", "+2", false, {6, 7}},
      {"line", "mnu_GotoPosSim(2)", "3", false, {7, 8}},
      {"line, -1", "mnu_GotoPosSim(2)", "-1", false, {0, 3}},
      {"line beyond the last", "mnu_GotoPosSim(2)", "4", true, {4, 4}},
      {"not a number", "mnu_GotoPosSim(1)", "abc", true, {4, 4}},
      {"a negative number", "mnu_GotoPosSim(1)", "--3", true, {4, 4}},
      {"empty answer", "mnu_GotoPosSim(2)", "", false, {4, 4}},
      {"cancel", "mnu_GotoPosSim(2)", std::nullopt, false, {4, 4}},
  };
  Open("ab\ncde\nf");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Select(4, 4);
    const size_t before = Boxes();
    dialogs_.answerInput(c.answer);
    // The warning's OK is scripted before the trigger, because the box is shown while the command
    // runs.
    if (c.warning) dialogs_.answerMessage(MsgResult::Ok);
    Trigger(c.item);
    // One input box, plus a warning box after it when the answer is refused.
    ASSERT_EQ(Boxes(), before + (c.warning ? 2 : 1));
    EXPECT_EQ(dialogs_.shown()[before].kind, ShownBox::Kind::Input);
    EXPECT_EQ(dialogs_.shown()[before].title, QStringLiteral("Tavrinox"));
    if (c.warning) {
      EXPECT_EQ(LastBox().kind, ShownBox::Kind::Message);
      EXPECT_EQ(LastBox().text, kWarning);
      EXPECT_EQ(LastBox().icon, MsgIcon::Warning);
    }
    EXPECT_EQ(Selection(), c.selection);
  }
  EXPECT_EQ(dialogs_.unanswered(), 0);
}

TEST_F(PositionWindowTest, GotoBoxPromptAndRememberedAnswers) {
  Open("ab\ncde\nf");
  Select(4, 4);
  dialogs_.answerInput(std::nullopt);
  Trigger("mnu_GotoPosSim(0)");
  // The column box's prompt includes the current coordinates, and it offers the caret's column, 1.
  EXPECT_EQ(LastBox().text, QStringLiteral("Перейти на cимвол в строке\r\n\r\nТекущие координаты: 01:03\r\n\r\n"
                                           "Допустимо указание смещения от текущей позиции: '+число', '-число'."));
  EXPECT_EQ(LastBox().initialText, QStringLiteral("1"));  // at first the column

  // Each kind starts with its own figure, then with what was last accepted for it.
  const struct {
    const char* item;
    QString prompt, initial;
  } firsts[] = {
      {"mnu_GotoPosSim(1)", "Перейти на символ в тексте\r\n\r\nТекущие координаты: 4:8", "4"},
      {"mnu_GotoPosSim(2)", "Перейти на строку в тексте\r\n\r\nТекущие координаты: 2:3", "2"},
  };
  for (const auto& f : firsts) {
    dialogs_.answerInput(std::nullopt);
    Trigger(f.item);
    EXPECT_TRUE(LastBox().text.startsWith(f.prompt)) << LastBox().text.toStdString();
    EXPECT_EQ(LastBox().initialText, f.initial);
  }
  dialogs_.answerInput(QStringLiteral("+1"));
  Trigger("mnu_GotoPosSim(2)");
  EXPECT_EQ(Selection(), std::make_pair(7, 8));
  dialogs_.answerInput(QStringLiteral("x"));
  dialogs_.answerMessage(MsgResult::Ok);
  Trigger("mnu_GotoPosSim(2)");
  // The box for the refused "x" is second to last, before its warning, and offered the remembered
  // "+1".
  EXPECT_EQ(dialogs_.shown()[dialogs_.shown().size() - 2].initialText, QStringLiteral("+1"));
  // A refused answer is not remembered.
  dialogs_.answerInput(std::nullopt);
  Trigger("mnu_GotoPosSim(2)");
  EXPECT_EQ(LastBox().initialText, QStringLiteral("+1"));
  // The other kinds keep theirs.
  dialogs_.answerInput(std::nullopt);
  Trigger("mnu_GotoPosSim(0)");
  EXPECT_EQ(LastBox().initialText, QStringLiteral("0"));
  EXPECT_EQ(dialogs_.unanswered(), 0);
}

TEST_F(PositionWindowTest, ShiftAltDigitsOpenTheBoxOfTheirKind) {
  Open("ab\ncde\nf");
  const struct {
    int key;
    QString answer;
    std::pair<int, int> selection;
  } cases[] = {
      {Qt::Key_1, "3", {5, 6}},
      {Qt::Key_2, "2", {1, 2}},
      {Qt::Key_3, "3", {7, 8}},
      {Qt::Key_Exclam, "1", {3, 4}},  // Shift+1 as the keyboard reports it
  };
  for (const auto& c : cases) {
    Select(4, 4);
    const QString before = Text();
    dialogs_.answerInput(c.answer);
    Press(c.key, Qt::ShiftModifier | Qt::AltModifier, QString());
    EXPECT_EQ(Selection(), c.selection) << c.key;
    EXPECT_EQ(Text(), before) << "the key typed nothing";
  }
  // No answers are left, so every key opened its box.
  EXPECT_EQ(dialogs_.pendingAnswers(), 0u);
}

TEST_F(PositionWindowTest, BeginningAndEndOfText) {
  Open("ab\ncde\nf");
  Select(4, 4);
  Trigger("mnu_GotoPosBeg(1)");
  // The end of the 8-unit text, then its start.
  EXPECT_EQ(Selection(), std::make_pair(8, 8));
  Trigger("mnu_GotoPosBeg(0)");
  EXPECT_EQ(Selection(), std::make_pair(0, 0));
}

TEST_F(PositionWindowTest, FieldClicksAndTheirPopup) {
  Open("ab\ncdefg\nh");  // "cdefg" from 3 to 8, "h" at 9
  QMenu* popup = w->menu("mnu_GotoMenu");
  ASSERT_NE(popup, nullptr);
  // Without a modifier, a field click opens the go-to pop-up; from the position field its items go
  // to the start, middle or end of the caret's line, the middle of "cdefg" being 3 + 5/2 = 5.
  struct Case {
    const char* what;
    int field;
    const char* item;
    std::pair<int, int> selection;
  } cases[] = {
      {"line field: the first line", 4, "mnu_GotoMenuM(0)", {0, 3}},
      {"line field: the middle line", 4, "mnu_GotoMenuM(1)", {0, 3}},
      {"line field: the last line", 4, "mnu_GotoMenuM(2)", {9, 10}},
      {"position field: the line start", 3, "mnu_GotoMenuM(0)", {3, 3}},
      {"position field: the line's middle", 3, "mnu_GotoMenuM(1)", {5, 5}},
      {"position field: the line's end", 3, "mnu_GotoMenuM(2)", {8, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Select(4, 4);
    Click(c.field, Qt::NoModifier);
    EXPECT_TRUE(popup->isVisible());
    // The pop-up is hidden by hand and its item is triggered by name rather than clicked.
    popup->hide();
    Trigger(c.item);
    EXPECT_EQ(Selection(), c.selection);
  }
  // Shift on the position field: the caret's line from the next line's start back.
  Select(4, 4);
  Click(3, Qt::ShiftModifier);
  EXPECT_EQ(Selection(), std::make_pair(3, 9));
  EXPECT_EQ(edit().LineStart(-1), 3) << "the caret at the line's start";
  Select(4, 4);
  Click(4, Qt::ShiftModifier);
  // Shift on the line field selects the whole text.
  EXPECT_EQ(Selection(), std::make_pair(0, 10));
  // Other modifiers: the box of the field's kind.
  Select(4, 4);
  dialogs_.answerInput(QStringLiteral("3"));
  // Ctrl on the line field asks for a line, and 3 selects "h" at 9..10; on the position field it
  // asks for a column, and 5 selects "g" at 3 + 4 = 7.
  Click(4, Qt::ControlModifier);
  EXPECT_EQ(Selection(), std::make_pair(9, 10));
  Select(4, 4);
  dialogs_.answerInput(QStringLiteral("5"));
  Click(3, Qt::ControlModifier);
  EXPECT_EQ(Selection(), std::make_pair(7, 8));
  // "Позиция" of the pop-up: the kind of the field that opened it.
  Select(4, 4);
  Click(4, Qt::NoModifier);
  popup->hide();
  dialogs_.answerInput(QStringLiteral("1"));
  // The pop-up was opened from the line field, so Позиция asks for a line, and 1 selects "ab\r".
  Trigger("mnu_GotoMenuP");
  EXPECT_EQ(Selection(), std::make_pair(0, 3));
  EXPECT_EQ(dialogs_.pendingAnswers(), 0u);
}

TEST_F(PositionWindowTest, PopupInTextModeAndShiftSelectsAll) {
  Open("ab\ncdefg\nh");
  Trigger("mnu_SetupStatusBar_PozS(1)");
  QMenu* popup = w->menu("mnu_GotoMenu");
  const struct {
    const char* item;
    std::pair<int, int> selection;
  } cases[] = {{"mnu_GotoMenuM(0)", {0, 0}}, {"mnu_GotoMenuM(1)", {5, 5}}, {"mnu_GotoMenuM(2)", {10, 10}}};
  // In text mode, the position field's pop-up goes to the text's start, its middle 10/2 = 5, and
  // its end 10.
  for (const auto& c : cases) {
    Select(4, 4);
    Click(3, Qt::NoModifier);
    popup->hide();
    Trigger(c.item);
    EXPECT_EQ(Selection(), c.selection) << c.item;
  }
  Select(4, 4);
  Click(3, Qt::ShiftModifier);
  EXPECT_EQ(Selection(), std::make_pair(0, 10));
  Select(4, 4);
  dialogs_.answerInput(QStringLiteral("10"));
  // Alt opens the text-offset box; 10 selects the tenth unit, "h" at 9..10.
  Click(3, Qt::AltModifier);
  EXPECT_EQ(Selection(), std::make_pair(9, 10));
  EXPECT_EQ(dialogs_.pendingAnswers(), 0u);
}

}  // namespace
