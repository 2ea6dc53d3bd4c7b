// Copy, cut and paste through the window (the editor, or the search field in use), the
// large paste, and auto-paste collecting what other programs copy.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMimeData>

#include "../document/EditorTestSupport.h"
#include "TextOpsWindow.h"
#include "messages/Catalogs.h"
#include "search/SearchBar.h"
#include "search/SearchCommands.h"
#include "textops/ClipboardCommands.h"

using namespace textopstest;
using tvx::textops::ClipboardCommands;

namespace {

class ClipboardCommandsTest : public TextOpsWindowTest {
 protected:
  ClipboardCommands& clip() { return w->clipboardCommands(); }
  static void SetClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }
  static QString Clipboard() { return QGuiApplication::clipboard()->text(); }
};

TEST_F(ClipboardCommandsTest, TheEditorCopiesCutsAndPastesAsOneStep) {
  Open("first line\nsecond");
  Select(0, 5);
  Trigger("mnu_copy");
  EXPECT_EQ(Clipboard(), "first");
  EXPECT_EQ(Text(), "first line\rsecond");
  Trigger("mnu_Cut");
  EXPECT_EQ(Text(), " line\rsecond");
  edit().Undo();
  EXPECT_EQ(Text(), "first line\rsecond");

  // A text that ends with a line break leaves the caret after it.
  SetClipboard("new\r\npara\r\n");
  Select(11, 11);
  const QString before = Text();
  Trigger("mnu_Paste");
  EXPECT_EQ(Text(), "first line\rnew\rpara\rsecond");
  EXPECT_EQ(Selection(), (std::pair{20, 20}));
  EXPECT_TRUE(w->documentCommands().IsModified());
  edit().Undo();
  EXPECT_EQ(Text(), before);

  SetClipboard("big");
  Select(0, 0);
  Trigger("mnu_PasteAuto(1)");
  EXPECT_TRUE(Text().startsWith("bigfirst"));
  SetClipboard("key");
  Select(0, 0);
  editortest::pressKey(edit(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(Text().startsWith("keybigfirst"));
}

// A literal with NUL characters in it, whole.
template <size_t N>
QString Units(const char16_t (&text)[N]) {
  return QString::fromUtf16(text, N - 1);
}

// What other programs put on the clipboard is not always text a user typed: binary bytes
// read as text, characters the editor keeps out, or no text at all.
TEST_F(ClipboardCommandsTest, OddClipboardContentsPasteWithoutHarm) {
  struct Case {
    QString clipboard;
    QString expected;  // the document after pasting at position 1 of "ab"
  };
  const Case cases[] = {
      // NUL and other control characters stay characters of the text.
      {Units(u"x\0y\x01\x7f"), Units(u"ax\0y\x01\x7f" u"b")},
      // A line separator and an object marker would take positions that are no characters.
      {Units(u"1\u20282\ufffc3"), Units(u"a1\r23b")},
      {QString(), QStringLiteral("ab")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clipboard.toStdString());
    Open("ab");
    SetClipboard(c.clipboard);
    Select(1, 1);
    Trigger("mnu_Paste");
    EXPECT_EQ(Text(), c.expected);
    // The search mirror follows: the last character is found where the editor has it.
    EXPECT_EQ(edit().FindText(QStringLiteral("b"), 1, 0, -1), c.expected.size() - 1);
  }
  // An image alone is no text: nothing changes.
  Open("ab");
  auto* image = new QMimeData;
  image->setData(QStringLiteral("image/png"), QByteArray("\x89PNG\r\n", 6));
  QGuiApplication::clipboard()->setMimeData(image);
  Select(1, 1);
  Trigger("mnu_Paste");
  EXPECT_EQ(Text(), "ab");
  EXPECT_FALSE(w->documentCommands().IsModified());
}

TEST_F(ClipboardCommandsTest, WithTheSearchBarInUseTheFieldTakesTheCommands) {
  Open("text");
  w->menuItem("mnu_ReplFind")->trigger();
  tvx::search::SearchBar* bar = w->searchCommands().searchBar();
  bar->setSearchText("find me");
  bar->setReplaceText("replace");
  // The search field is in use although the bar shows both fields.
  QLineEdit* find = bar->field(0)->lineEdit();
  QFocusEvent focusIn(QEvent::FocusIn);
  QApplication::sendEvent(find, &focusIn);
  find->selectAll();
  ASSERT_EQ(find->selectedText(), "find me");
  ASSERT_EQ(w->iFocusCur(), 1);
  ASSERT_TRUE(bar->isVisible());
  // The menu items follow the editor's state; the command itself goes where the user works.
  clip().ClipboardCommand(ClipboardCommands::Op::Copy);
  EXPECT_EQ(Clipboard(), "find me");
  SetClipboard("pasted");
  find->selectAll();
  clip().ClipboardCommand(ClipboardCommands::Op::Paste);
  EXPECT_EQ(bar->searchText(), "pasted");
  EXPECT_EQ(bar->replaceText(), "replace");
  EXPECT_EQ(Text(), "text");
  EXPECT_FALSE(w->documentCommands().IsModified());
}

TEST_F(ClipboardCommandsTest, AutoPasteCollectsOnlyOtherProgramsTextInTheBackground) {
  Open("log:");
  Select(0, 3);
  Trigger("mnu_PasteAuto(0)");
  ASSERT_TRUE(clip().AutoPaste());
  EXPECT_TRUE(w->menuItem("mnu_PasteAuto(0)")->isChecked());
  ASSERT_FALSE(dialogs_.shown().empty());
  EXPECT_EQ(dialogs_.shown().back().text, tvx::messages::CatalogEntry(14, 14));

  // The user copies in this window, in front: nothing is collected from that.
  QApplication::setActiveWindow(w.get());
  ASSERT_TRUE(w->isActiveWindow());
  Trigger("mnu_copy");
  ASSERT_EQ(Clipboard(), "log");
  clip().AutoPasteTick();
  // Then another program's window comes in front.
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  QCoreApplication::processEvents();
  ASSERT_FALSE(w->isActiveWindow());
  Select(4, 4);
  clip().AutoPasteTick();
  EXPECT_EQ(Text(), "log:");

  const struct {
    const char* what;
    QString offered;
    bool secret;
    bool editMode;
    QString expected;
  } cases[] = {
      {"another program's text is pasted at the caret", " one", false, true, "log: one"},
      {"and the next one after it", " two", false, true, "log: one two"},
      {"a password manager's secret is not", " hunter2", true, true, "log: one two"},
      {"nothing in view mode", " three", false, false, "log: one two"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (w->document().editMode != c.editMode) Trigger("mnu_Edit");
    ASSERT_EQ(w->document().editMode, c.editMode);
    auto* offer = new QMimeData;
    offer->setText(c.offered);
    if (c.secret) offer->setData("x-kde-passwordManagerHint", "secret");
    QGuiApplication::clipboard()->setMimeData(offer);
    clip().ClipboardChanged(false);
    clip().AutoPasteTick();
    EXPECT_EQ(Text(), c.expected);
    clip().AutoPasteTick();  // once only
    EXPECT_EQ(Text(), c.expected);
  }
  if (!w->document().editMode) Trigger("mnu_Edit");
  Trigger("mnu_PasteAuto(0)");
  EXPECT_FALSE(clip().AutoPaste());
  clip().ClipboardChanged(false);
  clip().AutoPasteTick();
  EXPECT_EQ(Text(), "log: one two");
}

}  // namespace
