#pragma once
// A window with files to open in its work folder, for the recent list and the file
// manager: opening as the Open command does, keys pressed in the editor, the boxes shown.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <memory>

#include "../document/EditorTestSupport.h"
#include "WindowFixture.h"
#include "document/HSRichEdit.h"
#include "filelists/FileListCommands.h"
#include "filelists/HistoryCommands.h"

namespace fileliststest {

using tvx::platform::MsgIcon;
using tvx::platform::MsgResult;
using tvx::platform::ShownBox;

class FileListsWindowTest : public testsupport::WindowTest {
 protected:
  void TearDown() override {
    Close();
    WindowTest::TearDown();
  }
  void Close() {
    if (!w) return;
    if (w->documentCommands().IsModified()) dialogs_.answerMessage(MsgResult::No);
    for (const char* menu : {"mnu_ListFilesS", "mnu_ListFiles"})
      if (QMenu* m = w->menu(menu)) m->hide();
    EXPECT_TRUE(w->close());
    w.reset();
  }
  QString File(const QString& name, const QByteArray& text = "text\n") {
    const QString p = path("work/" + name);
    testsupport::writeAll(p, text);
    return p;
  }
  void Open(const QString& file) { w->documentCommands().FileOpen(file, -1); }
  QString Shown() const { return w->context().doc().fullPath; }
  QAction* Item(const QString& name) const { return w->menuItem(name); }
  QString Caption(const QString& name) const {
    QAction* a = Item(name);
    return a ? a->text() : QStringLiteral("<none>");
  }
  void Trigger(const QString& name) {
    QAction* a = Item(name);
    ASSERT_NE(a, nullptr) << name.toStdString();
    a->trigger();
  }
  void Press(int key, Qt::KeyboardModifiers modifiers) {
    editortest::pressKey(*w->TextCmd(), key, modifiers);
    // The application keeps the modifiers of the last key event: the keys are let go,
    // or commands that look at the held keys would see them still down.
    QTest::keyRelease(w->TextCmd()->RichEdithWnd(), Qt::Key_Alt, Qt::NoModifier);
  }
  // The boxes shown since the last call.
  std::vector<ShownBox> Boxes() {
    std::vector<ShownBox> out(dialogs_.shown().begin() + long(seen_), dialogs_.shown().end());
    seen_ = dialogs_.shown().size();
    return out;
  }
  tvx::filelists::HistoryCommands& history() { return w->historyCommands(); }
  tvx::filelists::FileListCommands& files() { return w->fileListCommands(); }
  QStringList ListCaptions() {
    QStringList out;
    for (int i = 0;; ++i) {
      QAction* a = Item(QStringLiteral("mnu_ListFile(%1)").arg(i));
      if (!a) break;
      out << a->text();
    }
    return out;
  }

  std::unique_ptr<tvx::shell::MainWindow> w;
  size_t seen_ = 0;
};

}  // namespace fileliststest
