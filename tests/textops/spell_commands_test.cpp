// "Правописание" through the window: the scan marks the errors over the text (no change,
// no undo step), Next and Previous walk them, the result tells what was found; the check
// dialog replaces, skips and adds words; a missing dictionary is reported and nothing else
// breaks.
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include "TextOpsWindow.h"
#include "messages/Catalogs.h"
#include "platform/KeyState.h"
#include "platform/Spelling.h"
#include "textops/SpellCommands.h"

using namespace textopstest;
using tvx::platform::SpellAction;
using Marks = std::vector<std::pair<int, int>>;

namespace {

// Adds fake word lists to the window fixture. OpenText sets the engine after every Open; tests
// that need another engine call Open and set their own.
class SpellCommandsTest : public TextOpsWindowTest {
 protected:
  void SetUp() override {
    TextOpsWindowTest::SetUp();
    spelling_.languages["ru_RU"] = {"привет", "мир", "ёлка", "кот", "кит", "дом", "большой"};
    spelling_.languages["en_US"] = {"hello"};
  }
  void OpenText(const QString& text) {
    Open(text);
    process_->spelling = &spelling_;
  }
  // The scan's marks, as half-open [start, end) pairs over the whole text.
  Marks marks() { return edit().ProgramMarks(); }
  // Empty when no message box has been shown yet.
  QString lastText() const { return dialogs_.shown().empty() ? QString() : dialogs_.shown().back().text; }
  QString WordAt(std::pair<int, int> range) { return edit().TextInRange(range.first, range.second); }

  tvx::platform::FakeSpelling spelling_;
};

// "превет мир\n" is 11 characters long, so "котт" lies at 11 to 15 and "и" at 16 to 17. The three
// е/ё/capital forms of ёлка pass, and "helo" is marked at 41 to 45 against the English list.
TEST_F(SpellCommandsTest, ScanMarksErrorsWithoutChangingTheDocument) {
  OpenText(QStringLiteral("превет мир\nкотт и ёлка, елка, ЕЛКА\nhello helo"));
  const QString before = Text();
  // The caret sits inside the first wrong word. A scan without a selection covers the whole text
  // and must leave the caret where it was.
  Select(3, 3);
  Trigger(QStringLiteral("mnu_OrfoScan"));
  // "и" is not in the word list either.
  EXPECT_EQ(marks(), (Marks{{0, 6}, {11, 15}, {16, 17}, {41, 45}}));
  EXPECT_EQ(lastText(), QStringLiteral("Найдено орфографических ошибок: 4"));
  EXPECT_EQ(dialogs_.shown().back().icon, tvx::platform::MsgIcon::Information);
  EXPECT_EQ(Text(), before);
  EXPECT_FALSE(w->documentCommands().IsModified());
  // Marks are not edits, so the undo stack stays empty.
  EXPECT_FALSE(edit().CanUndo()) << "marking is no step to undo";
  EXPECT_EQ(Selection(), (std::pair{3, 3}));
}

// The scan's progress text takes the status line; afterwards it shows the document's
// state again, whether the scan ran, was stopped or had no dictionary.
TEST_F(SpellCommandsTest, AfterAScanTheStatusLineShowsTheDocumentsState) {
  // Open is used without the fake engine so that the first scan runs against a Hunspell engine
  // whose folder holds no dictionary.
  Open(QStringLiteral("превет мир"));
  const QString state = QStringLiteral("Правка текстового документа");
  ASSERT_EQ(w->statusStrip().statusCaption(), state);
  // The argument is the list of folders searched for dictionary files.
  const auto hunspell = tvx::platform::MakeHunspellSpelling({path("no-dictionaries")});
  process_->spelling = hunspell.get();
  Trigger(QStringLiteral("mnu_OrfoScan"));
  EXPECT_TRUE(lastText().startsWith(QStringLiteral("Не найден словарь"))) << lastText().toStdString();
  EXPECT_EQ(w->statusStrip().statusCaption(), state);

  process_->spelling = &spelling_;
  Trigger(QStringLiteral("mnu_OrfoScan"));
  EXPECT_EQ(marks().size(), 1u);
  EXPECT_EQ(w->statusStrip().statusCaption(), state);

  // KeyState is a process-wide singleton. Escape is held only around the scan and released at once
  // so that later commands do not see it held; the queued Yes answers the box the stopped scan
  // shows.
  tvx::platform::KeyState::instance().setDown(Qt::Key_Escape, true);
  dialogs_.answerMessage(MsgResult::Yes);
  Trigger(QStringLiteral("mnu_OrfoScan"));
  tvx::platform::KeyState::instance().setDown(Qt::Key_Escape, false);
  EXPECT_EQ(w->statusStrip().statusCaption(), state);
}

// Only the selection 7 to 21 ("мир превет мир") is checked, but the mark keeps its position in the
// whole text: {11, 17}.
TEST_F(SpellCommandsTest, ScanOfASelectionCountsFromTheTextStart) {
  OpenText(QStringLiteral("превет мир превет мир превет"));
  Select(7, 21);
  Trigger(QStringLiteral("mnu_OrfoScan"));
  EXPECT_EQ(marks(), (Marks{{11, 17}}));
  // A new scan replaces the marks of the last one.
  Select(0, 10);
  Trigger(QStringLiteral("mnu_OrfoScan"));
  EXPECT_EQ(marks(), (Marks{{0, 6}}));
}

// Each step selects the next or previous mark. Next wraps from the last mark to the first, and
// Previous from the first to the last.
TEST_F(SpellCommandsTest, NextAndPreviousGoRound) {
  OpenText(QStringLiteral("кат мир кут мир кэт"));
  Trigger(QStringLiteral("mnu_OrfoScan"));
  ASSERT_EQ(marks().size(), 3u);
  const struct {
    const char* item;
    const char* word;
  } steps[] = {
      {"mnu_OrfoScan_Next", "кат"}, {"mnu_OrfoScan_Next", "кут"}, {"mnu_OrfoScan_Next", "кэт"},
      {"mnu_OrfoScan_Next", "кат"},  // from the third to the first
      {"mnu_OrfoScan_Prev", "кэт"},  // from the first to the third
      {"mnu_OrfoScan_Prev", "кут"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.item);
    Trigger(QString::fromLatin1(s.item));
    int start = 0, end = 0;
    // Fills start and end through its reference parameters.
    edit().GetSelection(start, end);
    EXPECT_EQ(edit().TextInRange(start, end), QString::fromUtf8(s.word));
  }
}

// Shows the three states of the result command: no scan made, a scan that found nothing, and the
// same after Next and Previous had no mark to go to.
TEST_F(SpellCommandsTest, ResultBeforeAndAfterAScan) {
  OpenText(QStringLiteral("привет мир"));
  Trigger(QStringLiteral("mnu_OrfoScan_Stat"));
  EXPECT_EQ(lastText(), QStringLiteral("Проверка орфографии в тексте не выполнялась!"));
  Trigger(QStringLiteral("mnu_OrfoScan"));
  EXPECT_EQ(lastText(), QStringLiteral("Орфографических ошибок в тексте не найдено!"));
  Select(2, 2);
  // The box count is kept so the test can show that Next and Previous with no marks add no
  // message.
  const size_t boxes = dialogs_.shown().size();
  Trigger(QStringLiteral("mnu_OrfoScan_Next"));
  Trigger(QStringLiteral("mnu_OrfoScan_Prev"));
  EXPECT_EQ(Selection(), (std::pair{2, 2})) << "nothing to step to";
  EXPECT_EQ(dialogs_.shown().size(), boxes);
  Trigger(QStringLiteral("mnu_OrfoScan_Stat"));
  EXPECT_EQ(lastText(), QStringLiteral("Орфографических ошибок в тексте не найдено!"));
  // Another document in the same window: no scan has been made for it.
  testsupport::writeAll(path("work/other.txt"), QStringLiteral("кат").toUtf8());
  ASSERT_TRUE(w->documentCommands().OpenDocument(path("work/other.txt"), -1));
  ASSERT_EQ(Text(), QStringLiteral("кат"));
  Trigger(QStringLiteral("mnu_OrfoScan_Stat"));
  EXPECT_EQ(lastText(), QStringLiteral("Проверка орфографии в тексте не выполнялась!"));
}

// Inserting the 8 characters of "большой " at 0 shifts both marks by 8. An edit inside a mark
// removes only that mark. Two undos restore the text exactly, which shows that the scan itself
// left no undo step.
TEST_F(SpellCommandsTest, MarksFollowEditsAndUndoLeavesTheTextAlone) {
  OpenText(QStringLiteral("мир превет мир котт"));
  Trigger(QStringLiteral("mnu_OrfoScan"));
  ASSERT_EQ(marks(), (Marks{{4, 10}, {15, 19}}));
  edit().ReplaceRange(0, 0, QStringLiteral("большой "));
  EXPECT_EQ(marks(), (Marks{{12, 18}, {23, 27}}));
  edit().ReplaceRange(13, 14, QStringLiteral("и"));  // inside the first mark: it goes
  EXPECT_EQ(marks(), (Marks{{23, 27}}));
  edit().Undo();
  edit().Undo();
  EXPECT_EQ(Text(), QStringLiteral("мир превет мир котт"));
  EXPECT_FALSE(edit().CanUndo());
}

// Every one of the 2000 words is wrong. The held Escape stops the scan part way, so between 1 and
// 1999 marks are kept, and the box reports how many with Yes/No buttons.
TEST_F(SpellCommandsTest, EscapeStopsTheScanAndTheResultSaysSo) {
  QString text;
  for (int i = 0; i < 2000; ++i) text += QStringLiteral("кат ");
  OpenText(text);
  tvx::platform::KeyState::instance().setDown(Qt::Key_Escape, true);
  dialogs_.answerMessage(MsgResult::Yes);
  Trigger(QStringLiteral("mnu_OrfoScan"));
  tvx::platform::KeyState::instance().setDown(Qt::Key_Escape, false);
  EXPECT_GT(marks().size(), 0u);
  EXPECT_LT(marks().size(), 2000u);
  EXPECT_EQ(lastText(), QStringLiteral("Найдено орфографических ошибок: %1\r\n\r\nДалее нажмите на любую кнопку!")
                            .arg(marks().size()));
  EXPECT_EQ(dialogs_.shown().back().buttons, tvx::platform::MsgButtons::YesNo);
  // The Escape used to stop the scan must not stay recorded as consumed.
  EXPECT_FALSE(tvx::messages::EscapeConsumed());
}

// Answers are used in the order asked. ReplaceAll and SkipAll settle every later copy of their
// word, so only four questions are asked. The final count, 2, matches the two "котт" left wrong.
TEST_F(SpellCommandsTest, CheckDialogReplacesSkipsAndAddsWords) {
  OpenText(QStringLiteral("превет котт\nпревет дамм котт\nтавринокс превет"));
  dialogs_.answerSpell(SpellAction::ReplaceAll, QStringLiteral("привет"));  // every "превет"
  dialogs_.answerSpell(SpellAction::SkipAll);                               // every "котт"
  dialogs_.answerSpell(SpellAction::Replace, QStringLiteral("дом"));
  dialogs_.answerSpell(SpellAction::AddToDictionary);
  dialogs_.answerMessage(MsgResult::Ok);
  Trigger(QStringLiteral("mnu_Orfo"));

  const auto& asked = dialogs_.spellRequests();
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_EQ(asked[0].word, QStringLiteral("превет"));
  EXPECT_EQ(asked[0].suggestions.value(0), QStringLiteral("привет"));
  // context is the word's paragraph, and wordStart is the word's index within it.
  EXPECT_EQ(asked[0].context.mid(asked[0].wordStart, 6), QStringLiteral("превет"));
  EXPECT_EQ(asked[0].context, QStringLiteral("превет котт"));
  EXPECT_EQ(asked[1].word, QStringLiteral("котт"));
  EXPECT_EQ(asked[2].word, QStringLiteral("дамм"));
  // The context already shows the ReplaceAll on this paragraph's "превет".
  EXPECT_EQ(asked[2].context, QStringLiteral("привет дамм котт")) << "its paragraph, as corrected so far";
  // "привет " takes 7 characters, so "дамм" starts at index 7.
  EXPECT_EQ(asked[2].wordStart, 7);
  EXPECT_EQ(asked[3].word, QStringLiteral("тавринокс"));
  EXPECT_EQ(asked[3].context, QStringLiteral("тавринокс превет"));
  // Text() separates paragraphs with \r.
  EXPECT_EQ(Text(), QStringLiteral("привет котт\rпривет дом котт\rтавринокс привет"));
  EXPECT_EQ(lastText(), QStringLiteral("Найдено орфографических ошибок 2!"));
  EXPECT_EQ(dialogs_.unanswered(), 0);
  // The added word is written to UserWords.dic in the home folder, one word per line.
  EXPECT_EQ(testsupport::readAll(home() + QStringLiteral("/UserWords.dic")), QStringLiteral("тавринокс\n").toUtf8());
  // All replacements of the check are undone together as one step.
  ExpectOneUndoStep(QStringLiteral("превет котт\rпревет дамм котт\rтавринокс превет"));

  // The personal word stays accepted in the next window.
  OpenText(QStringLiteral("тавринокс ТАВРИНОКС"));
  Trigger(QStringLiteral("mnu_OrfoScan"));
  EXPECT_EQ(marks(), Marks{});
}

// Within the selection "кут кэт кит", "кут" is replaced and Cancel on "кэт" ends the check. "кит"
// is in the list, so the count of what is left is 1. The selection stays 4 to 15.
TEST_F(SpellCommandsTest, CheckOfASelectionStopsOnCancelAndCountsWhatIsLeft) {
  OpenText(QStringLiteral("кат кут кэт кит"));
  Select(4, 15);
  dialogs_.answerSpell(SpellAction::Replace, QStringLiteral("кот"));
  dialogs_.answerSpell(SpellAction::Cancel);
  dialogs_.answerMessage(MsgResult::Ok);
  Trigger(QStringLiteral("mnu_Orfo"));
  EXPECT_EQ(dialogs_.spellRequests().size(), 2u);
  EXPECT_EQ(Text(), QStringLiteral("кат кот кэт кит"));
  EXPECT_EQ(Selection(), (std::pair{4, 15}));
  EXPECT_EQ(lastText(), QStringLiteral("Найдено орфографических ошибок 1!"));
}

// No answer is queued for a closing message; the test expects one box in all and the document
// marked as modified.
TEST_F(SpellCommandsTest, ACheckWithEveryWordCorrectedSaysNothing) {
  OpenText(QStringLiteral("кат мир"));
  dialogs_.answerSpell(SpellAction::Replace, QStringLiteral("кот"));
  Trigger(QStringLiteral("mnu_Orfo"));
  EXPECT_EQ(Text(), QStringLiteral("кот мир"));
  EXPECT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_TRUE(w->documentCommands().IsModified());
}

// The grammar command only shows its message and leaves the text unchanged.
TEST_F(SpellCommandsTest, GrammarHasNoEngine) {
  OpenText(QStringLiteral("кат мир"));
  Trigger(QStringLiteral("mnu_Gram"));
  EXPECT_EQ(lastText(),
            QStringLiteral("Не удалось использовать Microsoft Word для проверки грамматики в тексте!\r\n\r\n"
                           "Возможно он не установлен на данном компьютере."));
  EXPECT_EQ(Text(), QStringLiteral("кат мир"));
}

// Both spelling commands warn with the path of ru_RU.dic in the searched folder, ask no question
// and mark nothing. A command of another feature then still works.
TEST_F(SpellCommandsTest, AMissingDictionaryIsReportedAndTheWindowGoesOn) {
  Open(QStringLiteral("кат мир"));
  const auto hunspell = tvx::platform::MakeHunspellSpelling({path("no-dictionaries")});
  process_->spelling = hunspell.get();
  for (const char* item : {"mnu_OrfoScan", "mnu_Orfo"}) {
    SCOPED_TRACE(item);
    Trigger(QString::fromLatin1(item));
    EXPECT_EQ(lastText(), QStringLiteral("Не найден словарь для проверки орфографии:\r\n%1\r\n\r\n"
                                         "Установите пакет словаря (hunspell-ru) и повторите проверку.")
                              .arg(path("no-dictionaries/ru_RU.dic")));
    EXPECT_EQ(dialogs_.shown().back().icon, tvx::platform::MsgIcon::Warning);
  }
  EXPECT_TRUE(dialogs_.spellRequests().empty());
  EXPECT_EQ(marks(), Marks{});
  // The rest of the window works: the next feature's command runs.
  Select(0, 3);
  // Turns the selection into capitals, as the expected "КАТ мир" shows.
  Trigger(QStringLiteral("mnu_OtherS(1)"));
  EXPECT_EQ(Text(), QStringLiteral("КАТ мир"));
}

// Builds an RTF document whose first word is bold (\b) and second italic (\i). Replacing the first
// word must keep both formats.
TEST_F(SpellCommandsTest, ReplacementsKeepTheFormattingOfRichText) {
  Close();
  testsupport::writeAll(path("work/doc.rtf"),
                        "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 "
                        "\\b \\'ea\\'e0\\'f2\\b0  \\i \\'ec\\'e8\\'f0\\i0\\par}");
  // A new window is started with command-line style arguments that open the file for editing.
  w = start({"/edit", path("work/doc.rtf")});
  process_->spelling = &spelling_;
  ASSERT_EQ(Text().left(7), QStringLiteral("кат мир"));
  dialogs_.answerSpell(SpellAction::Replace, QStringLiteral("кот"));
  Trigger(QStringLiteral("mnu_Orfo"));
  EXPECT_EQ(Text().left(7), QStringLiteral("кот мир"));
  // charFormat gives the format of the character before the cursor, so position 2 tests the
  // replaced word and position 6 tests "мир".
  QTextCursor c(edit().Document());
  c.setPosition(2);
  EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
  c.setPosition(6);
  EXPECT_TRUE(c.charFormat().fontItalic());
}

// The personal list cannot be written, so a warning is shown. The word still counts as right in
// this window: its second copy is not asked about, which leaves two questions in all.
TEST_F(SpellCommandsTest, APersonalListThatCannotBeWrittenIsReported) {
  OpenText(QStringLiteral("тавринокс кат тавринокс"));
  // A folder where the list's file should be: the write fails whoever runs the test.
  ASSERT_TRUE(QDir().mkpath(home() + QStringLiteral("/UserWords.dic/x")));
  dialogs_.answerSpell(SpellAction::AddToDictionary);
  dialogs_.answerMessage(MsgResult::Ok);
  dialogs_.answerSpell(SpellAction::Replace, QStringLiteral("кот"));
  Trigger(QStringLiteral("mnu_Orfo"));
  ASSERT_EQ(dialogs_.shown().size(), 3u);
  EXPECT_TRUE(dialogs_.shown()[1].text.startsWith(tvx::messages::CatalogText(14, 10, {home() + "/UserWords.dic"})))
      << dialogs_.shown()[1].text.toStdString();
  EXPECT_EQ(dialogs_.shown()[1].icon, tvx::platform::MsgIcon::Warning);
  // The word still counts as right for this window: it is not asked for again.
  EXPECT_EQ(dialogs_.spellRequests().size(), 2u);
  EXPECT_EQ(Text(), QStringLiteral("тавринокс кот тавринокс"));
}

}  // namespace
