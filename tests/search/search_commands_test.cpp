// The find/replace toolbar in the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include "WindowFixture.h"
#include "document/HSRichEdit.h"
#include "document/TextMirror.h"
#include "search/SearchBar.h"
#include "search/SearchEngine.h"
#include "settings/Settings.h"

using namespace tvx;
using search::SearchBar;

namespace {

// The window fixture gives `start()` to open the main window with arguments, `ini()` for the
// settings file, `path()` for scratch files and `dialogs_` to record the message boxes shown.
class SearchBarTest : public testsupport::WindowTest {};

TEST_F(SearchBarTest, StoredOptionsAndTexts) {
  testsupport::writeAll(ini(), "[Setup]\r\nFindSetup=146\r\nFindStr=старое\r\nReplStr=новое\r\n");
  auto w = start({});
  SearchBar* bar = w->searchCommands().searchBar();
  const search::OptionValues o = bar->optionValues();
  // All nine options except the from-start one must come from the stored value: only match case,
  // consecutive and list are on.
  for (int i = 0; i < 9; ++i)
    if (i != search::kOptFromStart)
      EXPECT_EQ(o[size_t(i)], i == search::kOptMatchCase || i == search::kOptConsecutive || i == search::kOptList) << i;
  EXPECT_TRUE(o[search::kOptFromStart]) << "not stored: a new document is searched from the top";
  // The options are read before the bar is opened. The texts are checked after opening it with the
  // find command.
  w->menuItem("mnu_FindRepl")->trigger();
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->searchText(), QStringLiteral("старое"));
  EXPECT_EQ(bar->replaceText(), QStringLiteral("новое"));
  bar->option(search::kOptWholeWord)->click();
  bar->setSearchText(QStringLiteral("другое"));
  // Closing the window is what writes the settings. After the whole-word click the stored option
  // value changes from 146 to 150.
  EXPECT_TRUE(w->close());
  EXPECT_EQ(settings::ReadIniString("Setup", "FindSetup", ini()), QStringLiteral("150"));
  EXPECT_EQ(settings::ReadIniString("Setup", "FindStr", ini()), QStringLiteral("другое"));
  EXPECT_EQ(settings::ReadIniString("Setup", "ReplStr", ini()), QStringLiteral("новое")) << "unchanged, not rewritten";
}

TEST_F(SearchBarTest, OpeningTakesTheSelection) {
  auto w = start({});
  w->TextCmd()->SetText(QStringLiteral("первая строка\nвторая строка"));
  // In the first line "первая " is 7 characters, so 7..13 selects the word that follows it.
  w->TextCmd()->SetSelection(7, 13);
  w->menuItem("mnu_FindRepl")->trigger();
  SearchBar* bar = w->searchCommands().searchBar();
  EXPECT_EQ(bar->searchText(), QStringLiteral("строка"));
  EXPECT_FALSE(bar->option(search::kOptFragment)->isChecked());
  w->TextCmd()->SetFocus();
  // The range 0..20 crosses the line break. A selection of more than one line switches the
  // fragment box on instead of replacing the search text.
  w->TextCmd()->SetSelection(0, 20);  // two lines
  w->searchCommands().ShowSearchBar(true);
  EXPECT_EQ(bar->searchText(), QStringLiteral("строка")) << "a selection of two lines leaves the text";
  EXPECT_TRUE(bar->option(search::kOptFragment)->isChecked());
  EXPECT_TRUE(w->close());
}

TEST_F(SearchBarTest, ReplaceModeAddsTheButtonAndTheField) {
  auto w = start({});
  w->resize(1400, 600);  // the bar shares the Standard toolbar's row: room for both fields
  SearchBar* bar = w->searchCommands().searchBar();
  w->menuItem("mnu_ReplFind")->trigger();
  // Visibility changes reach the widgets only once pending events have been processed.
  QApplication::processEvents();
  EXPECT_TRUE(bar->replaceMode());
  EXPECT_TRUE(bar->field(1)->isVisible());
  EXPECT_TRUE(bar->option(search::kOptReplace)->isChecked());
  // Clicking the replace option again leaves replace mode and hides the second field.
  bar->option(search::kOptReplace)->click();
  QApplication::processEvents();
  EXPECT_FALSE(bar->replaceMode());
  EXPECT_FALSE(bar->field(1)->isVisible());
  EXPECT_TRUE(w->close());
}

TEST_F(SearchBarTest, TheSameCommandAgainGivesTheFocusBack) {
  auto w = start({});
  w->menuItem("mnu_FindRepl")->trigger();
  // Index 1 is the search field and index 0 is the editor, as the message below states.
  EXPECT_EQ(w->iFocusCur(), 1);
  w->menuItem("mnu_FindRepl")->trigger();
  EXPECT_EQ(w->iFocusCur(), 0) << "Ctrl+F while the field has the focus returns it to the editor";
  EXPECT_TRUE(w->close());
}

TEST_F(SearchBarTest, HistoriesGrowTogetherAndComplete) {
  auto w = start({});
  w->menuItem("mnu_ReplFind")->trigger();
  SearchBar* bar = w->searchCommands().searchBar();
  bar->setSearchText(QStringLiteral("kitten"));
  bar->setReplaceText(QStringLiteral("cat"));
  bar->AddToHistory(true);
  bar->setSearchText(QStringLiteral("puppy"));
  // Only the search text changed, yet both histories gain an entry, so the two lists keep the same
  // length.
  bar->AddToHistory(true);  // a new search text with the old replacement: both lists grow
  EXPECT_EQ(bar->field(0)->count(), 2);
  EXPECT_EQ(bar->field(1)->count(), 2);
  // Typing completes from the history; after Backspace it does not.
  bar->field(0)->lineEdit()->clear();
  // After "ki" the field shows "kitten", with the completed part selected.
  QTest::keyClicks(bar->field(0)->lineEdit(), QStringLiteral("ki"));
  EXPECT_EQ(bar->searchText(), QStringLiteral("kitten"));
  QTest::keyClick(bar->field(0)->lineEdit(), Qt::Key_Backspace);  // removes the completed part
  QTest::keyClick(bar->field(0)->lineEdit(), Qt::Key_Backspace);
  EXPECT_EQ(bar->searchText(), QStringLiteral("k")) << "no completion after Backspace";
  EXPECT_TRUE(w->close());
}

}  // namespace

// Switching " Фрагмент" while " След" is on, or " След" itself, takes the trace colours
// off the text and marks the fragment, without marking the document modified.
TEST_F(SearchBarTest, TraceAndFragmentBoxesRepaintTheMarks) {
  auto w = start({});
  document::HSRichEdit* edit = w->TextCmd();
  edit->SetText(QStringLiteral("ab x ab\nab y ab"));
  // The helper reads the background by selecting the range first. Each check therefore moves the
  // selection, and later steps set it again.
  const auto backAt = [edit](int start, int end) {
    edit->SetSelection(start, end);
    return edit->SelBackColor();
  };
  // Position 3..4 is never marked, so its colour stands for unmarked text.
  const QColor plain = backAt(3, 4);
  const search::TraceColours colours = search::TraceColoursFor(24);
  w->menuItem("mnu_FindRepl")->trigger();
  SearchBar* bar = w->searchCommands().searchBar();
  bar->option(search::kOptTrace)->click();
  edit->SetSelection(11, 12);
  edit->SetSelBackColor(colours.found);  // a trace mark left by a search
  // With the modified flag cleared here, the later Modified checks show that the repaints
  // themselves leave it unset.
  edit->SetModified(false);

  edit->SetSelection(0, 4);
  // With trace on, checking the fragment box clears the earlier mark at 11..12 and colours the
  // selection 0..4.
  bar->option(search::kOptFragment)->click();
  EXPECT_EQ(backAt(11, 12), plain) << "the trace is cleared";
  EXPECT_EQ(backAt(0, 4), colours.fragment) << "the fragment is marked";
  EXPECT_EQ(backAt(5, 6), plain);
  EXPECT_FALSE(edit->Modified());

  bar->option(search::kOptTrace)->click();  // off: only clears
  EXPECT_EQ(backAt(0, 4), plain);
  EXPECT_FALSE(edit->Modified());

  // One Undo brings back only the fragment colouring, so clearing the marks and setting them are
  // separate steps.
  edit->Undo();
  EXPECT_EQ(backAt(0, 4), colours.fragment) << "each repaint is one Undo step";
  EXPECT_EQ(backAt(11, 12), plain);
  // The mirror holds one CR for each paragraph end, so the LF given to SetText appears as "\r".
  EXPECT_EQ(edit->Mirror().toString(), QStringLiteral("ab x ab\rab y ab"));

  bar->option(search::kOptTrace)->click();  // on again, then Esc in the field closes the bar
  edit->SetSelection(11, 12);
  edit->SetSelBackColor(colours.found);
  QTest::keyClick(bar->field(0)->lineEdit(), Qt::Key_Escape);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(backAt(11, 12), plain) << "closing with Esc clears the trace";
  edit->SetModified(false);
  EXPECT_TRUE(w->close());
}

namespace {

// Ctrl+F over a selection of several lines searches that fragment.
TEST_F(SearchBarTest, ASelectionOfSeveralLinesIsTheFragmentSearched) {
  auto w = start({});
  document::HSRichEdit* edit = w->TextCmd();
  edit->SetText(QStringLiteral("abc one\nabc two\nxyz abc"));
  // Offsets count the paragraph break as the single CR in the mirror, so 4..15 runs from "one" to
  // the end of the second "abc two".
  edit->SetSelection(4, 15);  // "one\rabc two"
  w->menuItem("mnu_FindRepl")->trigger();
  SearchBar* bar = w->searchCommands().searchBar();
  ASSERT_TRUE(bar->option(search::kOptFragment)->isChecked());
  bar->setSearchText(QStringLiteral("abc"));
  w->searchCommands().RunSearchFromBar(false, Qt::NoModifier);
  int start = 0, end = 0;
  edit->GetSelection(start, end);
  // The "abc" at 0 comes before the fragment, so the first match downward is the one at 8..11.
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(8, 11)) << "the occurrence inside the fragment";
  EXPECT_TRUE(dialogs_.shown().empty());
  EXPECT_TRUE(w->close());
}

// A new search text is looked for from the top: after "abc" was found further down,
// "xyz" above the caret is found too.
TEST_F(SearchBarTest, EditingTheSearchFieldSearchesFromTheStart) {
  auto w = start({});
  w->TextCmd()->SetText(QStringLiteral("xyz\nsome text\nabc"));
  w->menuItem("mnu_FindRepl")->trigger();
  SearchBar* bar = w->searchCommands().searchBar();
  QTest::keyClicks(bar->field(0)->lineEdit(), QStringLiteral("abc"));
  w->searchCommands().RunSearchFromBar(false, Qt::NoModifier);
  // A successful search turns the from-start box off.
  ASSERT_FALSE(bar->option(search::kOptFromStart)->isChecked());
  bar->field(0)->lineEdit()->clear();
  QTest::keyClicks(bar->field(0)->lineEdit(), QStringLiteral("xyz"));
  // Editing the search text turns it back on, so the next search starts at the top and finds "xyz"
  // above the caret.
  EXPECT_TRUE(bar->option(search::kOptFromStart)->isChecked());
  EXPECT_EQ(w->iFocusCur(), 1);
  w->searchCommands().RunSearchFromBar(false, Qt::NoModifier);
  int start = 0, end = 0;
  w->TextCmd()->GetSelection(start, end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 3));
  EXPECT_TRUE(dialogs_.shown().empty()) << "no \"not found\"";
  EXPECT_TRUE(w->close());
}

TEST_F(SearchBarTest, OpeningOrMakingADocumentSearchesFromTheStart) {
  testsupport::writeAll(path("work/a.txt"), "abc");
  auto w = start({});
  SearchBar* bar = w->searchCommands().searchBar();
  for (const bool open : {true, false}) {
    // Each click turns the box off, so the check after opening or making a document proves that
    // this action is what turns it back on.
    bar->option(search::kOptFromStart)->click();
    ASSERT_FALSE(bar->option(search::kOptFromStart)->isChecked());
    if (open) ASSERT_TRUE(w->documentCommands().OpenDocument(path("work/a.txt"), -1));
    else w->menuItem("mnu_New")->trigger();
    EXPECT_TRUE(bar->option(search::kOptFromStart)->isChecked()) << (open ? "open" : "new");
    // The box and the engine's own state are both reset.
    EXPECT_TRUE(w->searchCommands().searchState().fromStart);
  }
  EXPECT_TRUE(w->close());
}

// The bar stored as shown (the toolbar arrangement) gets its stored texts at start too.
TEST_F(SearchBarTest, ABarShownAtStartHasTheStoredTexts) {
  testsupport::writeAll(ini(), "[Setup]\r\nTlbars=96;65;99\r\nFindStr=needle\r\nReplStr=pin\r\n");
  testsupport::writeAll(path("work/h.txt"), "hay needle hay");
  // The settings show the bar at start-up, and the file is opened for editing through the
  // command-line arguments.
  auto w = start({"/edit", path("work/h.txt")});
  SearchBar* bar = w->searchCommands().searchBar();
  ASSERT_TRUE(bar->isVisible());
  w->menuItem("mnu_ReplFind")->trigger();
  EXPECT_EQ(bar->searchText(), QStringLiteral("needle"));
  EXPECT_EQ(bar->replaceText(), QStringLiteral("pin"));
  // The next search uses the stored text without it being typed; "needle" lies at 4..10 in "hay
  // needle hay".
  w->menuItem("mnu_Finding(0)")->trigger();  // F3
  int start = 0, end = 0;
  w->TextCmd()->GetSelection(start, end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(4, 10));
  EXPECT_TRUE(dialogs_.shown().empty());
  EXPECT_TRUE(w->close());
  EXPECT_EQ(settings::ReadIniString("Setup", "FindStr", ini()), QStringLiteral("needle")) << "kept, not emptied";
}

// A message box that leaves the focus nowhere: it goes back to the editor, the current pane.
TEST_F(SearchBarTest, MessageBoxesGiveTheFocusBackToTheCurrentPane) {
  auto w = start({});
  w->activateWindow();
  QElapsedTimer t;
  t.start();
  while (!w->isActiveWindow() && t.elapsed() < 3000) QApplication::processEvents();
  ASSERT_TRUE(w->isActiveWindow());
  w->searchCommands().ShowSearchBar(true);
  w->TextCmd()->SetFocus();
  QApplication::processEvents();
  ASSERT_EQ(w->iFocusCur(), 0);
  // The callback clears the focus while the next message box is up, so the box closes with no
  // widget holding the focus.
  dialogs_.duringNextMessage([] {
    if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
  });
  // Opening a file that does not exist shows exactly one message box and returns false.
  EXPECT_FALSE(w->documentCommands().OpenDocument(path("work/none.txt"), -1));  // "не найден" box
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  // The focus may be on the editor or on one of its child widgets.
  EXPECT_TRUE(focus == w->TextCmd() || w->TextCmd()->isAncestorOf(focus));
  EXPECT_TRUE(w->close());
}

}  // namespace
