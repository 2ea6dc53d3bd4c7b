// Favorites through the window: the groups as the file list shows them, and each command
// of the favorites' menus with the questions it asks and what it leaves in the settings file.
#include "FileListsWindow.h"
#include "FileAccessOverride.h"
#include "messages/Catalogs.h"
#include "filelists/FavoritesCommands.h"
#include "platform/IniFile.h"
#include "settings/RawSections.h"

namespace {

using namespace fileliststest;

class FavoritesWindowTest : public FileListsWindowTest {
 protected:
  // The file manager on, in the favorites view, with this section stored.
  void StartWith(const QString& section, const QString& shown) {
    testsupport::writeAll(ini(), ("[Setup]\r\nIsQuickFiles=-1\r\nListCase=2\r\n\r\n[Favourite]\r\n" + section).toUtf8());
    w = start({"/edit", shown});
  }
  // The section as stored, without the break before the next section; text for readable failures.
  std::string Stored() {
    QString body = tvx::settings::ReadRawSection(QString::fromUtf8(testsupport::readAll(ini())), "Favourite");
    while (body.endsWith("\r\n")) body.chop(2);
    return body.toStdString();
  }
  // The list after F12, entries joined by " | ".
  std::string Listed() {
    Press(Qt::Key_F12, Qt::NoModifier);
    if (QMenu* m = w->menu("mnu_ListFilesS")) m->hide();
    return w->context().fileLists().entries().join(" | ").toStdString();
  }
  static std::string L(const QStringList& entries) { return entries.join(" | ").toStdString(); }
  static std::string S(const QString& s) { return s.toStdString(); }
  tvx::filelists::FavoritesCommands& favorites() { return w->favoritesCommands(); }
  QString LastBoxText() {
    const auto boxes = Boxes();
    return boxes.empty() ? QString() : boxes.back().text;
  }
};

TEST_F(FavoritesWindowTest, GroupsListAddAndRefuseADuplicate) {
  const QString a = File("a.txt"), b = File("b.txt"), c = File("c.txt");
  StartWith(c + "\r\n*Work\r\n" + b, a);
  // Group 0 shows every group's paths; the list sorts them by name.
  EXPECT_EQ(Listed(), L({b, c}));
  EXPECT_EQ(Caption("mnu_Favor(1)"), "Группа: Все файлы");
  EXPECT_EQ(Caption("mnu_FavorGrp(1)"), "Work");
  EXPECT_TRUE(Item("mnu_FavorGrp(0)")->isChecked());
  EXPECT_FALSE(Item("mnu_FavorGrpS(1)")->isEnabled());
  EXPECT_EQ(Caption("mnu_FavorDel(1)"), c);

  dialogs_.answerMessage(MsgResult::Yes);
  Trigger("mnu_FavorEdit(0)");
  EXPECT_EQ(S(LastBoxText()), S("Добавить файл '" + a + "' в группу 'Все файлы' Избранного?"));
  EXPECT_EQ(Stored(), S(c + "\r\n" + a + "\r\n*Work\r\n" + b));
  EXPECT_EQ(Listed(), L({a, b, c}));
  // The same path again: a warning, nothing written.
  Trigger("mnu_FavorEdit(0)");
  EXPECT_TRUE(LastBoxText().startsWith("Невозможно добавить файл '" + a + "'"));
  EXPECT_EQ(Stored(), S(c + "\r\n" + a + "\r\n*Work\r\n" + b));

  // Another group shows only its own paths, and becomes the stored current group.
  Trigger("mnu_FavorGrp(1)");
  EXPECT_EQ(Listed(), L({b}));
  EXPECT_EQ(tvx::platform::iniReadString(ini(), "Setup", "IndexFav"), "1");
  EXPECT_TRUE(Item("mnu_FavorGrp(1)")->isChecked());
  EXPECT_FALSE(Item("mnu_FavorMove(1)")->isEnabled());
}

TEST_F(FavoritesWindowTest, NewRenameAndDeleteGroupsRefuseTakenNames) {
  const QString a = File("a.txt");
  StartWith("*Work\r\n" + a, a);
  Listed();
  // A taken name, "Все файлы" in other letters included, is refused and asked again.
  dialogs_.answerInput(QStringLiteral("все файлы"));
  dialogs_.answerMessage(MsgResult::Ok);
  dialogs_.answerInput(QStringLiteral("  Home  "));
  Trigger("mnu_FavorGrpS(0)");
  auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[1].text, "Группа с именем 'все файлы' уже существует в Избранном!");
  EXPECT_EQ(boxes[2].text, "Укажите имя для новой группы");
  EXPECT_EQ(Stored(), S("*Work\r\n" + a + "\r\n*Home"));

  Trigger("mnu_FavorGrp(1)");
  Listed();
  dialogs_.answerInput(QStringLiteral("home"));  // its own name counts as taken too
  dialogs_.answerMessage(MsgResult::Ok);
  dialogs_.answerInput(QStringLiteral("Job"));
  Trigger("mnu_FavorGrpS(1)");
  EXPECT_EQ(Stored(), S("*Job\r\n" + a + "\r\n*Home"));
  Listed();
  EXPECT_EQ(Caption("mnu_Favor(1)"), "Группа: Job");

  // Deleting a group drops its paths; the group before it becomes current.
  dialogs_.answerMessage(MsgResult::Yes);
  Trigger("mnu_FavorGrpS(2)");
  EXPECT_EQ(Boxes().back().title, "Удаление группы Избранного");
  EXPECT_EQ(Stored(), S("*Home"));
  EXPECT_EQ(Listed(), "");
  EXPECT_EQ(Caption("mnu_Favor(1)"), "Группа: Все файлы");
}

TEST_F(FavoritesWindowTest, DeleteAndMoveActOnTheListedFileInItsOwnGroup) {
  const QString a = File("a.txt"), plan = File("plan.txt"), old = File("plan.txt.old");
  StartWith(plan + "\r\n" + old + "\r\n*Work\r\n" + a + "\r\n*Home", a);
  // The list shows what the filter (*.txt, the shown document's) lets through.
  EXPECT_EQ(Listed(), L({a, plan}));
  // Entry 1 is plan.txt of group 0: deleting it leaves plan.txt.old.
  EXPECT_EQ(Caption("mnu_FavorDel(1)"), plan);
  dialogs_.answerMessage(MsgResult::Yes);
  Trigger("mnu_FavorDel(1)");
  EXPECT_EQ(S(LastBoxText()), S("Удалить файл '" + plan + "' из группы 'Все файлы' избранного?"));
  EXPECT_EQ(Stored(), S(old + "\r\n*Work\r\n" + a + "\r\n*Home"));

  // The shown document a.txt is entry 0, kept in Work: move it to Home.
  EXPECT_EQ(Listed(), L({a}));
  EXPECT_TRUE(Item("mnu_FavorEdit(2)")->isEnabled());
  EXPECT_FALSE(Item("mnu_FavorMove(0)")->isEnabled());  // the current group
  dialogs_.answerMessage(MsgResult::Yes);
  Trigger("mnu_FavorMove(2)");
  EXPECT_EQ(S(LastBoxText()), S("Переместить файл '" + a + "' из группы 'Work' в группу 'Home' Избранного?"));
  EXPECT_EQ(Stored(), S(old + "\r\n*Work\r\n*Home\r\n" + a));
  // Moving it there again is refused.
  Listed();
  Trigger("mnu_FavorMove(2)");
  EXPECT_TRUE(LastBoxText().startsWith("Нельзя переместить файл"));
  EXPECT_EQ(Stored(), S(old + "\r\n*Work\r\n*Home\r\n" + a));

  // Delete all in group 0 clears every group's paths; the groups stay.
  dialogs_.answerMessage(MsgResult::Yes);
  Trigger("mnu_FavorDelAll");
  EXPECT_EQ(Stored(), "*Work\r\n*Home");
}

TEST_F(FavoritesWindowTest, AChangeIsRefusedWhenTheSettingsFileCannotBeRead) {
  const QString a = File("a.txt"), b = File("b.txt");
  StartWith(b + "\r\n\r\n[RecentFiles]\r\n" + b + "|1|0|0\r\n", a);
  EXPECT_EQ(Listed(), L({b}));
  Boxes();
  const QByteArray before = testsupport::readAll(ini());
  {
    testsupport::UnreadableFile unreadable(ini());
    ASSERT_TRUE(unreadable.binds());
    dialogs_.answerMessage(MsgResult::Yes);
    Trigger("mnu_FavorEdit(0)");
  }
  // The question, then the refusal: the file is kept as it was, [Setup] and the history with it.
  const std::vector<ShownBox> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].icon, MsgIcon::Error);
  EXPECT_TRUE(boxes[1].text.startsWith(tvx::messages::CatalogText(14, 10, {ini()}))) << S(boxes[1].text);
  EXPECT_EQ(testsupport::readAll(ini()), before);

  // Readable again, the same change goes through.
  dialogs_.answerMessage(MsgResult::Yes);
  Trigger("mnu_FavorEdit(0)");
  EXPECT_EQ(Stored(), S(b + "\r\n" + a));
  EXPECT_EQ(tvx::platform::iniReadString(ini(), "Setup", "ListCase"), "2");
}

TEST_F(FavoritesWindowTest, WhatAnotherWindowStoredWhileTheQuestionWasOpenIsKept) {
  const QString a = File("a.txt"), b = File("b.txt"), c = File("c.txt");
  StartWith(b + "\r\n*Work\r\n" + c, a);
  EXPECT_EQ(Listed(), L({b, c}));
  // Another window moves c.txt to group 0 while this one asks about a.txt.
  dialogs_.duringNextMessage([&] {
    testsupport::writeAll(ini(), ("[Setup]\r\nIsQuickFiles=-1\r\nListCase=2\r\n\r\n[Favourite]\r\n" + b + "\r\n" +
                                  c + "\r\n*Work")
                                     .toUtf8());
  });
  dialogs_.answerMessage(MsgResult::Yes);
  Trigger("mnu_FavorEdit(0)");
  EXPECT_EQ(Stored(), S(b + "\r\n" + c + "\r\n" + a + "\r\n*Work"));
  EXPECT_EQ(Listed(), L({a, b, c}));
}

}  // namespace
