#pragma once
// A window editing a small file, for the text-operation commands: the text as the editor
// holds it (one CR per paragraph end), the selection, and a close that drops the changes.
#include <QAction>
#include <memory>
#include <utility>

#include "WindowFixture.h"
#include "document/HSRichEdit.h"
#include "document/TextMirror.h"

namespace textopstest {

using tvx::platform::MsgResult;

class TextOpsWindowTest : public testsupport::WindowTest {
 protected:
  // text is written with LF line ends and opened for editing.
  void Open(const QString& text) {
    Close();
    testsupport::writeAll(path("work/doc.txt"), text.toUtf8());
    w = start({"/edit", path("work/doc.txt")});
    ASSERT_TRUE(w->document().editMode);
    ASSERT_EQ(Text(), QString(text).replace(u'\n', u'\r'));
    ASSERT_FALSE(edit().CanUndo());
  }
  void TearDown() override {
    Close();
    WindowTest::TearDown();
  }
  void Close() {
    if (!w) return;
    if (w->documentCommands().IsModified()) dialogs_.answerMessage(MsgResult::No);
    EXPECT_TRUE(w->close());
    w.reset();
  }

  tvx::document::HSRichEdit& edit() { return *w->TextCmd(); }
  QString Text() { return edit().Mirror().toString(); }
  std::pair<int, int> Selection() {
    int start = 0, end = 0;
    edit().GetSelection(start, end);
    return {start, end};
  }
  void Select(int start, int end) { edit().SetSelection(start, end); }
  void Trigger(const QString& item) {
    QAction* action = w->menuItem(item);
    ASSERT_NE(action, nullptr) << item.toStdString();
    action->trigger();
  }
  // After one command: one Undo gives before back, and there is nothing more to undo.
  void ExpectOneUndoStep(const QString& before) {
    edit().Undo();
    EXPECT_EQ(Text(), before);
    EXPECT_FALSE(edit().CanUndo());
  }

  std::unique_ptr<tvx::shell::MainWindow> w;
};

}  // namespace textopstest
