// The editor's undo bookkeeping through the window, in both of its views (a text file
// and a Rich Text Format file): the busy text and progress of a long Undo or Redo, the
// undo limit, what kind of change Undo and Redo would take back, and the length limit.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QToolBar>

#include "EditorTestSupport.h"
#include "../textops/TextOpsWindow.h"
#include "host/StatusStrip.h"
#include "shell/Toolbars.h"

namespace {

using tvx::document::HSRichEdit;

class EditorUndoWindowTest : public textopstest::TextOpsWindowTest, public ::testing::WithParamInterface<bool> {
 protected:
  // "0123456789" in a text file, or in a Rich Text Format file when the parameter says so.
  void OpenDigits() {
    if (!GetParam()) {
      Open("0123456789");
      ASSERT_FALSE(edit().RichView());
      return;
    }
    testsupport::writeAll(path("work/doc.rtf"), "{\\rtf1\\ansi 0123456789}");
    w = start({"/edit", path("work/doc.rtf")});
    ASSERT_TRUE(edit().RichView());
    ASSERT_EQ(Text(), QStringLiteral("0123456789"));
    ASSERT_FALSE(edit().CanUndo());
  }
  // One change of the program's, an undo step of its own.
  void Insert(int at, const QString& text) {
    Select(at, at);
    edit().SetSelText(text);
  }
  bool Enabled(const char* item) { return w->menuItem(QString::fromLatin1(item))->isEnabled(); }
  // The status strip's progress item is shown (its bar is placed at the next layout).
  bool ProgressShown() {
    auto* item = w->findChild<QAction*>(QStringLiteral("tba_StatusProgress"));
    return item && item->isVisible();
  }
};

TEST_P(EditorUndoWindowTest, AGroupTakenBackOrRedoneShowsItsBusyTextAndProgress) {
  OpenDigits();
  edit().BeginUndoGroup();
  for (int i = 0; i < 6; ++i) Insert(2 * i, QStringLiteral("-"));
  edit().EndUndoGroup();
  const QString changed = Text();
  struct Seen {
    QStringList captions;
    int withProgress = 0;
  } seen;
  QObject::connect(&edit(), &HSRichEdit::Change, w.get(), [&] {
    seen.captions << w->statusStrip().statusCaption();
    if (ProgressShown()) ++seen.withProgress;
  });
  struct Case {
    const char* item;
    const char* busy;
    QString after;
  } cases[] = {{"mnu_Undo", "Отмена изменений в тексте ...", QStringLiteral("0123456789")},
               {"mnu_Redo", "Возврат изменений в тексте ...", changed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    seen = {};
    Trigger(c.item);
    EXPECT_EQ(Text(), c.after);
    ASSERT_FALSE(seen.captions.isEmpty());
    for (const QString& caption : seen.captions) EXPECT_EQ(caption, QString::fromUtf8(c.busy));
    EXPECT_GT(seen.withProgress, 0) << "the steps show their progress";
    // Done: the busy text and the progress go.
    EXPECT_NE(w->statusStrip().statusCaption(), QString::fromUtf8(c.busy));
    EXPECT_FALSE(ProgressShown());
  }
}

TEST_P(EditorUndoWindowTest, OnlyAsManyStepsAsTheUndoLimitComeBack) {
  OpenDigits();
  edit().SetUNDOLIMIT(3);
  for (int i = 0; i < 5; ++i) Insert(0, QString::number(i));
  EXPECT_EQ(Text(), QStringLiteral("432100123456789"));
  for (int i = 0; i < 5; ++i)
    if (Enabled("mnu_Undo")) Trigger("mnu_Undo");
  EXPECT_EQ(Text(), QStringLiteral("100123456789")) << "three steps back, no more";
  EXPECT_FALSE(edit().CanUndo());
  EXPECT_FALSE(Enabled("mnu_Undo"));
  // They come forward again.
  while (Enabled("mnu_Redo")) Trigger("mnu_Redo");
  EXPECT_EQ(Text(), QStringLiteral("432100123456789"));

  // No undo at all with a limit of 0.
  edit().SetUNDOLIMIT(0);
  Insert(0, QStringLiteral("x"));
  EXPECT_FALSE(edit().CanUndo());
  EXPECT_FALSE(Enabled("mnu_Undo"));
}

TEST_P(EditorUndoWindowTest, UndoAndRedoNameTheKindOfChange) {
  OpenDigits();
  EXPECT_EQ(edit().UndoType(), 0);
  Select(10, 10);
  editortest::typeText(edit(), QStringLiteral("ab"));
  EXPECT_EQ(edit().UndoType(), 1) << "typing";
  editortest::pressKey(edit(), Qt::Key_Backspace, Qt::NoModifier);
  EXPECT_EQ(edit().UndoType(), 2) << "delete";
  Select(0, 3);
  Trigger("mnu_Cut");
  EXPECT_EQ(edit().UndoType(), 4) << "cut";
  Select(0, 0);
  Trigger("mnu_Paste");
  EXPECT_EQ(Text(), QStringLiteral("0123456789a"));
  EXPECT_EQ(edit().UndoType(), 5) << "paste";
  EXPECT_EQ(edit().RedoType(), 0);
  Trigger("mnu_Undo");
  EXPECT_EQ(edit().RedoType(), 5);
  EXPECT_EQ(edit().UndoType(), 4);
  Trigger("mnu_Undo");
  EXPECT_EQ(edit().RedoType(), 4);
  EXPECT_EQ(edit().UndoType(), 2);
  // A change of the program's own has no name.
  Insert(0, QStringLiteral("z"));
  EXPECT_EQ(edit().UndoType(), 0);
  EXPECT_EQ(edit().RedoType(), 0);
}

TEST_P(EditorUndoWindowTest, TheLengthLimitStopsTypingAndPastingAtTheLimit) {
  OpenDigits();
  EXPECT_EQ(edit().MaxLength(), -1) << "the window takes any length";
  edit().SetMaxLength(12);
  EXPECT_EQ(edit().MaxLength(), 12);
  Select(10, 10);
  editortest::typeText(edit(), QStringLiteral("abc"));
  EXPECT_EQ(Text(), QStringLiteral("0123456789ab"));
  QGuiApplication::clipboard()->setText(QStringLiteral("XYZ"));
  Select(0, 0);
  Trigger("mnu_Paste");
  EXPECT_EQ(Text(), QStringLiteral("0123456789ab")) << "full";
  // What replaces a selection has its room: as much of the paste as fits.
  Select(0, 2);
  Trigger("mnu_Paste");
  EXPECT_EQ(Text(), QStringLiteral("XY23456789ab"));
  // Back to no limit.
  edit().SetMaxLength(-1);
  Select(0, 0);
  Trigger("mnu_Paste");
  EXPECT_EQ(Text(), QStringLiteral("XYZXY23456789ab"));
}

INSTANTIATE_TEST_SUITE_P(Views, EditorUndoWindowTest, ::testing::Values(false, true), editortest::ViewName);

}  // namespace
