// Copy, cut and paste through the window (the editor, or the search field in use), the
// large paste, and auto-paste collecting what other programs copy.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QAbstractScrollArea>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "../document/EditorTestSupport.h"
#include "TextOpsWindow.h"
#include "document/RtfReader.h"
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
  // What the user copies or cuts here while another window is in front is not collected.
  for (const char* item : {"mnu_copy", "mnu_Cut"}) {
    SCOPED_TRACE(item);
    Select(0, 3);
    Trigger(item);
    ASSERT_EQ(Clipboard(), "log");
    edit().Undo();
    ASSERT_EQ(Text(), "log:");
    Select(4, 4);
    clip().AutoPasteTick();
    EXPECT_EQ(Text(), "log:");
  }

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
    clip().AutoPasteTick();
    EXPECT_EQ(Text(), c.expected);
    clip().AutoPasteTick();  // once only
    EXPECT_EQ(Text(), c.expected);
  }
  if (!w->document().editMode) Trigger("mnu_Edit");
  Trigger("mnu_PasteAuto(0)");
  EXPECT_FALSE(clip().AutoPaste());
  SetClipboard(" four");
  clip().AutoPasteTick();
  EXPECT_EQ(Text(), "log: one two");
}

// The formats of a document's characters: b bold, i italic, X both, "." neither; "|" stands
// for a paragraph end.
QString Styles(const QTextDocument& doc) {
  QString out;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    if (block != doc.begin()) out += u'|';
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      const bool bold = f.fontWeight() == QFont::Bold;
      out += QString(it.fragment().length(), bold ? (f.fontItalic() ? u'X' : u'b') : (f.fontItalic() ? u'i' : u'.'));
    }
  }
  return out;
}

class RichClipboardTest : public ClipboardCommandsTest {
 protected:
  void OpenRtf(const QByteArray& rtf) {
    Close();
    testsupport::writeAll(path("work/doc.rtf"), rtf);
    w = start({"/edit", path("work/doc.rtf")});
    ASSERT_TRUE(edit().RichView());
  }
  QString SavedRtfStyles(QString* text) {
    QTextDocument saved;
    QTextCursor cursor(&saved);
    EXPECT_TRUE(tvx::document::ReadRtf(testsupport::readAll(path("work/doc.rtf")), cursor, 1251).ok);
    *text = saved.toPlainText();
    return Styles(saved);
  }
  static constexpr char kOneBoldTwo[] =
      "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 one \\b bold\\b0  two\\par}";
};

TEST_F(RichClipboardTest, ABoldPhraseCutAndPastedIsStillBoldOnceSaved) {
  OpenRtf(kOneBoldTwo);
  ASSERT_EQ(Text(), "one bold two");
  Select(4, 8);
  Trigger("mnu_Cut");
  EXPECT_EQ(Text(), "one  two");
  const QMimeData* offer = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->text(), "bold");
  // Other programs read the formats as RTF or HTML.
  QTextDocument fromRtf, fromHtml;
  QTextCursor rtfCursor(&fromRtf);
  EXPECT_TRUE(tvx::document::ReadRtf(offer->data("text/rtf"), rtfCursor, 1251).ok);
  fromHtml.setHtml(offer->html());
  for (const QTextDocument* doc : {&fromRtf, &fromHtml}) {
    EXPECT_EQ(doc->toPlainText(), "bold");
    EXPECT_EQ(Styles(*doc), "bbbb");
  }

  Select(8, 8);
  Trigger("mnu_Paste");
  EXPECT_EQ(Text(), "one  twobold");
  EXPECT_EQ(Styles(*edit().Document()), "........bbbb");
  Trigger("mnu_Save");
  EXPECT_EQ(dialogs_.unanswered(), 0);
  QString saved;
  EXPECT_EQ(SavedRtfStyles(&saved), "........bbbb");
  EXPECT_EQ(saved, "one  twobold");
  // One Undo takes the paste back, formats and all.
  edit().Undo();
  EXPECT_EQ(Text(), "one  two");
}

TEST_F(RichClipboardTest, AnotherProgramsHtmlKeepsItsFormatsInRtfAndNotInPlainText) {
  auto* offer = new QMimeData;
  offer->setHtml("<p><b>strong</b> and <i>em</i><br>next</p>");
  offer->setText("strong and em\nnext");
  QGuiApplication::clipboard()->setMimeData(offer);

  OpenRtf(kOneBoldTwo);
  Select(0, 0);
  Trigger("mnu_Paste");
  EXPECT_EQ(Text(), "strong and em\rnextone bold two");
  EXPECT_EQ(Styles(*edit().Document()), "bbbbbb.....ii|........bbbb....");
  EXPECT_EQ(edit().Mirror().size(), edit().Document()->characterCount() - 1) << "no line separator came in";

  // A plain-text document takes the text alone, and saves it as text.
  Open("plain");
  Select(5, 5);
  Trigger("mnu_Paste");
  EXPECT_EQ(Text(), "plainstrong and em\rnext");
  EXPECT_EQ(Styles(*edit().Document()), "..................|....");
  Trigger("mnu_Save");
  EXPECT_EQ(testsupport::readAll(path("work/doc.txt")), "plainstrong and em\nnext");
}

TEST_F(RichClipboardTest, RichTextCopiedIntoAPlainDocumentIsPlainText) {
  OpenRtf(kOneBoldTwo);
  Select(0, 8);
  Trigger("mnu_copy");
  Open("x");
  Select(1, 1);
  Trigger("mnu_Paste");
  EXPECT_EQ(Text(), "xone bold");
  EXPECT_EQ(Styles(*edit().Document()), ".........");
}

TEST_F(RichClipboardTest, TextDroppedInTheRichViewKeepsItsFormats) {
  OpenRtf(kOneBoldTwo);
  // What a drag from the view carries is what it puts on the clipboard.
  Select(4, 8);
  Trigger("mnu_copy");
  const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
  QMimeData dragged;
  for (const QString& format : copied->formats()) dragged.setData(format, copied->data(format));
  auto* view = qobject_cast<QAbstractScrollArea*>(edit().RichEdithWnd());
  ASSERT_NE(view, nullptr);
  // Below the only line: the drop goes to the end of the text.
  const QPointF below(view->viewport()->width() - 4, view->viewport()->height() - 4);
  QDragEnterEvent enter(below.toPoint(), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &enter);
  QDropEvent drop(below, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &drop);
  EXPECT_EQ(Text(), "one bold twobold");
  EXPECT_EQ(Styles(*edit().Document()), "....bbbb....bbbb");
}

}  // namespace
