// The submenu "Последние" through the window: recording, Back and Forward by menu and
// by key, remembered positions, missing files, and the stored history at close.
#include <QToolButton>

#include "FileListsWindow.h"
#include "filelists/HistoryStore.h"
#include "platform/IniFile.h"

namespace {

using namespace fileliststest;

class HistoryWindowTest : public FileListsWindowTest {};

// Probes mnu_FileLasted(0), (1), and so on until no menu item has that name, collecting the
// captions in menu order.
QStringList RecentCaptions(tvx::shell::MainWindow& w) {
  QStringList out;
  for (int i = 0;; ++i) {
    QAction* a = w.menuItem(QStringLiteral("mnu_FileLasted(%1)").arg(i));
    if (!a) break;
    out << a->text();
  }
  return out;
}

TEST_F(HistoryWindowTest, OpeningAfterGoingBackForgetsTheFilesThatFollowed) {
  const QString a = File("a.txt"), b = File("b.txt"), c = File("c.txt"), d = File("d.txt");
  w = start({"/edit", a});
  Open(b);
  Open(c);
  // Each opening adds an item and the list is oldest first, so a is at 0 and c, the current one,
  // is at 2.
  EXPECT_EQ(RecentCaptions(*w), (QStringList{a, b, c}));
  // The items stand above the separator and Back, oldest first.
  QStringList order;
  for (QAction* item : w->menu("mnu_history")->actions()) order << (item->isSeparator() ? "-" : item->text());
  EXPECT_EQ(order.mid(0, 5), (QStringList{a, b, c, "-", "Назад    [Alt + Стрелка вверх]"}));
  // Alt+Up steps back one item, from c to b, and the menu's Back item then steps again, to a.
  Press(Qt::Key_Up, Qt::AltModifier);
  EXPECT_EQ(Shown(), b);
  Trigger("mnu_FileLast");
  EXPECT_EQ(Shown(), a);
  // At item 0 there is nothing further back, so Back is disabled while Forward offers b.
  EXPECT_FALSE(Item("mnu_FileLast")->isEnabled());
  EXPECT_TRUE(Item("mnu_FileNext")->isEnabled());
  EXPECT_EQ(Item("mnu_FileNext")->toolTip(), "Вперед к :\r\n" + b);
  Open(d);
  // Opening d while at item 0 drops b and c, which came after a, and d becomes item 1.
  EXPECT_EQ(RecentCaptions(*w), (QStringList{a, d}));
  // The checked item marks the current one.
  EXPECT_TRUE(Item("mnu_FileLasted(1)")->isChecked());
  EXPECT_FALSE(Item("mnu_FileLasted(0)")->isChecked());
  EXPECT_FALSE(Item("mnu_FileNext")->isEnabled());
  EXPECT_EQ(Item("mnu_FileLast")->toolTip(), "Назад к :\r\n" + a);
  // The toolbar's Back button says the same.
  auto* button = w->findChild<QToolButton*>("tb_mnu_FileLast");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->toolTip(), "Назад к :\r\n" + a);
  EXPECT_TRUE(button->isEnabled());
  // Forward by key at the last item does nothing.
  Press(Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(Shown(), d);
  // Choosing an item reopens it without changing the list.
  Trigger("mnu_FileLasted(0)");
  EXPECT_EQ(Shown(), a);
  EXPECT_EQ(RecentCaptions(*w), (QStringList{a, d}));
  // No message box appeared during any of these steps.
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(HistoryWindowTest, EachDocumentComesBackWithItsSelectionAndScroll) {
  QByteArray lines;
  for (int i = 0; i < 300; ++i) lines += "line " + QByteArray::number(i) + "\n";
  const QString a = File("a.txt", lines), b = File("b.txt", lines);
  w = start({"/edit", a});
  w->TextCmd()->SetSelection(1500, 1510);
  w->TextCmd()->SetLinesScroll(150);
  const int firstLine = w->TextCmd()->FirstVisibleLine();
  ASSERT_GT(firstLine, 100);
  Open(b);
  // The newly opened b starts at its top, not at a's scroll.
  EXPECT_EQ(w->TextCmd()->FirstVisibleLine(), 0);
  Trigger("mnu_FileLast");
  ASSERT_EQ(Shown(), a);
  int start = 0, end = 0;
  w->TextCmd()->GetSelection(start, end);
  EXPECT_EQ(start, 1500);
  EXPECT_EQ(end, 1510);
  EXPECT_EQ(w->TextCmd()->FirstVisibleLine(), firstLine);
}

TEST_F(HistoryWindowTest, StepingOntoAMissingFileOffersTheNextOne) {
  const QString a = File("a.txt"), b = File("b.txt"), c = File("c.txt");
  struct Case {
    const char* name;
    MsgResult answer;
    QString shownAfter;
  };
  // No keeps the window on c, where Back began; Yes skips the missing b and opens the item before
  // it, a.
  const Case cases[] = {{"No stays", MsgResult::No, c}, {"Yes goes on", MsgResult::Yes, a}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Each case starts a new window and makes b again, since the case before deleted it.
    Close();
    File("b.txt");
    w = start({"/edit", a});
    Open(b);
    Open(c);
    ASSERT_TRUE(QFile::remove(b));
    // Called before Back so that the later Boxes() holds only what Back raised.
    Boxes();
    // The answer is set before Back, which asks about the missing file.
    dialogs_.answerMessage(k.answer);
    Trigger("mnu_FileLast");
    EXPECT_EQ(Shown(), k.shownAfter);
    const std::vector<ShownBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Файл '" + b + "' не найден для открытия!\r\n\r\nПерейти к следующему файлу '" + a + "'?");
    EXPECT_EQ(boxes[0].icon, MsgIcon::Question);
    // The missing file keeps its item, so the list stays a, b, c.
    EXPECT_EQ(RecentCaptions(*w), (QStringList{a, b, c}));
  }
}

TEST_F(HistoryWindowTest, AMissingFirstItemEndsTheWayBack) {
  const QString a = File("a.txt"), b = File("b.txt");
  w = start({"/edit", a});
  Open(b);
  ASSERT_TRUE(QFile::remove(a));
  Boxes();
  // Back from b reaches a at item 0, which is missing; with no item before it, the window stays on
  // b.
  Trigger("mnu_FileLast");
  EXPECT_EQ(Shown(), b);
  const std::vector<ShownBox> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Файл '" + a + "' не найден для открытия!\r\n\r\nДостигнуто начало списка!");
  EXPECT_EQ(boxes[0].icon, MsgIcon::Warning);
}

TEST_F(HistoryWindowTest, ANewDocumentLeadsBackToTheLastItem) {
  const QString a = File("a.txt");
  w = start({});
  // With nothing opened yet, the menu holds a single disabled placeholder item.
  EXPECT_EQ(Caption("mnu_FileLasted(0)"), "Список пуст");
  EXPECT_FALSE(Item("mnu_FileLasted(0)")->isEnabled());
  Open(a);
  // After one opening the list has only item 0, so there is no way back.
  EXPECT_FALSE(Item("mnu_FileLast")->isEnabled());
  Trigger("mnu_New");
  ASSERT_TRUE(w->context().doc().isNew);
  // A new document is not in the list, so Back leads to the last item, a.
  EXPECT_TRUE(Item("mnu_FileLast")->isEnabled());
  EXPECT_EQ(Item("mnu_FileLast")->toolTip(), "Назад к :\r\n" + a);
  // Back at item 0 opens item 0 again.
  Press(Qt::Key_Up, Qt::AltModifier);
  EXPECT_EQ(Shown(), a);
  EXPECT_FALSE(w->context().doc().isNew);
}

TEST_F(HistoryWindowTest, TheNoteTellsWhereTheWholeHistoryIs) {
  w = start({});
  Boxes();
  Trigger("mnu_historyMsg");
  const std::vector<ShownBox> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.startsWith("В этом меню отображены файлы, открывавшиеся в текущем сеансе работы."));
  EXPECT_EQ(boxes[0].icon, MsgIcon::Information);
}

TEST_F(HistoryWindowTest, TheHistoryIsStoredAtCloseAndPutsTheCaretBackNextTime) {
  const QString a = File("a.txt", "one two three four five\n"), b = File("b.txt");
  struct Case {
    const char* name;
    QByteArray setup;
    QStringList stored;           // paths of the section after the first window closed
    std::pair<int, int> reopened; // selection when a opens in the second window
  };
  // OpenLastPos=1 brings back the whole selection 4..7, 3 brings back only the caret at its start,
  // and 0 brings back nothing; MaxLineAudit=0 stores no lines, so nothing can come back.
  const Case cases[] = {
      {"position restored", "OpenLastPos=1", {a, b}, {4, 7}},
      {"caret only", "OpenLastPos=3", {a, b}, {4, 4}},
      {"not asked for", "OpenLastPos=0", {a, b}, {0, 0}},
      {"no history kept", "OpenLastPos=1\r\nMaxLineAudit=0", {}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case rewrites the settings file, so the history stored by the case before is gone.
    testsupport::writeAll(ini(), "[Setup]\r\n" + c.setup + "\r\n");
    w = start({"/edit", a});
    w->TextCmd()->SetSelection(4, 7);
    Open(b);
    Close();
    const QString stored = tvx::filelists::ReadAuditText(ini());
    EXPECT_EQ(tvx::filelists::AuditPaths(stored), c.stored);
    // a's line carries the selection 4..7 it had when b was opened and comes first; b's numbers
    // are not checked.
    if (!c.stored.isEmpty()) EXPECT_TRUE(stored.startsWith(a + "|4|7|0\r\n" + b + "|")) << stored.toStdString();
    w = start({"/edit", a});
    int s = -1, e = -1;
    w->TextCmd()->GetSelection(s, e);
    // The second window opens a from the command line and applies the stored position as the
    // setting asks.
    EXPECT_EQ(std::make_pair(s, e), c.reopened);
    Close();
  }
}

TEST_F(HistoryWindowTest, AHistoryEditedIntoGarbageIsJustLinesWithBadNumbers) {
  const QString a = File("a.txt", "0123456789\n");
  // Four lines: one with empty fields, one for a with letters for numbers, one with bytes that are
  // not UTF-8, and a last one for a whose start is too large to use.
  testsupport::writeAll(ini(), "[Setup]\r\nOpenLastPos=1\r\n[RecentFiles]\r\n|||\r\n" + a.toUtf8() +
                                   "|x|y|z\r\n\xff\xfe garbage\r\n" + a.toUtf8() + "|99999999999999|3\r\n");
  w = start({"/edit", a});
  int s = -1, e = -1;
  w->TextCmd()->GetSelection(s, e);
  // The last line of a has no usable start: it counts as 0, its end as given.
  EXPECT_EQ(std::make_pair(s, e), std::make_pair(0, 3));
  Close();
  // At close, a is stored with the position it was given, 0..3, as the section's last line.
  EXPECT_TRUE(tvx::filelists::ReadAuditText(ini()).trimmed().endsWith(a + "|0|3|0"));
}

TEST_F(HistoryWindowTest, ReopenStoresTheHistoryAndGoesBackToTheStoredPosition) {
  const QString a = File("a.txt", "0123456789\n");
  testsupport::writeAll(ini(), "[Setup]\r\nOpenLastPos=1\r\n");
  w = start({"/edit", a});
  w->TextCmd()->SetSelection(3, 5);
  // Reloading the settings writes the history and keeps the selection 3..5, which the section then
  // holds as a's line.
  Trigger("mnu_ReLoadIni");
  int s = -1, e = -1;
  w->TextCmd()->GetSelection(s, e);
  EXPECT_EQ(std::make_pair(s, e), std::make_pair(3, 5));
  EXPECT_EQ(tvx::filelists::ReadAuditText(ini()).trimmed(), a + "|3|5|0");
}

TEST_F(HistoryWindowTest, AMovedDocumentsItemFollowsItAndKeepsThePosition) {
  const QString a = File("a.txt"), b = File("b.txt", "0123456789\n"), moved = path("work/sub/moved.txt");
  w = start({"/edit", a});
  Open(b);
  w->TextCmd()->SetSelection(2, 4);
  // The rename asks a question, answered Yes here before it runs.
  dialogs_.answerMessage(MsgResult::Yes);
  ASSERT_TRUE(w->textFileCommands().RenameDocument(moved));
  EXPECT_EQ(Shown(), moved);
  // b's item now names the new path, still at index 1 and still current.
  EXPECT_EQ(RecentCaptions(*w), (QStringList{a, moved}));
  EXPECT_TRUE(Item("mnu_FileLasted(1)")->isChecked());
  int s = -1, e = -1;
  w->TextCmd()->GetSelection(s, e);
  // The selection 2..4 made before the rename is kept.
  EXPECT_EQ(std::make_pair(s, e), std::make_pair(2, 4));
  Trigger("mnu_FileLast");
  // After going back to a, Forward offers the moved path, not b.
  EXPECT_EQ(Item("mnu_FileNext")->toolTip(), "Вперед к :\r\n" + moved);
}

TEST_F(HistoryWindowTest, ShiftOnAnItemOpensItInAWindowOfItsOwn) {
  const QString a = File("a.txt"), b = File("b.txt");
  for (const bool edit : {true, false}) {
    SCOPED_TRACE(edit ? "edit" : "view");
    Close();
    // Cleared so that the count below sees only this case's program start.
    programs_.started.clear();
    w = start({edit ? "/edit" : "/list", a});
    Open(b);
    // Shift with item 0 starts a new program with the same mode switch and a's path, instead of
    // opening a here.
    history().SelectItem(0, Qt::ShiftModifier);
    ASSERT_EQ(programs_.started.size(), 1u);
    EXPECT_EQ(programs_.started[0].arguments, (QStringList{edit ? "/edit" : "/list", a}));
    EXPECT_EQ(Shown(), b);
    EXPECT_EQ(RecentCaptions(*w), (QStringList{a, b}));
    // The window stays on b, item 1.
    EXPECT_EQ(history().list().current, 1);
  }
}

}  // namespace
