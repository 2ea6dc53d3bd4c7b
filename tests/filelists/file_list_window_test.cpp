// The file manager through the window: switching it on, views, filters and orders, the
// list menu, stepping by menu and by key, missing files, the slide show, and what new
// documents and the file dialogs take from the filters.
#include <QElapsedTimer>
#include <chrono>
#include <QTest>
#include <functional>
#include <QToolButton>

#include "FileListsWindow.h"
#include "PipeGuard.h"
#include "platform/IniFile.h"
#include "platform/KeyState.h"
#include "platform/MountTable.h"
#include "settings/RawSections.h"

namespace {

using namespace fileliststest;

class FileListWindowTest : public FileListsWindowTest {
 protected:
  // Reads a key of the [Setup] section from the ini file the window writes its settings to.
  QString Setup(const QString& key) { return tvx::platform::iniReadString(ini(), "Setup", key); }
  // The filter whose caption begins with name.
  int FilterIndex(const QString& name) {
    // Walks the filter menu items from 0 until one is missing. The loop only ends by returning,
    // either the first index whose text starts with name or -1.
    for (int i = 0;; ++i) {
      QAction* a = Item(QStringLiteral("mnu_FilesFilter(%1)").arg(i));
      if (!a) return -1;
      if (a->text().startsWith(name)) return i;
    }
  }
  void ChooseFilter(const QString& name) {
    // The assertion stops the test before a missing name could trigger a nonexistent item.
    const int i = FilterIndex(name);
    ASSERT_GE(i, 0) << name.toStdString();
    Trigger(QStringLiteral("mnu_FilesFilter(%1)").arg(i));
  }
  // F12 as the editor gets it: the list is rebuilt and shown.
  void ShowList() {
    Press(Qt::Key_F12, Qt::NoModifier);
    // The pop-up is hidden again so that it does not stay open over later steps. The rebuilt list
    // remains for ListCaptions().
    if (QMenu* m = w->menu("mnu_ListFilesS")) m->hide();
  }
};

TEST_F(FileListWindowTest, SwitchingOnShowsTheMenusAndTheSteppingButtons) {
  const QString page = File("p.htm", "<p>x</p>");
  // Started with a page under /list, the file manager is off: its menus are hidden and the first
  // stepping button is disabled. Each toggle stores its state in IsQuickFiles, "-1" for on and "0"
  // for off.
  w = start({"/list", page});
  EXPECT_FALSE(Item("mnu_ListFiles")->isVisible());
  EXPECT_FALSE(Item("mnu_OpenBtn(0)")->isEnabled());
  Trigger("mnu_IsQuickFiles");
  EXPECT_TRUE(Item("mnu_IsQuickFiles")->isChecked());
  EXPECT_TRUE(Item("mnu_ListFiles")->isVisible());
  EXPECT_TRUE(Item("mnu_FileList")->isVisible());
  EXPECT_EQ(Setup("IsQuickFiles"), "-1");
  // The page's toolbar has the four stepping buttons while the file manager is on.
  auto* first = w->findChild<QToolButton*>("tb_mnu_OpenBtn(0)");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(w->findChild<QAction*>("tba_mnu_OpenBtn(3)")->isVisible());
  EXPECT_TRUE(first->isEnabled());
  Trigger("mnu_IsQuickFiles");
  EXPECT_FALSE(Item("mnu_ListFiles")->isVisible());
  EXPECT_FALSE(w->findChild<QAction*>("tba_mnu_OpenBtn(3)")->isVisible());
  EXPECT_EQ(Setup("IsQuickFiles"), "0");
}

TEST_F(FileListWindowTest, SeventyFilesGiveSixtyFourItemsAndStepsReachTheRest) {
  // Seventy text files, named f00 to f69, exceed the 64 items by 6, and the one rtf file must not
  // be counted by the text filter.
  for (int i = 0; i < 70; ++i) File(QStringLiteral("f%1.txt").arg(i, 2, 10, QLatin1Char('0')));
  File("other.rtf");
  testsupport::writeAll(ini(), "[Setup]\r\nIsQuickFiles=-1\r\n");
  w = start({"/edit", path("work/f00.txt")});
  // The file named on the command line chose the first filter that lists it.
  EXPECT_EQ(w->menu("mnu_ListFiles")->title(), "Текстовые файлы (*.txt)");
  EXPECT_EQ(w->menu("mnu_FileList")->title(), "Папка");
  ShowList();
  const QStringList items = ListCaptions();
  ASSERT_EQ(items.size(), 65);
  EXPECT_EQ(items[0], "f00.txt");
  EXPECT_EQ(items[63], "f63.txt");
  // The last item counts the six files that have no item of their own.
  EXPECT_EQ(items[64], "Остальные файлы (6) ...");
  EXPECT_TRUE(Item("mnu_ListFile(0)")->isChecked());
  // This Boxes() call clears the boxes shown so far, so the next call reports only the warning
  // raised by the "others" item.
  Boxes();
  Trigger("mnu_ListFile(64)");
  std::vector<ShownBox> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.startsWith("Кол-во файлов в списке (70) превышает максимально возможное (64)"));

  // Alt+End steps to the last file, which has no item of its own, so the "others" item is checked.
  // The prev tip names f68 as 69 of 70.
  Press(Qt::Key_End, Qt::AltModifier);
  EXPECT_EQ(Shown(), path("work/f69.txt"));
  EXPECT_TRUE(Item("mnu_ListFile(64)")->isChecked());
  EXPECT_EQ(Item("mnu_OpenBtn(1)")->toolTip(), "Открыть 69 из 70 :\r\nf68.txt");
  Press(Qt::Key_PageUp, Qt::AltModifier);
  EXPECT_EQ(Shown(), path("work/f68.txt"));
  Press(Qt::Key_PageDown, Qt::AltModifier);
  // The first Alt+PageDown returns to f69, and the second finds no next file. That gives the
  // end-of-list box with an Information icon and leaves the document unchanged.
  Press(Qt::Key_PageDown, Qt::AltModifier);
  EXPECT_EQ(Shown(), path("work/f69.txt"));
  boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Достигнут конец списка!");
  EXPECT_EQ(boxes[0].icon, MsgIcon::Information);
  Press(Qt::Key_Home, Qt::AltModifier);
  EXPECT_EQ(Shown(), path("work/f00.txt"));
  // Alt+PageUp at the first file gives the start-of-list box in the same way.
  Press(Qt::Key_PageUp, Qt::AltModifier);
  boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Достигнуто начало списка!");
  // Every step was recorded in the recent list.
  EXPECT_EQ(history().list().items.back().path, path("work/f00.txt"));
}

TEST_F(FileListWindowTest, AFileDeletedMeanwhileIsSteppedOverOnlyWhenTheUserSaysSo) {
  const QString a = File("a.txt"), b = File("b.txt"), c = File("c.txt");
  struct Case {
    const char* name;
    MsgResult answer;
    QString shownAfter;
  };
  const Case cases[] = {{"No", MsgResult::No, a}, {"Yes", MsgResult::Yes, c}};
  // Each case starts afresh: b.txt, removed by the case before, is written again along with the
  // ini file, and the list is built while b still exists. Stepping on from a then hits the missing
  // b. The box names both b and the next file c, and the answer decides whether the step goes on
  // to c or stays on a.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Close();
    File("b.txt");
    testsupport::writeAll(ini(), "[Setup]\r\nIsQuickFiles=-1\r\n");
    w = start({"/edit", a});
    ShowList();
    ASSERT_EQ(ListCaptions(), (QStringList{"a.txt", "b.txt", "c.txt"}));
    ASSERT_TRUE(QFile::remove(b));
    Boxes();
    dialogs_.answerMessage(k.answer);
    Trigger("mnu_OpenBtn(2)");
    EXPECT_EQ(Shown(), k.shownAfter);
    const std::vector<ShownBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Файл 'b.txt' не найден для открытия!\r\n\r\nПерейти к следующему файлу 'c.txt'?");
  }
}

TEST_F(FileListWindowTest, ACancelledQuickFilterListsNothing) {
  const QString a = File("a.txt");
  testsupport::writeAll(ini(), "[Setup]\r\nIsQuickFiles=-1\r\n");
  w = start({"/edit", a});
  // The quick filter's input box is answered with cancel.
  dialogs_.answerInput(std::nullopt);
  ChooseFilter("> Быстрый фильтр");
  const std::vector<ShownBox> boxes = Boxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().kind, ShownBox::Kind::Input);
  EXPECT_EQ(boxes.back().text, "Быстрый фильтр для отображения списка файлов в текущем каталоге.\r\n\r\n"
                               "Примеры: [*.bat] , [*.bat ; Tavr????.ini]");
  EXPECT_EQ(boxes.back().initialText, "*.*");
  // The cancel leaves the quick filter with empty masks, shown as "()", instead of its initial
  // "*.*".
  EXPECT_EQ(w->menu("mnu_ListFiles")->title(), "> Быстрый фильтр ()");
  ShowList();
  EXPECT_EQ(ListCaptions(), QStringList{"Список пуст"});
  EXPECT_FALSE(Item("mnu_ListFile(0)")->isEnabled());
  // The new masks are stored, one pair a line.
  const QString section = tvx::settings::ReadRawSection(tvx::platform::loadIniText(ini()).text, "FilesFilter");
  // The stored pair starts on its own line and carries the empty masks, not the old "*.*".
  EXPECT_TRUE(section.contains("\r\n> Быстрый фильтр|")) << section.toStdString();
  EXPECT_FALSE(section.contains("> Быстрый фильтр|*.*")) << section.toStdString();
  // Next on the empty list.
  Trigger("mnu_OpenBtn(2)");
  const std::vector<ShownBox> next = Boxes();
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0].text, "Достигнут конец списка!");
  // On an empty list, Next gives the end-of-list box with a Warning icon, where the real end of a
  // list gives an Information icon.
  EXPECT_EQ(next[0].icon, MsgIcon::Warning);
}

TEST_F(FileListWindowTest, TheHistoryViewListsOpeningsByNameOnceAndByDateEach) {
  const QString a = File("a.txt"), b = File("b.rtf", "{\\rtf1 b}");
  testsupport::writeAll(ini(), "[Setup]\r\nIsQuickFiles=-1\r\n");
  w = start({"/edit", a});
  // The openings are now a, b, a. The view switch stores ListCase=1, and "Все файлы" lets the rtf
  // file into the list.
  Open(b);
  Open(a);
  Trigger("mnu_CaseDir(1)");
  EXPECT_EQ(Setup("ListCase"), "1");
  EXPECT_EQ(w->menu("mnu_FileList")->title(), "История");
  ChooseFilter("Все файлы");
  ShowList();
  // Name order lists each path once, and a is checked as the shown document.
  EXPECT_EQ(ListCaptions(), (QStringList{a, b}));
  EXPECT_TRUE(Item("mnu_ListFile(0)")->isChecked());
  Trigger("mnu_ListSort(2)");
  EXPECT_EQ(Setup("ListSort"), "2");
  ShowList();
  // Date order (ListSort=2) lists all three openings, newest first.
  EXPECT_EQ(ListCaptions(), (QStringList{a, b, a}));
  // A file gone from the disk stays listed, disabled.
  ASSERT_TRUE(QFile::remove(b));
  ShowList();
  // A history entry whose file is gone stays in the list but is disabled.
  EXPECT_FALSE(Item("mnu_ListFile(1)")->isEnabled());
}

TEST_F(FileListWindowTest, ExtensionOrderPutsNamesWithoutDotByTheirWholeText) {
  File("b.c");
  File("a.d");
  File("readme");
  const QString start_ = File("z.e");
  testsupport::writeAll(ini(), "[Setup]\r\nIsQuickFiles=-1\r\nListSort=1\r\n");
  w = start({"/edit", start_});
  ChooseFilter("Все файлы");
  ShowList();
  // With ListSort=1, the extensions c, d and e sort first, and "readme", keyed by its whole text,
  // comes after "e".
  EXPECT_EQ(ListCaptions(), (QStringList{"b.c", "a.d", "z.e", "readme"}));
}

TEST_F(FileListWindowTest, TheCommandLineFileChoosesItsFilterAndIsStoredAtClose) {
  const QString doc = File("d.rtf", "{\\rtf1 x}");
  // The stored filter 1 is overruled by the file named on the command line. Closing the window
  // writes the changed index back, and the test expects "2".
  testsupport::writeAll(ini(), "[Setup]\r\nIndexFilter=1\r\n");
  w = start({"/edit", doc});
  EXPECT_EQ(w->fileListCommands().currentFilter(), FilterIndex("Rtf файлы"));
  EXPECT_TRUE(Item(QStringLiteral("mnu_FilesFilter(%1)").arg(FilterIndex("Rtf файлы")))->isChecked());
  Close();
  EXPECT_EQ(Setup("IndexFilter"), "2");
}

TEST_F(FileListWindowTest, ANewDocumentTakesTheExtensionOfTheFilter) {
  w = start({});
  // A new document takes the default extension of the filter; with several masks the first one
  // decides, giving "htm" for the web filter.
  EXPECT_EQ(w->context().doc().fileName, "Безымянный.txt");
  ChooseFilter("Rtf файлы");
  EXPECT_EQ(w->context().doc().fileName, "Безымянный.rtf");
  ChooseFilter("Web страницы");
  EXPECT_EQ(w->context().doc().fileName, "Безымянный.htm");
  // The Open dialog offers the filters with the current one chosen.
  tvx::platform::FileDialogRequest seen;
  // The request is captured and the dialog cancelled. The dialog's filter text starts with the
  // current-extension filter, and its index equals the menu index of the current filter, so dialog
  // and menu share one numbering.
  dialogs_.duringNextFileDialog([&](const tvx::platform::FileDialogRequest& r) { seen = r; });
  dialogs_.answerFile(std::nullopt);
  Trigger("mnu_Open");
  EXPECT_TRUE(seen.filter.startsWith("Файлы с текущим расширением (*.htm)|*.htm|Текстовые файлы (*.txt)|*.txt|"));
  EXPECT_EQ(seen.filterIndex, FilterIndex("Web страницы"));
  // The filter chosen in the dialog becomes the current one.
  const QString doc = File("doc.txt");
  tvx::platform::FileDialogResult chosen;
  chosen.path = doc;
  chosen.filterIndex = FilterIndex("Все файлы");
  dialogs_.answerFile(chosen);
  Trigger("mnu_Open");
  EXPECT_EQ(Shown(), doc);
  EXPECT_EQ(files().currentFilter(), FilterIndex("Все файлы"));
  EXPECT_EQ(w->menu("mnu_ListFiles")->title(), "Все файлы (*.*)");
}

TEST_F(FileListWindowTest, SlideShowAsksForItsIntervalAndStepsInALoop) {
  const QString a = File("a.txt"), b = File("b.txt");
  w = start({"/edit", a});
  struct Case {
    std::optional<QString> answer;
    int state;
  };
  // "0" and "16001" fall outside 1..16000, and like a cancel or text that is not a number they
  // leave the slide show off (0). "40" starts the looping mode (2), stored as 40000 ms and as
  // SlideTime=40 seconds.
  const Case cases[] = {{"0", 0}, {"16001", 0}, {std::nullopt, 0}, {"x", 0}, {"40", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.value_or("<cancel>").toStdString());
    dialogs_.answerInput(c.answer);
    Trigger("mnu_SlideShow");
    EXPECT_EQ(files().slideShow(), c.state);
  }
  // Starting it switched the file manager on.
  EXPECT_TRUE(files().on());
  EXPECT_EQ(files().slideInterval(), 40000);
  EXPECT_EQ(Setup("SlideTime"), "40");
  EXPECT_TRUE(Item("mnu_SlideShow")->isChecked());
  const std::vector<ShownBox> boxes = Boxes();
  EXPECT_EQ(boxes.back().text, "Включить режим [Слайд-шоу по кругу] с указанным временным интервалом?\r\n\r\n"
                               "Диапазон допустимых значений: 1 - 16000 секунд.");
  // A second trigger stops a running slide show and unchecks the item.
  Trigger("mnu_SlideShow");
  EXPECT_EQ(files().slideShow(), 0);
  EXPECT_FALSE(Item("mnu_SlideShow")->isChecked());

  // One second a step; in a loop the last file is followed by the first.
  dialogs_.answerInput("1");
  Trigger("mnu_SlideShow");
  QElapsedTimer t;
  t.start();
  QStringList seen{Shown()};
  // Successive shown paths are gathered, for up to five seconds, until three are seen. a, b, a
  // proves that the step after the last file goes back to the first.
  while (seen.size() < 3 && t.elapsed() < 5000) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (Shown() != seen.last()) seen << Shown();
  }
  EXPECT_EQ(seen, (QStringList{a, b, a}));
  EXPECT_TRUE(w->statusStrip().statusCaption().endsWith(" [Слайд-шоу по кругу]"))
      << w->statusStrip().statusCaption().toStdString();
  Trigger("mnu_SlideShow");
  EXPECT_FALSE(w->statusStrip().statusCaption().contains("Слайд-шоу"));
}

TEST_F(FileListWindowTest, EscapeHeldWhenTheSlideShowStepsClosesTheWindow) {
  const QString a = File("a.txt");
  File("b.txt");
  w = start({"/edit", a});
  dialogs_.answerInput("1");
  Trigger("mnu_SlideShow");
  ASSERT_EQ(files().slideShow(), 2);
  // Escape is reported as held when the next step comes due, so the step closes the window instead
  // of opening b. It is released afterwards so later checks do not see it held.
  tvx::platform::KeyState::instance().setDown(Qt::Key_Escape, true);
  QElapsedTimer t;
  t.start();
  while (w->isVisible() && t.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 50);
  tvx::platform::KeyState::instance().setDown(Qt::Key_Escape, false);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(files().slideShow(), 0);
  EXPECT_EQ(Shown(), a);
}

TEST_F(FileListWindowTest, TheMenusPopUpOnlyWhileTheFileManagerIsOn) {
  const QString a = File("a.txt");
  w = start({"/edit", a});
  struct Case {
    const char* name;
    std::function<void()> act;
    const char* popup;
  };
  // F12, F11 and the menu bar's list menu each pop up a list menu only while the file manager is
  // on. The bar's own menu is never left open: the file list pops up in its place. In the end the
  // pop-ups have built the list with a.txt.
  const Case cases[] = {
      {"F12", [this] { Press(Qt::Key_F12, Qt::NoModifier); }, "mnu_ListFilesS"},
      {"F11", [this] { Trigger("mnu_OpenAsShow"); }, "mnu_ListFiles"},
      {"the menu bar's list menu", [this] {
         w->menu("mnu_FileList")->popup(QPoint(0, 0));
         QApplication::processEvents();
         EXPECT_FALSE(w->menu("mnu_FileList")->isVisible());
       }, "mnu_ListFilesS"},
  };
  for (const bool on : {false, true}) {
    if (files().on() != on) Trigger("mnu_IsQuickFiles");
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (on ? " on" : " off"));
      QMenu* popup = w->menu(c.popup);
      popup->hide();
      c.act();
      EXPECT_EQ(popup->isVisible(), on);
      popup->hide();
    }
  }
  EXPECT_EQ(ListCaptions(), QStringList{"a.txt"});
}

TEST_F(FileListWindowTest, TheFavoritesViewListsWhatTheFavoritesFeatureGives) {
  const QString a = File("a.txt"), b = File("b.rtf", "{\\rtf1 b}"), c = File("c.txt");
  // ListCase=2 starts in the favorites view, and the source set below replaces the stored
  // favorites. The hook counts how often the list is built.
  testsupport::writeAll(ini(), "[Setup]\r\nIsQuickFiles=-1\r\nListCase=2\r\n");
  w = start({"/edit", a});
  EXPECT_EQ(w->menu("mnu_FileList")->title(), "Избранное");
  // Another source takes the place of the stored favorites.
  int builds = 0;
  tvx::host::FileListService& lists = w->context().fileLists();
  lists.SetFavoritesSource([&] {
    return std::vector<tvx::host::FavoriteEntry>{{c, 0}, {b, 1}, {a, 2}, {path("work/gone.txt"), 2}};
  });
  lists.SetListBuiltHook([&] { ++builds; });
  EXPECT_TRUE(Item("mnu_Favor(0)")->isVisible());
  ChooseFilter("Текстовые файлы");
  ShowList();
  EXPECT_EQ(builds, 1);
  // The text filter drops b.rtf, and name order gives a, c, gone. The groups follow their entries
  // (a 2, c 0, gone 2), and gone.txt, missing from the disk, is disabled.
  EXPECT_EQ(lists.entries(), (QStringList{a, c, path("work/gone.txt")}));
  EXPECT_EQ(lists.entryGroups(), (std::vector<int>{2, 0, 2}));
  EXPECT_EQ(lists.position(), 0);
  EXPECT_EQ(lists.view(), 2);
  EXPECT_EQ(lists.filterMasks(), "*.txt");
  EXPECT_EQ(lists.filterCaption(), "Текстовые файлы (*.txt)");
  EXPECT_EQ(lists.orderCaption(), "Сорт-ка по имени файла");
  EXPECT_FALSE(Item("mnu_ListFile(2)")->isEnabled());
  // Marked stale, the list is built again by the next step.
  lists.MarkStale(false);
  Trigger("mnu_OpenBtn(2)");
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(Shown(), c);
}

TEST_F(FileListWindowTest, PathsOnNetworkFileSystemsAreListedWithoutLookingAtThem) {
  const QString a = File("a.txt");
  testsupport::writeAll(ini(), "[Setup]\r\nIsQuickFiles=-1\r\nListCase=2\r\n");
  w = start({"/edit", a});
  // A server that does not answer would hang a look at these: the mount table tells
  // where they are. The mount point itself is not even made here.
  const QString share = path("work/net share");
  // The lines follow the mountinfo layout, in which "\040" stands for a space in a mount point.
  // Paths under the nfs4 and fuse.sshfs mounts count as present without being looked at. That
  // includes plan.txt in a share that does not exist and a path that reaches the share through a
  // link. A "//server" path also counts as present, while "work/net" only resembles the share's
  // name, is checked, and is missing.
  tvx::platform::FixedMountTable mounts(
      "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "40 22 0:50 / " + path("work/net\\040share").toUtf8() + " rw,relatime shared:7 - nfs4 server:/export rw,vers=4.2\n"
      "41 22 0:51 / " + path("work/sshfs").toUtf8() + " rw,nosuid - fuse.sshfs me@host:/ rw\n");
  process_->mounts = &mounts;
  ASSERT_TRUE(QFile::link(share + "/deep", path("work/link")));  // a link into the share
  const struct {
    QString path;
    bool enabled;
  } cases[] = {
      {a, true},
      {path("work/gone.txt"), false},
      {share + "/plan.txt", true},
      {path("work/sshfs/x/notes.txt"), true},
      {path("work/link/notes.txt"), true},
      {"//server/share/notes.txt", true},
      {path("work/net/notes.txt"), false},  // beside the share, not in it
  };
  std::vector<tvx::host::FavoriteEntry> favorites;
  for (const auto& c : cases) favorites.push_back({c.path, 0});
  w->context().fileLists().SetFavoritesSource([&] { return favorites; });
  Trigger("mnu_ListSort(2)");  // by date: the list keeps the given order, newest first
  ShowList();
  const QStringList captions = ListCaptions();
  ASSERT_EQ(captions.size(), qsizetype(std::size(cases)));
  // Date order gives the captions in the reverse of the order the favorites were given in.
  for (int i = 0; i < captions.size(); ++i) {
    const auto& c = cases[std::size(cases) - 1 - size_t(i)];
    EXPECT_EQ(captions[i], c.path);
    EXPECT_EQ(Item(QStringLiteral("mnu_ListFile(%1)").arg(i))->isEnabled(), c.enabled) << c.path.toStdString();
  }
}

TEST_F(FileListWindowTest, ADroppedFileChoosesItsFilter) {
  const QString a = File("a.txt"), page = File("d.rtf", "{\\rtf1 d}");
  w = start({"/edit", a});
  const int before = files().currentFilter();
  // A dropped file is opened, moves the current filter to the one that lists its extension, and is
  // recorded in the recent list.
  w->documentCommands().DropFiles({page});
  EXPECT_EQ(Shown(), page);
  EXPECT_NE(files().currentFilter(), before);
  EXPECT_EQ(files().currentFilter(), FilterIndex("Rtf файлы"));
  EXPECT_EQ(history().list().items.back().path, page);
}

TEST_F(FileListWindowTest, MenuKeysChooseTheViewsWhileTheFileManagerIsOn) {
  const QString a = File("a.txt");
  w = start({"/edit", a});
  w->activateWindow();
  QApplication::setActiveWindow(w.get());
  QWidget* view = w->TextCmd()->RichEdithWnd();
  QTest::keyClick(view, Qt::Key_F9, Qt::ShiftModifier);
  ASSERT_TRUE(files().on());
  const struct {
    Qt::KeyboardModifiers modifiers;
    int view;
  } cases[] = {{Qt::ControlModifier, 1}, {Qt::ControlModifier | Qt::ShiftModifier, 2}, {Qt::ShiftModifier, 0}};
  for (const auto& c : cases) {
    QTest::keyClick(view, Qt::Key_F11, c.modifiers);
    EXPECT_EQ(files().view(), c.view) << int(c.modifiers);
  }
  QTest::keyClick(view, Qt::Key_F11);
  EXPECT_TRUE(w->menu("mnu_ListFiles")->isVisible());
  w->menu("mnu_ListFiles")->hide();
  QTest::keyClick(view, Qt::Key_F9, Qt::ShiftModifier);
  EXPECT_FALSE(files().on());
  // The application keeps the modifiers of the last key event: let go of them.
  QTest::keyRelease(view, Qt::Key_Shift, Qt::NoModifier);
  EXPECT_EQ(QGuiApplication::queryKeyboardModifiers(), Qt::NoModifier);
}

TEST_F(FileListWindowTest, ShiftOnAListItemOpensItInAWindowOfItsOwn) {
  const QString a = File("a.txt");
  File("b.txt");
  testsupport::writeAll(ini(), "[Setup]\r\nIsQuickFiles=-1\r\n");
  w = start({"/list", a});
  ShowList();
  // A Shift-click starts another instance with /list and that file. The shown document and its
  // checked item stay as they were.
  files().ClickItem(1, Qt::ShiftModifier);
  ASSERT_EQ(programs_.started.size(), 1u);
  EXPECT_EQ(programs_.started[0].arguments, (QStringList{"/list", path("work/b.txt")}));
  EXPECT_EQ(Shown(), a);
  EXPECT_TRUE(Item("mnu_ListFile(0)")->isChecked());
}

TEST_F(FileListWindowTest, AtTheLastFileTheSlideShowLoopsOrEnds) {
  const QString a = File("a.txt"), b = File("b.txt");
  struct Case {
    const char* name;
    Qt::KeyboardModifiers held;
    int state;
    QString shownAfter;
    int boxesAfter;
  };
  // Without modifiers the slide show loops (state 2). Shift, with or without Alt, makes it run to
  // the end (state 1). Starting on b, the last file, the loop goes on to a without a box, while
  // the run to the end stays on b, shows the end box and stops.
  const Case cases[] = {
      {"loop", Qt::NoModifier, 2, a, 0},
      {"to the end, Shift", Qt::ShiftModifier, 1, b, 1},
      {"to the end, Alt+Shift", Qt::ShiftModifier | Qt::AltModifier, 1, b, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Close();
    w = start({"/edit", b});
    dialogs_.answerInput("40");
    files().SlideShowCommand(c.held);
    ASSERT_EQ(files().slideShow(), c.state);
    Boxes();
    files().OpenNextPrevFile(false);
    EXPECT_EQ(Shown(), c.shownAfter);
    const std::vector<ShownBox> boxes = Boxes();
    ASSERT_EQ(int(boxes.size()), c.boxesAfter);
    if (c.boxesAfter) EXPECT_EQ(boxes[0].text, "Достигнут конец списка!");
    EXPECT_EQ(files().slideShow(), c.state == 1 ? 0 : 2);
  }
}

// A named pipe among the files is no document: the folder view leaves it out, the history
// view shows it disabled and steps over it as over a missing file, and nothing waits on it.
TEST_F(FileListWindowTest, NamedPipesAreNeverOpenedWhileStepping) {
  const QString a = File("a.txt"), b = File("b.txt"), c = File("c.txt");
  // A named pipe whose name fits the mask is put in the folder; fired() reports if anything waits
  // on the pipe within three seconds. The folder view leaves it out, so two steps from a reach c.
  testsupport::PipeGuard folderPipe(path("work/bb.txt"), std::chrono::seconds(3));
  ASSERT_TRUE(folderPipe.made());
  testsupport::writeAll(ini(), "[Setup]\r\nIsQuickFiles=-1\r\n");
  w = start({"/edit", a});
  ShowList();
  EXPECT_EQ(ListCaptions(), (QStringList{"a.txt", "b.txt", "c.txt"}));
  Trigger("mnu_OpenBtn(2)");
  Trigger("mnu_OpenBtn(2)");
  EXPECT_EQ(Shown(), c);
  EXPECT_FALSE(folderPipe.fired()) << "the window waited on the pipe";

  // b.txt, opened before, is a pipe now.
  Open(a);
  Trigger("mnu_CaseDir(1)");
  ChooseFilter("Все файлы");
  ASSERT_TRUE(QFile::remove(b));
  // b.txt, already in the history, is replaced by a pipe. It is listed but disabled, and stepping
  // past it with Yes reaches c through the same not-found box as a missing file, without waiting
  // on the pipe.
  testsupport::PipeGuard historyPipe(b, std::chrono::seconds(3));
  ASSERT_TRUE(historyPipe.made());
  ShowList();
  ASSERT_EQ(ListCaptions(), (QStringList{a, b, c}));
  EXPECT_FALSE(Item("mnu_ListFile(1)")->isEnabled());
  Boxes();
  dialogs_.answerMessage(MsgResult::Yes);
  Trigger("mnu_OpenBtn(2)");
  EXPECT_FALSE(historyPipe.fired()) << "the window waited on the pipe";
  EXPECT_EQ(Shown(), c);
  const std::vector<ShownBox> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QStringLiteral("Файл '%1' не найден для открытия!\r\n\r\nПерейти к следующему файлу '%2'?")
                               .arg(b, c));
}

}  // namespace
