// "Преобразовать текст" through the window: each conversion of the selection as one Undo
// step with the result selected, the question when nothing is selected, and Ctrl+I.
#include <gtest/gtest.h>

#include "TextOpsWindow.h"
#include "document/EditorTestSupport.h"
#include "messages/Catalogs.h"
#include "textops/ConvertCommands.h"

using namespace textopstest;

namespace {

class ConvertCommandsTest : public TextOpsWindowTest {
 protected:
  void Item(int index) { Trigger(QStringLiteral("mnu_OtherS(%1)").arg(index)); }
};

TEST_F(ConvertCommandsTest, EachConversionOfTheSelection) {
  const struct {
    int item;
    QString text;
    int selStart, selEnd;
    QString expected;
  } cases[] = {
      {0, "ПРИВЕТ, Мир! ЁЖ", 0, 15, "привет, мир! ёж"},
      {1, "северо-западный ветер\nвторая 😀 строка", 0, 38, "СЕВЕРО-ЗАПАДНЫЙ ВЕТЕР\rВТОРАЯ 😀 СТРОКА"},
      {2, "северо-западный ветер\nвторая строка", 0, 35, "Северо-западный Ветер\rВторая Строка"},
      {3, "Hello World 123", 0, 11, "hELLO wORLD 123"},
      // No layout types these letters: they go to upper case, whichever case they had.
      {3, "Éclair äÄ Їжак Ёж", 0, 17, "ÉCLAIR ÄÄ ЇЖАК ёЖ"},
      {4, "ghbdtn? vbh\nGhbdtn", 0, 18, "привет> мир\rПривет"},
      // A shifted key gives the other layout's unshifted character of that key, upper-cased,
      // or the shifted form of the punctuation of that key.
      {4, "Ghbdtn! Rfr ltkf?", 0, 17, "Привет1 Как дела>"},
      {4, "|@~:\"<", 0, 6, "\\2ЁЖЭБ"},
      {4, "ёлка №5 ЖБЮЁ", 0, 12, "`krf 35 :<>~"},
      {4, "привет мир", 7, 10, "привет vbh"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected.toStdString());
    Open(c.text);
    const QString before = Text();
    const size_t boxes = dialogs_.shown().size();
    Select(c.selStart, c.selEnd);
    Item(c.item);
    EXPECT_EQ(Text(), c.expected);
    EXPECT_EQ(Selection(), (std::pair{c.selStart, c.selEnd}));
    EXPECT_TRUE(w->documentCommands().IsModified());
    ExpectOneUndoStep(before);
    EXPECT_EQ(dialogs_.shown().size(), boxes) << "a selection needs no question";
  }
}

// A desktop that has only the US layout: the window builds its layout list from the
// user's locale (no display tells it otherwise here), and nothing is typed in another layout.
TEST_F(ConvertCommandsTest, WithOnlyTheUsLayoutNothingIsInverted) {
  const QByteArray oldLcAll = qgetenv("LC_ALL");
  const bool hadLcAll = qEnvironmentVariableIsSet("LC_ALL");
  qputenv("LC_ALL", "en_US.UTF-8");
  Open(QStringLiteral("Hello, World! ghbdtn ~1@ "));
  if (hadLcAll) qputenv("LC_ALL", oldLcAll);
  else qunsetenv("LC_ALL");
  EXPECT_EQ(w->convertCommands().layouts().list, std::vector<tvx::textops::LayoutId>{tvx::textops::kLatinLayout});
  const QString before = Text();
  Select(0, int(before.size()));
  Item(4);
  EXPECT_EQ(Text(), before);
  EXPECT_FALSE(edit().CanUndo());
  // Letters beyond ASCII are typed in no layout now: Cyrillic ones go to upper case too.
  edit().ReplaceRange(int(before.size()), int(before.size()), QStringLiteral("Ёж"));
  Select(0, int(before.size()) + 2);
  Item(3);
  EXPECT_EQ(Text(), QStringLiteral("hELLO, wORLD! GHBDTN ~1@ ЁЖ"));
}

TEST_F(ConvertCommandsTest, WithoutASelectionTheWholeTextOnlyOnYes) {
  Open(QStringLiteral("abc\ndef"));
  Select(2, 2);
  dialogs_.answerMessage(MsgResult::No);
  Item(1);
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown().back().text,
            QStringLiteral("Не выделен текст для выполнения операции!\r\n\r\nВыполнить операцию для всего текста?"));
  EXPECT_EQ(dialogs_.shown().back().buttons, tvx::platform::MsgButtons::YesNo);
  EXPECT_EQ(Text(), QStringLiteral("abc\rdef"));
  EXPECT_FALSE(edit().CanUndo());

  dialogs_.answerMessage(MsgResult::Yes);
  Item(1);
  EXPECT_EQ(Text(), QStringLiteral("ABC\rDEF"));
  EXPECT_EQ(Selection(), (std::pair{0, 7}));
  ExpectOneUndoStep(QStringLiteral("abc\rdef"));
  EXPECT_EQ(dialogs_.unanswered(), 0);
}

TEST_F(ConvertCommandsTest, CtrlIInTheEditorInvertsTheLayout) {
  Open(QStringLiteral("ghbdtn"));
  Select(0, 6);
  edit().SetFocus();
  editortest::pressKey(edit(), Qt::Key_I, Qt::ControlModifier);
  EXPECT_EQ(Text(), QStringLiteral("привет"));
  ExpectOneUndoStep(QStringLiteral("ghbdtn"));
}

TEST_F(ConvertCommandsTest, ASearchWorksInTheDocumentLanguageAndGivesTheUsersBack) {
  Open(QStringLiteral("abc"));
  const tvx::textops::KeyboardLayoutState& layouts = w->convertCommands().layouts();
  EXPECT_EQ(layouts.active, tvx::textops::kLatinLayout);
  std::vector<tvx::textops::LayoutId> seen;
  QObject::connect(&edit(), &tvx::document::HSRichEdit::SelectionChange, [&] { seen.push_back(layouts.active); });
  w->searchCommands().searchBar()->setSearchText(QStringLiteral("b"));
  w->menuItem("mnu_Finding(2)")->trigger();
  EXPECT_EQ(Selection(), (std::pair{1, 2}));
  EXPECT_NE(std::find(seen.begin(), seen.end(), tvx::textops::kRussianLayout), seen.end());
  EXPECT_EQ(layouts.active, tvx::textops::kLatinLayout);
}

}  // namespace
