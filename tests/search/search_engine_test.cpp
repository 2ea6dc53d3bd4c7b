/*
 * These tests cover the word-delimiter helpers, the find/replace engine and InsertSelText, each
 * run against a real, shown HSRichEdit. The engine gets its input only through a SearchContext
 * whose callbacks read fixture fields at the moment they are called, so a test changes the search
 * text, replacement or option boxes just by assigning those fields. One SearchState survives
 * between runs, which lets a replace follow a find and keeps a fragment range in place.
 * ScriptedDialogs records every message box, `captions` records status-caption changes, and
 * results are read from the selection, the mirror text and those records.
 */
#include <QApplication>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>
#include <random>

#include "document/HSRichEdit.h"
#include "document/TextMirror.h"
#include "platform/ScriptedDialogs.h"
#include "search/InsertSelText.h"
#include "search/SearchEngine.h"
#include "search/WordDelimiters.h"
#include "messages/MessageBox.h"

namespace {

using tvx::document::HSRichEdit;
using tvx::platform::MsgButtons;
using tvx::platform::MsgIcon;
using tvx::platform::ScriptedDialogs;
using namespace tvx::search;

// ---------------------------------------------------------------- word delimiters

struct WordCase {
  // Text searched, the caret column, and the expected results of WordStartBefore and WordEndAfter.
  const char16_t* text;
  int p;
  int startBefore;
  int endAfter;
};

TEST(SearchWordDelimiters, WordAroundTheCaretColumn) {
  const WordCase cases[] = {
      {u"ab cd", 4, 3, 5},      // inside "cd": it starts behind the blank
      {u"ab cd,ef", 3, 3, 5},   // at the start of "cd": it ends at the comma
      {u"ab cd", 2, 0, 2},      // behind "ab": no delimiter before, the blank ends it
      {u"ab cd", 0, 0, 2},      // p 0 finds no start
      {u"ab cd", -1, 0, 2},     // nor does a negative p
      {u"ab cd", 99, 3, 5},     // beyond the text: searched from its end
      {u"a.b", 2, 2, 3},        // the dot is a delimiter
      {u"ab;", 2, 0, 3},        // p + 1 not below the length: the length, delimiter or not
      {u"x\ty", 1, 0, 1},       // a tab is one too
  };
  for (const WordCase& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(WordStartBefore(text, c.p), c.startBefore) << text.toStdString() << " p=" << c.p;
    EXPECT_EQ(WordEndAfter(text, c.p), c.endAfter) << text.toStdString() << " p=" << c.p;
  }
}

// Delimiters such as blanks, punctuation, quotes, backslash and bar are removed, while CR LF and
// letters in any script stay.
TEST(SearchWordDelimiters, StripKeepsLineBreaks) {
  EXPECT_EQ(StripDelimiters(u"a, b;\r\n(c)!\"d\\e|f"), QStringLiteral("ab\r\ncdef"));
  EXPECT_EQ(StripDelimiters(u"слово"), QStringLiteral("слово"));
}

// ---------------------------------------------------------------- the engine

class SearchEngineTest : public ::testing::Test {
 protected:
  // Each callback reads the fixture fields when it runs, so tests never rebuild the context.
  // `showFromStart` writes into `boxes`, which makes the engine's own changes to the from-start
  // box visible to the checks.
  void SetUp() override {
    edit = std::make_unique<HSRichEdit>();
    edit->resize(400, 300);
    edit->show();
    QCoreApplication::processEvents();
    ctx.edit = edit.get();
    ctx.messages.dialogs = &dialogs;
    ctx.searchText = [this] { return searchField; };
    ctx.replaceText = [this] { return replaceField; };
    ctx.options = [this] { return boxes; };
    ctx.showFromStart = [this](bool on) { boxes[kOptFromStart] = on; };
    ctx.macros.flags = &macroFlags;
    ctx.escapePressed = [] { return false; };
    ctx.statusCaption = [this](const QString& text) { captions << text; };
    // This flag is global, so it is reset to keep one test from affecting the next.
    tvx::messages::EscapeConsumed() = false;
  }
  void TearDown() override { edit.reset(); }

  void setText(const QString& text, int selStart = 0, int selEnd = 0) {
    edit->SetText(text);
    edit->SetSelection(selStart, selEnd);
  }
  // One CR per paragraph end.
  QString text() const { return edit->Mirror().toString(); }
  std::pair<int, int> selection() const {
    int start = 0, end = 0;
    edit->GetSelection(start, end);
    return {start, end};
  }
  // The same `state` is used on every call, so each run continues from where the previous one left
  // the search.
  void run(bool upward, bool replace, bool all) { FindReplace(state, ctx, upward, replace, all); }
  void fromStart(bool upward, bool replace, bool all) {
    SetFromStart(state, ctx, true);
    run(upward, replace, all);
  }
  size_t boxCount() const { return dialogs.shown().size(); }
  QString lastMessage() const { return dialogs.shown().empty() ? QString() : dialogs.shown().back().text; }

  std::unique_ptr<HSRichEdit> edit;
  ScriptedDialogs dialogs;
  SearchState state;
  SearchContext ctx;
  // Value-initialised, so every option box starts unchecked.
  OptionValues boxes{};
  QString searchField;
  QString replaceField;
  MacroFlags macroFlags;
  QStringList captions;
};

TEST_F(SearchEngineTest, ConsecutiveSelectsTheWholeRunBothWays) {
  setText(QStringLiteral("xababab y"));
  searchField = QStringLiteral("ab");
  boxes[kOptConsecutive] = true;
  fromStart(false, false, false);
  // Searching down and then up both select the whole run 1..7, not a single "ab".
  EXPECT_EQ(selection(), std::make_pair(1, 7));
  fromStart(true, false, false);
  EXPECT_EQ(selection(), std::make_pair(1, 7));
  EXPECT_EQ(boxCount(), 0u);
}

TEST_F(SearchEngineTest, ListReplacesItemsWithMissingReplacementsEmpty) {
  setText(QStringLiteral("a b ab"));
  searchField = QStringLiteral("a;b");
  replaceField = QStringLiteral("1");
  boxes[kOptList] = true;
  boxes[kOptMatchCase] = true;
  fromStart(false, true, true);
  // "a" becomes "1" and "b" has no replacement, so it becomes empty. "a b ab" therefore gives "1"
  // + " " + "" + " " + "1" + "", which is four replacements.
  EXPECT_EQ(text(), QStringLiteral("1  1"));
  EXPECT_EQ(lastMessage(), QStringLiteral("Выполнена замена всех (4) вхождений строки 'a;b' на '1' в тексте!"));
  EXPECT_EQ(captions.value(0), lastMessage());
  EXPECT_EQ(captions.last(), QString());  // the caption goes back to normal at the end
  EXPECT_TRUE(boxes[kOptFromStart]);
}

TEST_F(SearchEngineTest, ListStepFindsEachItemFromTheSameStart) {
  setText(QStringLiteral("b a b a"));
  searchField = QStringLiteral("a;b");
  boxes[kOptList] = true;
  run(false, false, false);
  // "a" is found first at 2, yet the step selects "b" at 0, because each item is searched from the
  // same start.
  EXPECT_EQ(selection(), std::make_pair(0, 1));  // "b" from the start, not behind "a"
  EXPECT_EQ(boxCount(), 0u);

  setText(QStringLiteral("b a b a"));
  searchField = QStringLiteral("a;z");
  run(false, false, false);
  EXPECT_EQ(selection(), std::make_pair(0, 0));  // the item not found starts from there too
  EXPECT_EQ(lastMessage(), QStringLiteral("Поиск вхождений строки 'a;z' в тексте завершен (1)!"));
}

TEST_F(SearchEngineTest, ReplacingEveryLineBreakByNothingJoinsAllLinesAndStops) {
  setText(QStringLiteral("a\rb\r\rc\r"));
  searchField = QStringLiteral("#cr#");
  fromStart(false, true, true);
  // The text holds four CRs: one after "a", two after "b" and one after "c".
  EXPECT_EQ(text(), QStringLiteral("abc"));
  // The raw field text is reported, not the line break it stands for.
  EXPECT_EQ(lastMessage(), QStringLiteral("Выполнена замена всех (4) вхождений строки '#cr#' на '' в тексте!"));
}

TEST_F(SearchEngineTest, MenuStepFindsOneOccurrenceWhateverTheAllBoxShows) {
  setText(QStringLiteral("ab ab ab"));
  searchField = QStringLiteral("ab");
  boxes[kOptAll] = true;
  fromStart(false, false, false);
  EXPECT_EQ(selection(), std::make_pair(0, 2));
  // A plain step moves on to the next occurrence even with the All box checked. The first find
  // also clears from-start.
  run(false, false, false);
  EXPECT_EQ(selection(), std::make_pair(3, 5));
  EXPECT_EQ(boxCount(), 0u);
  EXPECT_FALSE(boxes[kOptFromStart]);
}

TEST_F(SearchEngineTest, ReplaceRightAfterFindReplacesTheFoundOccurrence) {
  setText(QStringLiteral("x ab ab"));
  searchField = QStringLiteral("ab");
  replaceField = QStringLiteral("Z");
  fromStart(false, false, false);
  // The first find selected 2..4, so this replace rewrites that occurrence instead of searching
  // again.
  run(false, true, false);
  EXPECT_EQ(text(), QStringLiteral("x Z ab"));
  EXPECT_EQ(selection(), std::make_pair(2, 3));  // the replacement stays selected
  // The second replace finds the remaining "ab" itself and replaces it.
  run(false, true, false);
  EXPECT_EQ(text(), QStringLiteral("x Z Z"));
  EXPECT_EQ(boxCount(), 0u);
  run(false, true, false);
  EXPECT_EQ(lastMessage(), QStringLiteral("Строка 'ab' в тексте для замены не найдена!"));
  // When nothing is left to replace, a message appears and from-start is switched back on.
  EXPECT_TRUE(boxes[kOptFromStart]);
}

TEST_F(SearchEngineTest, InSelectionFindsNothingOutsideTheRangeEitherWay) {
  // Occurrences at 0, 3, 6, 9; the fragment holds those at 3 and 6.
  struct Case {
    bool upward;
    bool fromStart;
    std::pair<int, int> caret;
    std::vector<int> found;
  };
  const Case cases[] = {
      {false, true, {0, 0}, {3, 6}},
      {true, true, {0, 0}, {6, 3}},
      {false, false, {0, 0}, {3, 6}},    // a caret before the range starts at its start
      {true, false, {11, 11}, {6, 3}},   // one behind it at its end
  };
  for (const Case& c : cases) {
    setText(QStringLiteral("ab ab ab ab"), c.caret.first, c.caret.second);
    searchField = QStringLiteral("ab");
    boxes = {};
    boxes[kOptFragment] = true;
    boxes[kOptFromStart] = c.fromStart;
    state = {};
    // The range 3..8 contains the matches at 3..5 and 6..8. The one at 9 lies outside it.
    state.range = {3, 8};
    const size_t boxesBefore = boxCount();
    for (const int at : c.found) {
      run(c.upward, false, false);
      EXPECT_EQ(selection(), std::make_pair(at, at + 2)) << "upward " << c.upward;
    }
    EXPECT_EQ(boxCount(), boxesBefore);
    run(c.upward, false, false);
    EXPECT_EQ(lastMessage(), QStringLiteral("Строка 'ab' в выделенном фрагменте текста не найдена!"));
  }
}

TEST_F(SearchEngineTest, ResultMessages) {
  struct Case {
    const char16_t* search;
    bool replace;
    bool all;
    const char16_t* message;
    bool caption;  // also shown as the status caption
  };
  const Case cases[] = {
      {u"", false, false, u"Не указана строка поиска!", false},
      {u"", true, true, u"Не указана строка поиска!", false},
      {u"#cr#", false, false, u"Строка '#cr#' в тексте не найдена!", false},
      {u"zz", false, true, u"Не найдено вхождений строки 'zz' в тексте!", false},
      {u"zz", true, true, u"Не найдено вхождений строки 'zz' в тексте для замены!", false},
      {u"ab", false, true, u"Выполнен поиск всех (2) вхождений строки 'ab' в тексте!", true},
      {u"ab", true, true, u"Выполнена замена всех (2) вхождений строки 'ab' на '#tab#' в тексте!", true},
  };
  for (const Case& c : cases) {
    setText(QStringLiteral("ab cd ab"));
    searchField = QString::fromUtf16(c.search);
    replaceField = QStringLiteral("#tab#");
    captions.clear();
    // Every case starts from a fresh text and an empty state, so the final text comes only from
    // the last case.
    state = {};
    fromStart(false, c.replace, c.all);
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(lastMessage(), QString::fromUtf16(c.message));
    EXPECT_EQ(dialogs.shown().back().icon, MsgIcon::Information);
    EXPECT_EQ(dialogs.shown().back().title, QStringLiteral("Tavrinox"));
    // Only the runs that found something over the whole text also put their message in the status
    // caption.
    EXPECT_EQ(!captions.isEmpty() && captions.first() == lastMessage(), c.caption) << lastMessage().toStdString();
  }
  // The last case replaced both "ab" with the expanded "#tab#", which is a tab, while its message
  // kept the field text as typed.
  EXPECT_EQ(text(), QStringLiteral("\t cd \t"));
}

TEST_F(SearchEngineTest, EscStopsReplaceAllAndOneUndoRestoresTheText) {
  QString original;
  // 3000 lines give the run enough steps to poll for Esc more than five times.
  for (int i = 0; i < 3000; ++i) original += QStringLiteral("ab\r");
  setText(original);
  searchField = QStringLiteral("ab");
  replaceField = QStringLiteral("X");
  int polls = 0;
  // Esc counts as pressed on the fifth poll, so the run stops after five replacements.
  ctx.escapePressed = [&polls] { return ++polls == 5; };
  QString progressText;
  ctx.progress = [&progressText](const QString& text, qint64, qint64) { progressText = text; };
  fromStart(false, true, true);
  EXPECT_EQ(progressText, QStringLiteral("Выполняется замена текста  ... 5 (отмена - [Esc])"));

  EXPECT_TRUE(text().startsWith(QStringLiteral("X\rX\rX\rX\rX\rab\r")));
  EXPECT_EQ(text().count(u'X'), 5);
  ASSERT_EQ(boxCount(), 1u);
  EXPECT_EQ(lastMessage(), QStringLiteral("Выполнена замена всех (5) вхождений строки 'ab' на 'X' в тексте!\r\n\r\n"
                                          "Далее нажмите на любую кнопку!"));
  EXPECT_EQ(dialogs.shown().back().icon, MsgIcon::Question);
  EXPECT_EQ(dialogs.shown().back().buttons, MsgButtons::YesNo);
  // The stop message is a Yes/No question, and Esc is not recorded as consumed after it.
  EXPECT_FALSE(tvx::messages::EscapeConsumed());

  edit->Undo();
  EXPECT_EQ(text(), original);
  // One Undo restores the whole interrupted run and leaves nothing further to undo.
  EXPECT_FALSE(edit->CanUndo());
}

TEST_F(SearchEngineTest, TraceColoursEveryOccurrenceWithoutMarkingTheDocument) {
  const TraceColours colours = TraceColoursFor(ctx.colourDepth);
  const auto backAt = [this](int start, int end) {
    edit->SetSelection(start, end);
    return edit->SelBackColor();
  };
  setText(QStringLiteral("ab x ab x ab"));
  const QColor plain = backAt(3, 4);
  searchField = QStringLiteral("ab");
  boxes[kOptTrace] = true;
  fromStart(false, false, true);
  EXPECT_EQ(selection(), std::make_pair(10, 12));  // the last one found stays selected
  // Every occurrence gets the found colour, while the text between them keeps its plain colour.
  for (const int at : {0, 5, 10}) EXPECT_EQ(backAt(at, at + 2), colours.found) << at;
  EXPECT_EQ(backAt(3, 4), plain);
  EXPECT_FALSE(edit->Modified());

  replaceField = QStringLiteral("QQQ");
  fromStart(false, true, true);
  EXPECT_EQ(text(), QStringLiteral("QQQ x QQQ x QQQ"));
  EXPECT_EQ(selection(), std::make_pair(12, 15));
  // After replacing, the new "QQQ" stretches sit at 0, 6 and 12 and carry the replaced colour.
  for (const int at : {0, 6, 12}) EXPECT_EQ(backAt(at, at + 3), colours.replaced) << at;
  edit->Undo();
  EXPECT_EQ(text(), QStringLiteral("ab x ab x ab"));
}

TEST_F(SearchEngineTest, InsertSelTextSelectsTheInsertedTextOnRequest) {
  QStringList shown;
  QList<bool> lockedDuringChange;
  const BusyFeedback feedback = [&shown](const QString& text) { shown << text; };
  setText(QStringLiteral("abcdef"), 1, 3);
  QObject::connect(edit.get(), &HSRichEdit::Change, [&] { lockedDuringChange << edit->Locked(); });

  // CR LF becomes one CR in the mirror, so the four inserted characters are selected as 1..5.
  InsertSelText(*edit, QStringLiteral("XY\r\nZ"), true, feedback);
  EXPECT_EQ(text(), QStringLiteral("aXY\rZdef"));
  EXPECT_EQ(selection(), std::make_pair(1, 5));
  EXPECT_EQ(shown, QStringList({QStringLiteral("Вставка фрагмента текста ..."), QString()}));
  // The editor is locked while the single Change signal fires and unlocked again afterwards.
  EXPECT_EQ(lockedDuringChange, QList<bool>({true}));
  EXPECT_FALSE(edit->Locked());

  // Without the select request, "-" replaces the selection 1..5 and the caret ends at 2, just
  // behind it.
  InsertSelText(*edit, QStringLiteral("-"), false);
  EXPECT_EQ(text(), QStringLiteral("a-def"));
  EXPECT_EQ(selection(), std::make_pair(2, 2));
}

// Replace-all makes all its changes in one pass; it must end exactly where replace
// steps one at a time end: same text, same count, caret behind the last replacement.
TEST_F(SearchEngineTest, ReplaceAllMatchesStepByStepReplacing) {
  // A fixed seed keeps every round the same from run to run, so a failure can be reproduced.
  std::mt19937 rng(4711);
  const auto pick = [&rng](std::initializer_list<const char16_t*> options) {
    return QString::fromUtf16(options.begin()[rng() % options.size()]);
  };
  const QString alphabet = QStringLiteral("aAb ;\rя");
  const QRegularExpression countPattern(QStringLiteral("всех \\((\\d+)\\)"));
  for (int round = 0; round < 250; ++round) {
    QString original;
    // Every fifth text is long enough for the replacements to be made as one stretch.
    const int length = round % 5 == 4 ? 300 + int(rng() % 200) : int(rng() % 40);
    for (int i = 0; i < length; ++i) original += alphabet[rng() % alphabet.size()];
    const QString search = pick({u"a", u"ab", u"A", u"b a", u"#cr#", u"aa", u"a;", u"я"});
    const QString replacement = pick({u"", u"x", u"ab", u"a", u"#cr#", u"a a", u";"});
    OptionValues options{};
    options[kOptMatchCase] = rng() % 2;
    options[kOptWholeWord] = rng() % 2;
    options[kOptConsecutive] = rng() % 2;
    options[kOptFragment] = rng() % 3 == 0;
    options[kOptFromStart] = rng() % 2;
    const bool upward = rng() % 2;
    const int end = int(original.size());
    // Both range ends and the caret are drawn from 0 to `end`, and the range is put in order
    // below.
    const int a = end ? int(rng() % (end + 1)) : 0, b = end ? int(rng() % (end + 1)) : 0;
    const int caret = end ? int(rng() % (end + 1)) : 0;
    const SearchRange range{std::min(a, b), std::max(a, b)};
    const std::string what = "round " + std::to_string(round) + " text '" + original.toStdString() + "' search '" +
                             search.toStdString() + "' replacement '" + replacement.toStdString() + "'";

    // Both passes start from the same text, caret, fields, boxes and range, with a fresh state.
    const auto start = [&] {
      setText(original, caret, caret);
      searchField = search;
      replaceField = replacement;
      boxes = options;
      state = {};
      state.range = range;
    };

    start();
    const size_t before = boxCount();
    run(upward, true, true);
    ASSERT_EQ(boxCount(), before + 1) << what;
    const QRegularExpressionMatch m = countPattern.match(lastMessage());
    // The count is read from the message. A message with no count, such as "not found", counts as
    // zero.
    const int fastCount = m.hasMatch() ? m.captured(1).toInt() : 0;
    const QString fastText = text();
    // `Text()` uses CR LF where the mirror uses CR, and apart from that the two must match.
    EXPECT_EQ(edit->Text(), QString(fastText).replace(u'\r', QStringLiteral("\r\n"))) << what << ": document and mirror";
    const auto fastSelection = selection();
    edit->Undo();
    EXPECT_EQ(text(), original) << what;

    start();
    int steps = 0;
    // Single replacements go on until a message box appears, with a cap of 1000. `steps` then
    // equals the number of replacements made.
    for (size_t boxesSeen = boxCount(); steps <= 1000; ++steps) {
      run(upward, true, false);
      if (boxCount() != boxesSeen) break;
    }
    EXPECT_EQ(fastText, text()) << what;
    EXPECT_EQ(fastCount, steps) << what;
    // Replace-all leaves no selection, and its caret must end where the stepping pass ends.
    EXPECT_EQ(fastSelection.first, fastSelection.second) << what;
    EXPECT_EQ(fastSelection.second, selection().second) << what;
  }
}

// Many replacements in a text that carries formats must keep them.
TEST_F(SearchEngineTest, ReplaceAllOfManyKeepsTheTextsColours) {
  QString original;
  for (int i = 0; i < 200; ++i) original += QStringLiteral("ab x\r");
  setText(original);
  edit->SetSelection(3, 4);  // the first "x"
  // Yellow is applied to the first "x" only.
  edit->SetSelBackColor(QColor(Qt::yellow));
  searchField = QStringLiteral("ab");
  replaceField = QStringLiteral("c");
  fromStart(false, true, true);
  QString expected = original;
  expected.replace(QStringLiteral("ab"), QStringLiteral("c"));
  EXPECT_EQ(text(), expected);
  // After "ab" becomes "c", that "x" has moved from 3..4 to 2..3.
  edit->SetSelection(2, 3);
  EXPECT_EQ(edit->SelBackColor(), QColor(Qt::yellow));
  edit->Undo();
  EXPECT_EQ(text(), original);
}

}  // namespace
