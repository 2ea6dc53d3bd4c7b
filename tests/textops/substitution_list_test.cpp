// The substitution list: its rows and what they insert, and the list in the window —
// completing and wrapping the word at the caret from the keyboard, aliases in the macros
// of other commands, editing, saving and its failures.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QKeyEvent>
#include <QListWidget>

#include "../document/EditorTestSupport.h"
#include "FileAccessOverride.h"
#include "TextOpsWindow.h"
#include "settings/RawSections.h"
#include "host/WindowContext.h"
#include "messages/Catalogs.h"
#include "settings/Settings.h"
#include "search/SearchBar.h"
#include "search/SearchCommands.h"
#include "textops/SubstitutionCommands.h"
#include "textops/SubstitutionList.h"

using namespace textopstest;
using namespace tvx::textops;

namespace {

// A single "=" after an alias makes an alias row; "==" stands for a literal "=". An alias ending
// in "_" gives a line command and one ending in "*" a file command, with that sign dropped from
// alias. RowForSearchField gives "#alias#" with the sign kept, and the plain text otherwise.
TEST(SubstitutionRowsTest, RowFormsAndWhatTheyGive) {
  const struct {
    QString row;
    RowKind kind;
    QString alias, text, searchField;
  } cases[] = {
      {"plain text", RowKind::Plain, "", "plain text", "plain text"},
      {"sig=Best regards", RowKind::Alias, "sig", "Best regards", "#sig#"},
      {"x==y", RowKind::Plain, "", "x=y", "x=y"},
      {"a=b=c", RowKind::Alias, "a", "b=c", "#a#"},
      {"ls_=ls -l", RowKind::LineCommand, "ls", "ls -l", "#ls_#"},
      {"notes*=/tmp/notes.txt", RowKind::FileCommand, "notes", "/tmp/notes.txt", "#notes*#"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row.toStdString());
    const RowParts parts = ParseRow(c.row);
    EXPECT_EQ(parts.kind, c.kind);
    EXPECT_EQ(parts.alias, c.alias);
    EXPECT_EQ(parts.text, c.text);
    EXPECT_EQ(RowForSearchField(c.row), c.searchField);
  }
}

// Rows are trimmed of spaces and tabs, empty rows are dropped, and CRLF and LF both split rows.
// The order ignores case and puts Cyrillic before Latin. Turning the rows into a section body and
// parsing it back gives the same rows.
TEST(SubstitutionRowsTest, TheSectionIsTrimmedAndSortedWithoutRegardToCase) {
  const QStringList rows = ParseSubstitutionSection(" banana\t\r\n\r\nApple\n\t \r\nяблоко\r\nЁлка\r\nапельсин\r\ncherry");
  // Russian order: Cyrillic before Latin, Ё among the Е words.
  EXPECT_EQ(rows, (QStringList{"апельсин", "Ёлка", "яблоко", "Apple", "banana", "cherry"}));
  EXPECT_EQ(ParseSubstitutionSection(SubstitutionSectionBody(rows)), rows);

  QStringList sorted = rows;
  // "BLUE" ignores case, so it goes after "banana" (index 4) and before "cherry", at index 5.
  EXPECT_EQ(InsertSorted(sorted, "BLUE"), 5);
  EXPECT_EQ(sorted[5], "BLUE");
  // Matching ignores case but needs the whole row, so "apple" finds "Apple" at 3 and "appl" finds
  // nothing.
  EXPECT_EQ(FindEqualRow(sorted, "apple"), 3);
  EXPECT_EQ(FindEqualRow(sorted, "appl"), -1);
}

// Lookup ignores case and needs the whole alias, and the first matching row wins. Here the text
// before the first "=" names the row even when the "=" is doubled, so "sign==posted" gives
// "=posted". A row with no "=" has no alias.
TEST(SubstitutionRowsTest, AnAliasIsTheTextBeforeTheFirstEqualsSign) {
  const QStringList rows = {"plain", "Sig=Best regards", "sign==posted", "x=y=z", "x=second"};
  EXPECT_EQ(AliasText(rows, "sig"), QString("Best regards"));
  EXPECT_EQ(AliasText(rows, "SIGN"), QString("=posted"));  // a doubled "=" still names its row
  EXPECT_EQ(AliasText(rows, "x"), QString("y=z"));          // the first row wins
  EXPECT_EQ(AliasText(rows, "si"), std::nullopt);
  EXPECT_EQ(AliasText(rows, "plain"), std::nullopt);
}

// selected is the first row the word begins, ignoring case, or -1 for none. unique is true only
// when exactly one row begins the word and that row differs from the word as written. "apple" is
// false, but "APPLE" differs in case and is true.
TEST(SubstitutionRowsTest, AWordIsCompletedOnlyByTheOneRowThatBeginsIt) {
  const QStringList rows = {"apple", "apricot", "Banana"};
  const struct {
    QString word, atWord;
    int selected;
    bool unique;
  } cases[] = {
      {"ap", "ap", 0, false},
      {"app", "app", 0, true},
      {"APR", "APR", 1, true},
      {"apple", "apple", 0, false},  // already there as it stands
      {"APPLE", "APPLE", 0, true},   // case counts for that
      {"ban", "ban", 2, true},
      {"kiwi", "kiwi", -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word.toStdString());
    const WordMatch match = MatchWord(rows, c.word, c.atWord);
    EXPECT_EQ(match.selected, c.selected);
    EXPECT_EQ(match.unique, c.unique);
  }
}

// A single "|" marks where the caret or the word goes. With a word and no alias, the word is put
// at the mark and selected, so wordAt is 3 in "<b>|</b>". Otherwise the caret goes there. A
// caretAt of -1 leaves the caret after the insertion, as the tail-alone case states.
TEST(SubstitutionRowsTest, TheCaretMarkWrapsOrPlacesTheWord) {
  const struct {
    const char* what;
    QString text, word;
    bool space, alias;
    InsertForm form;
    QString result;
    bool wordSelected;
    int wordAt, caretAt;
  } cases[] = {
      {"a template wraps the selected word", "<b>|</b>", "word", false, false, InsertForm::Normal, "<b>word</b>",
       true, 3, -1},
      {"without a word the caret goes between", "<b>|</b>", "", false, false, InsertForm::Normal, "<b></b>", false,
       0, 3},
      {"Space puts a space at the mark", "<b>|</b>", "", true, false, InsertForm::Normal, "<b> </b>", false, 0, 3},
      {"an alias row never wraps", "<b>|</b>", "word", false, true, InsertForm::Normal, "<b></b>", false, 0, 3},
      {"a word that begins the text is completed", "<b>|</b>", "<B", false, false, InsertForm::Normal, "<b></b>",
       false, 0, 3},
      {"Ctrl+Alt: the head before the word", "<b>|</b>", "word", false, false, InsertForm::HeadOnly, "<b>word", true,
       3, -1},
      {"Ctrl+Alt: the head alone", "<b>|</b>", "", true, false, InsertForm::HeadOnly, "<b> ", false, 0, 3},
      {"Ctrl+Alt+Shift: the tail after the word", "<b>|</b>", "word", false, false, InsertForm::TailOnly,
       "word</b>", true, 0, -1},
      {"Ctrl+Alt+Shift: the tail alone, caret after it", "<b>|</b>", "", false, false, InsertForm::TailOnly, "</b>",
       false, 0, -1},
      {"no mark: the text, and a space for Space", "apple", "app", true, false, InsertForm::Normal, "apple ", false,
       0, -1},
      {"a doubled bar is a bar, not a mark", "a||b|c", "x", false, false, InsertForm::Normal, "a|b|c", false, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Insertion ins = ComposeInsertion(c.text, c.word, c.space, c.alias, c.form);
    EXPECT_EQ(ins.text, c.result);
    EXPECT_EQ(ins.wordSelected, c.wordSelected);
    if (c.wordSelected) {
      EXPECT_EQ(ins.wordAt, c.wordAt);
      // The selected word keeps its length unchanged.
      EXPECT_EQ(ins.wordLength, c.word.size());
    }
    EXPECT_EQ(ins.caretAt, c.caretAt);
  }
}

class SubstitutionWindowTest : public TextOpsWindowTest {
 protected:
  // The settings file holds these rows (and another section that must survive a save).
  void WriteRows(const QString& body) {
    // The [Setup] and [Other] sections let the tests check that a save rewrites only [SubStr].
    testsupport::writeAll(ini(), ("[Setup]\r\nTextCode=0\r\n\r\n[SubStr]\r\n" + body + "\r\n\r\n[Other]\r\nkey=value\r\n")
                                     .toUtf8());
  }
  SubstitutionCommands& list() { return w->substitutionCommands(); }
  QListWidget& List1() { return *list().List1(); }
  QString CurrentRow() { return List1().currentItem() ? List1().currentItem()->text() : QString(); }
  // Events are processed after the press so that any queued handling, such as opening the list,
  // has finished before the checks.
  void Key(int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
    editortest::pressKey(edit(), key, modifiers, text);
    QCoreApplication::processEvents();
  }
  // Sends the key straight to the list, as when the list holds the keyboard.
  void ListKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&List1(), &press);
    QCoreApplication::processEvents();
  }
  // Drags the list with the left button from a point of it (list coordinates).
  void Drag(QPoint from, QPoint by) {
    QWidget* viewport = List1().viewport();
    const QPoint inList = viewport->mapFrom(&List1(), from);
    QMouseEvent press(QEvent::MouseButtonPress, inList, viewport->mapToGlobal(inList), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent move(QEvent::MouseMove, inList + by, viewport->mapToGlobal(inList + by), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, inList + by, viewport->mapToGlobal(inList + by), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
  }
};

// Two rows begin "ap", so the list opens on "apple" without changing the text and selects the word
// meanwhile. The Add item is enabled only while the list is open. Return inserts the row over the
// word, puts the caret after it and makes one undo step.
TEST_F(SubstitutionWindowTest, CtrlSpaceCompletesAUniqueWordAndOtherwiseOpensTheList) {
  WriteRows("apricot\r\napple");
  Open("ap");
  Select(2, 2);
  Key(Qt::Key_Space, Qt::ControlModifier, " ");
  EXPECT_TRUE(list().IsOpen());
  EXPECT_EQ(CurrentRow(), "apple");
  EXPECT_EQ(Text(), "ap");
  EXPECT_EQ(Selection(), (std::pair{0, 2}));  // the word is selected while the list is open
  EXPECT_TRUE(w->menuItem("mnu_ListSubStrAdd")->isEnabled());

  ListKey(Qt::Key_Down);
  EXPECT_EQ(CurrentRow(), "apricot");
  ListKey(Qt::Key_Return, Qt::NoModifier, "\r");
  EXPECT_FALSE(list().IsOpen());
  EXPECT_FALSE(w->menuItem("mnu_ListSubStrAdd")->isEnabled());
  EXPECT_EQ(Text(), "apricot");
  EXPECT_EQ(Selection(), (std::pair{7, 7}));
  EXPECT_TRUE(w->documentCommands().IsModified());
  ExpectOneUndoStep("ap");

  // "app" begins only apple: completed at once, the list stays closed.
  Open("x app");
  Select(5, 5);
  Key(Qt::Key_Space, Qt::ControlModifier, " ");
  EXPECT_FALSE(list().IsOpen());
  EXPECT_EQ(Text(), "x apple");

  // With Shift too, the list opens on it instead.
  Open("x app");
  Select(5, 5);
  Key(Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier, " ");
  EXPECT_TRUE(list().IsOpen());
  EXPECT_EQ(CurrentRow(), "apple");
  EXPECT_EQ(Text(), "x app");
  ListKey(Qt::Key_Escape);
  EXPECT_FALSE(list().IsOpen());
  EXPECT_EQ(Text(), "x app");
}

// Typing "pr" moves the word's end to 5 and the current row to "apricot". Three Backspaces leave
// the caret at the word's start, where the list stays open; one more moves before it and closes
// the list.
TEST_F(SubstitutionWindowTest, TheListFollowsTheTypingAndClosesWhenTheCaretLeavesTheWord) {
  WriteRows("apricot\r\napple\r\nbanana");
  Open("x a");
  Select(3, 3);
  Key(Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier, " ");
  ASSERT_TRUE(list().IsOpen());
  EXPECT_EQ(CurrentRow(), "apple");
  // Typing goes to the editor, so focus is given back to it and the caret put back at 3.
  edit().SetFocus();
  Select(3, 3);
  editortest::typeText(edit(), "pr");
  EXPECT_TRUE(list().IsOpen());
  EXPECT_EQ(list().WordEnd(), 5);
  EXPECT_EQ(CurrentRow(), "apricot");
  for (int i = 0; i < 3; ++i) Key(Qt::Key_Backspace, Qt::NoModifier, "\b");
  EXPECT_TRUE(list().IsOpen());  // still at the word's start
  EXPECT_EQ(Text(), "x ");
  Key(Qt::Key_Backspace, Qt::NoModifier, "\b");
  EXPECT_FALSE(list().IsOpen());
}

// In the indent case, the "x" at the caret is replaced and each new line from "#cr#" gets the
// paragraph's "\t  ". The caret ends at 3+5+1+3+3 = 15. In the wrap case, "word" lands at 4+3 = 7
// to 11 and stays selected.
TEST_F(SubstitutionWindowTest, ATemplateWrapsTheSelectedWordAndMultiLineSnippetsKeepTheIndent) {
  WriteRows("<b>|</b>\r\nb=<i>|</i>\r\nbegin#cr#end\r\nx==y");
  const struct {
    const char* what;
    QString text;
    int selStart, selEnd;
    QString row;
    QString expected;
    std::pair<int, int> selection;
  } cases[] = {
      {"a plain template wraps the word", "say word now", 4, 8, "<b>|</b>", "say <b>word</b> now", {7, 11}},
      {"without a word the caret goes between the tags", "say  now", 4, 4, "<b>|</b>", "say <b></b> now", {7, 7}},
      {"an alias row replaces the word", "say word now", 4, 8, "b=<i>|</i>", "say <i></i> now", {7, 7}},
      {"the word at the caret is replaced; a new line gets the paragraph's indent", "\t  x", 4, 4, "begin#cr#end",
       "\t  begin\r\t  end", {15, 15}},
      {"a doubled equals sign is one", "", 0, 0, "x==y", "x=y", {3, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.text);
    Select(c.selStart, c.selEnd);
    Key(Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier, " ");
    ASSERT_TRUE(list().IsOpen());
    // Rows are kept sorted, so the wanted row is found by its index in rows().
    List1().setCurrentRow(int(list().rows().indexOf(c.row)));
    ListKey(Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(Text(), c.expected);
    EXPECT_EQ(Selection(), c.selection);
    // The undo step must return to the starting text, with \n written as \r, the document's
    // separator.
    ExpectOneUndoStep(QString(c.text).replace(u'\n', u'\r'));
  }
}

// The input text is put before every selected line, and aliases in it expand, including "#who#"
// inside "sig". A row that names itself expands a limited number of times: the result still starts
// with "<" and ends with the line, and no further input is asked for.
TEST_F(SubstitutionWindowTest, AliasesExpandInTheTextsOfOtherCommandsAndNeverLoop) {
  WriteRows("sig=Best #who#\r\nwho=regards\r\nloop=<#loop#>");
  Open("a\nb");
  Select(0, 3);
  dialogs_.answerInput(QStringLiteral("#sig#: "));
  Trigger("mnu_StrEdit(12)");
  EXPECT_EQ(Text(), "Best regards: a\rBest regards: b");

  Open("a");
  Select(0, 1);
  dialogs_.answerInput(QStringLiteral("#loop#"));
  Trigger("mnu_StrEdit(12)");
  EXPECT_TRUE(Text().endsWith("a"));
  EXPECT_TRUE(Text().startsWith("<")) << Text().toStdString();
  EXPECT_EQ(dialogs_.unanswered(), 0);
}

// Insert adds the selected text unless an equal row, ignoring case, already exists; in that case
// it only moves to that row. Ctrl+Insert asks for the row and encodes its newline as "#Cr#".
// Delete asks first, and after a deletion the following row becomes current. Ctrl+S asks, then
// rewrites only [SubStr].
TEST_F(SubstitutionWindowTest, RowsAreAddedEditedDeletedAndSavedInTheirSectionOnly) {
  WriteRows("apple\r\nbanana");
  Open("Apple pie\nzebra");
  Select(0, 5);
  Key(Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier, " ");
  ASSERT_TRUE(list().IsOpen());

  ListKey(Qt::Key_Insert);  // "Apple" is there already as "apple"
  EXPECT_EQ(list().rows(), (QStringList{"apple", "banana"}));
  EXPECT_EQ(CurrentRow(), "apple");

  Select(10, 15);
  ListKey(Qt::Key_Insert);
  EXPECT_EQ(list().rows(), (QStringList{"apple", "banana", "zebra"}));
  EXPECT_EQ(CurrentRow(), "zebra");

  dialogs_.answerInput(QStringLiteral("cherry  pie\n"));  // encoded for the file on the way in
  ListKey(Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_EQ(list().rows(), (QStringList{"apple", "banana", "cherry  pie#Cr#"}));
  EXPECT_EQ(CurrentRow(), "cherry  pie#Cr#");

  List1().setCurrentRow(1);
  dialogs_.answerMessage(MsgResult::No);
  ListKey(Qt::Key_Delete);
  EXPECT_EQ(list().rows().size(), 3);
  dialogs_.answerMessage(MsgResult::Yes);
  ListKey(Qt::Key_Delete);
  EXPECT_EQ(list().rows(), (QStringList{"apple", "cherry  pie#Cr#"}));
  EXPECT_EQ(CurrentRow(), "cherry  pie#Cr#");

  dialogs_.answerMessage(MsgResult::Yes);
  ListKey(Qt::Key_S, Qt::ControlModifier);
  const QString saved = QString::fromUtf8(testsupport::readAll(ini()));
  EXPECT_TRUE(saved.contains("[SubStr]\r\napple\r\ncherry  pie#Cr#\r\n")) << saved.toStdString();
  EXPECT_TRUE(saved.contains("[Setup]\r\nTextCode=0\r\n")) << saved.toStdString();
  EXPECT_TRUE(saved.contains("[Other]\r\nkey=value")) << saved.toStdString();
  EXPECT_FALSE(saved.contains("banana"));
  EXPECT_EQ(dialogs_.unanswered(), 0);

  // Unsaved edits go with Reload; a new window reads what was saved.
  dialogs_.answerMessage(MsgResult::Yes);
  ListKey(Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_TRUE(list().rows().isEmpty());
  // The key code is that of Cyrillic К, which must work as Ctrl+R.
  ListKey(0x41A, Qt::ControlModifier);  // Ctrl+К: the R key under a Russian layout
  EXPECT_EQ(list().rows(), (QStringList{"apple", "cherry  pie#Cr#"}));
  ListKey(Qt::Key_Escape);
  Open("x");
  // An alias that no row names gives nullopt.
  EXPECT_EQ(list().Get_IdStrList("none"), std::nullopt);
  EXPECT_EQ(list().rows(), (QStringList{"apple", "cherry  pie#Cr#"}));
}

// A selection of 1024 characters is refused with the catalog message built from 1024 and 1023, and
// the list is kept. A short selection is still added afterwards.
TEST_F(SubstitutionWindowTest, TooLongRowsAndFailedSavesAreReportedAndKeepTheList) {
  WriteRows("apple");
  Open(QString(1024, u'x') + "\nshort");
  Select(0, 1024);
  Key(Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier, " ");
  ASSERT_TRUE(list().IsOpen());
  ListKey(Qt::Key_Insert);
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].text, tvx::messages::CatalogText(16, 6, {"1024", "1023"}));
  EXPECT_EQ(list().rows(), QStringList{"apple"});

  Select(1025, 1030);
  ListKey(Qt::Key_Insert);
  EXPECT_EQ(list().rows(), (QStringList{"apple", "short"}));

  // The settings file cannot be replaced: a folder stands in its place.
  QFile::remove(ini());
  ASSERT_TRUE(QDir().mkpath(ini()));
  dialogs_.answerMessage(MsgResult::Yes);
  ListKey(Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(dialogs_.shown().size(), 3u);
  EXPECT_TRUE(dialogs_.shown()[2].text.startsWith(tvx::messages::CatalogText(14, 10, {ini()})))
      << dialogs_.shown()[2].text.toStdString();
  EXPECT_EQ(list().rows(), (QStringList{"apple", "short"}));
  // The folder is removed so the settings path is usable again.
  QDir(ini()).removeRecursively();
}

// The sizing drag sets IsSubStrSize, so the save must write both the list and its size. While the
// file cannot be read, the save is refused with one error and the file stays as it was. Once it
// can be read, both are written and [Other] is kept.
TEST_F(SubstitutionWindowTest, ASaveIsRefusedWhenTheSettingsFileCannotBeRead) {
  WriteRows("apple\r\npear");
  Open("x");
  list().SetPozList(Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(list().IsOpen());
  Drag(QPoint(4, List1().height() - 4), QPoint(-30, 40));
  ASSERT_TRUE(list().IsSubStrSize());
  dialogs_.answerMessage(MsgResult::Yes);
  ListKey(Qt::Key_Delete);
  ASSERT_EQ(list().rows(), QStringList{"pear"});

  const QByteArray before = testsupport::readAll(ini());
  const size_t shown = dialogs_.shown().size();
  {
    // The override lasts until the end of this block, and binds() confirms that it took effect.
    testsupport::UnreadableFile unreadable(ini());
    ASSERT_TRUE(unreadable.binds());
    dialogs_.answerMessage(MsgResult::Yes);
    ListKey(Qt::Key_S, Qt::ControlModifier);
  }
  // The question, then one refusal for the list and its size.
  ASSERT_EQ(dialogs_.shown().size(), shown + 2);
  EXPECT_EQ(dialogs_.shown()[shown + 1].icon, tvx::platform::MsgIcon::Error);
  EXPECT_TRUE(dialogs_.shown()[shown + 1].text.startsWith(tvx::messages::CatalogText(14, 10, {ini()})))
      << dialogs_.shown()[shown + 1].text.toStdString();
  EXPECT_EQ(testsupport::readAll(ini()), before);
  EXPECT_EQ(list().rows(), QStringList{"pear"});

  // Readable again: the list and its size are written, the rest of the file kept.
  dialogs_.answerMessage(MsgResult::Yes);
  ListKey(Qt::Key_S, Qt::ControlModifier);
  const QString stored = QString::fromUtf8(testsupport::readAll(ini()));
  EXPECT_EQ(tvx::settings::ReadRawSection(stored, "SubStr"), "pear\r\n");
  EXPECT_FALSE(tvx::settings::ReadIniString("Setup", "SubStrSize", ini()).isEmpty());
  EXPECT_EQ(tvx::settings::ReadIniString("Other", "key", ini()), "value");
}

// In a search field, the list opens on the row the field's text begins. An alias row fills the
// field as "#sig#", and the editor is not touched. Up then moves to "apple", which Return puts in
// the field. A search for "#sig#" finds "Best regards" at 6 to 18, after "Hello\r".
TEST_F(SubstitutionWindowTest, TheSearchFieldsTakeRowsAndAliasesAsMacros) {
  WriteRows("sig=Best regards\r\napple");
  Open("Hello\nBest regards, me");
  w->menuItem("mnu_ReplFind")->trigger();
  tvx::search::SearchBar* bar = w->searchCommands().searchBar();
  ASSERT_TRUE(bar->isVisible());
  QLineEdit* replace = bar->field(1)->lineEdit();
  // The focus event tells the bar which field the list works for.
  QFocusEvent focusIn(QEvent::FocusIn);
  QApplication::sendEvent(replace, &focusIn);
  bar->setReplaceText("#si#");

  QKeyEvent ctrlSpace(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier, " ");
  QApplication::sendEvent(replace, &ctrlSpace);
  ASSERT_TRUE(list().IsOpen());
  EXPECT_EQ(CurrentRow(), "sig=Best regards");
  EXPECT_EQ(bar->replaceText(), "#sig#");
  EXPECT_EQ(Text(), "Hello\rBest regards, me") << "the editor is left alone";

  ListKey(Qt::Key_Up);
  ListKey(Qt::Key_Return, Qt::NoModifier, "\r");
  EXPECT_FALSE(list().IsOpen());
  EXPECT_EQ(bar->replaceText(), "apple");
  EXPECT_EQ(bar->searchText(), QString());

  // An alias in the search field is searched for as its text.
  bar->setSearchText("#sig#");
  Select(0, 0);
  w->searchCommands().RunSearchFromBar(false, Qt::NoModifier);
  EXPECT_EQ(Selection(), (std::pair{6, 18}));
}

// Typing on a plain row goes on in the field the list came from, never in the document,
// even while text is selected there.
TEST_F(SubstitutionWindowTest, TypingOnAPlainRowOpenedFromAFieldGoesToThatField) {
  WriteRows("apple\r\nbanana");
  for (const int field : {0, 1}) {
    SCOPED_TRACE(field);
    Open("Hello world");
    Select(0, 5);
    w->menuItem("mnu_ReplFind")->trigger();
    tvx::search::SearchBar* bar = w->searchCommands().searchBar();
    ASSERT_TRUE(bar->isVisible());
    QLineEdit* line = bar->field(field)->lineEdit();
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(line, &focusIn);
    line->setText("ba");
    QKeyEvent ctrlSpace(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier, " ");
    QApplication::sendEvent(line, &ctrlSpace);
    ASSERT_TRUE(list().IsOpen());
    ASSERT_EQ(CurrentRow(), "banana");
    ASSERT_EQ(line->text(), "banana");

    const QString otherField = bar->field(1 - field)->lineEdit()->text();
    ListKey(Qt::Key_S, Qt::NoModifier, "s");
    ListKey(Qt::Key_O, Qt::NoModifier, "o");
    EXPECT_EQ(line->text(), "so") << "the field's selected text is typed over";
    EXPECT_EQ(bar->field(1 - field)->lineEdit()->text(), otherField);
    EXPECT_EQ(Text(), "Hello world");
    EXPECT_EQ(Selection(), (std::pair{0, 5}));
    EXPECT_FALSE(w->documentCommands().IsModified());
    EXPECT_EQ(w->iFocusCur(), 1) << "the keyboard stays in the search bar";
    EXPECT_EQ(bar->lastField(), field);
  }
}

// Dragging the top strip moves the list by (40, 10). Dragging the bottom-left corner by (-30, 40)
// makes it 30 wider and 40 taller and keeps the right edge. Only sizing sets IsSubStrSize, and the
// list must stay inside the window.
TEST_F(SubstitutionWindowTest, TheListIsMovedAndSizedAtItsEdgesAndKeepsItsSizeWithTheRows) {
  WriteRows("apple");
  Open("x");
  Key(Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier, " ");
  ASSERT_TRUE(list().IsOpen());
  const QRect before = List1().geometry();
  EXPECT_FALSE(list().IsSubStrSize());
  Drag(QPoint(before.width() / 2, 3), QPoint(40, 10));  // the top strip moves it
  EXPECT_EQ(List1().geometry(), before.translated(40, 10));
  Drag(QPoint(4, List1().height() - 4), QPoint(-30, 40));  // the bottom-left corner sizes it
  EXPECT_EQ(List1().width(), before.width() + 30);
  EXPECT_EQ(List1().height(), before.height() + 40);
  EXPECT_EQ(List1().geometry().right(), before.right() + 40);
  EXPECT_TRUE(list().IsSubStrSize());
  EXPECT_TRUE(w->rect().contains(List1().geometry()));

  const QSize sized = List1().size();
  dialogs_.answerMessage(MsgResult::Yes);
  ListKey(Qt::Key_S, Qt::ControlModifier);
  // The size is stored in twips, 1440 per logical inch. At 96 dpi each pixel is 15 twips, so a
  // 200-pixel width is stored as 3000.
  const double twips = 1440.0 / List1().logicalDpiX();
  EXPECT_EQ(tvx::settings::ReadIniString("Setup", "SubStrSize", ini()),
            QStringLiteral("%1;%2").arg(int(sized.width() * twips)).arg(int(sized.height() * twips)));
  ListKey(Qt::Key_Escape);
  Open("y");
  list().SetPozList(Qt::ControlModifier | Qt::ShiftModifier);
  // The saved size is used again when the list opens in the next document.
  EXPECT_EQ(List1().size(), sized);
}

// The open item's caption switches between two catalog entries while the list is open. Put is
// disabled until the list opens. Add takes the selected "pear". With the caret after "p", the list
// opens on "pear", and Put replaces that word with the row.
TEST_F(SubstitutionWindowTest, TheMenuOpensTheListAddsAndInsertsRows) {
  WriteRows("apple");
  Open("pear and p");
  QAction* open = w->menuItem("mnu_ListSubStr");
  EXPECT_EQ(open->text(), tvx::host::MenuText(tvx::messages::CatalogEntry(4, 12)));
  EXPECT_FALSE(w->menuItem("mnu_ListSubStrPut")->isEnabled());
  Select(0, 4);
  Trigger("mnu_ListSubStr");
  ASSERT_TRUE(list().IsOpen());
  EXPECT_EQ(open->text(), tvx::host::MenuText(tvx::messages::CatalogEntry(4, 13)));
  Trigger("mnu_ListSubStrAdd");
  EXPECT_EQ(list().rows(), (QStringList{"apple", "pear"}));
  Trigger("mnu_ListSubStr");
  EXPECT_FALSE(list().IsOpen());

  Select(10, 10);
  Key(Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier, " ");
  ASSERT_TRUE(list().IsOpen());
  EXPECT_EQ(CurrentRow(), "pear");
  Trigger("mnu_ListSubStrPut");
  EXPECT_FALSE(list().IsOpen());
  EXPECT_EQ(Text(), "pear and pear");
}

}  // namespace
