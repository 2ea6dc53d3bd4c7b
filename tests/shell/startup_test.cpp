// The main window from its load to its close, offscreen, with scripted dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <sys/stat.h>

#include "FileAccessOverride.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "platform/ScriptedDialogs.h"
#include "shell/MainWindow.h"
#include "settings/Settings.h"
#include "platform/IniFile.h"

using namespace tvx;
using shell::MainWindow;

namespace {

// Adds nothing to WindowTest: start(args) opens a window on the fixture's settings file ini(), and
// dialogs_.shown() records every message box the window raised.
class StartupTest : public testsupport::WindowTest {};

// With no settings file at all, the Setup section is checked twice: after the start it holds only
// TextLoc, and after the close LastExt and LastDir follow it in that order.
TEST_F(StartupTest, FirstRunWritesOnlyTheKeysThatChanged) {
  auto w = start({});
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Безымянный.txt <новый> - Tavrinox"));
  // Items are looked up by object name, so the captions are compared in the order this list builds
  // them, not the menu bar's order.
  const QStringList menus = {w->menuItem("mnu_File")->text(), w->menuItem("mnu_Work")->text(),
                             w->menuItem("mnu_view")->text(), w->menuItem("mnu_Window")->text()};
  EXPECT_EQ(menus, QStringList({"Файл", "Правка", "Вид", "Окно"}));
  // A missing "TextLoc" is written back as "0" at once; nothing else before the close.
  EXPECT_EQ(platform::iniKeys(platform::loadIniText(ini()).text, "Setup"), QStringList({"TextLoc"}));
  // close() is true when the close went through; the session keys below are written only by it.
  EXPECT_TRUE(w->close());
  EXPECT_EQ(settings::ReadIniString("Setup", "LastExt", ini()), QStringLiteral("txt"));
  // With no LastDir stored, the value written back is the fixture's work folder.
  EXPECT_EQ(settings::ReadIniString("Setup", "LastDir", ini()), path("work"));
  EXPECT_EQ(platform::iniKeys(platform::loadIniText(ini()).text, "Setup"),
            QStringList({"TextLoc", "LastExt", "LastDir"}));
  // Without groups there is no IniFiles section at all, so not even LastGroup is written.
  EXPECT_TRUE(platform::iniKeys(platform::loadIniText(ini()).text, "IniFiles").isEmpty())
      << "no groups, no LastGroup";
  // An empty list means the whole session, close included, raised no message box.
  EXPECT_TRUE(dialogs_.shown().empty());
}

// The stored text has a comment line, CR LF ends, an upper-case LastExt and an extra OpenLastPos
// key. After an unchanged session it must come back byte for byte, with only LastGroup and the
// default FilesFilter section added.
TEST_F(StartupTest, UnchangedSessionLeavesTheFileAsItWasButForLastGroupAndTheDefaultFilters) {
  QDir().mkpath(path("docs"));
  const QByteArray before =
      "; my settings\r\n[IniFiles]\r\nGroups=Web\r\nWeb.Item=Веб\r\nWeb.File=web.ini\r\nWeb.Mask=htm\r\n"
      "\r\n[Setup]\r\nTextLoc=0\r\nLastExt=TXT\r\nLastDir=" + path("docs").toUtf8() + "\r\nOpenLastPos=1\r\n";
  testsupport::writeAll(ini(), before);
  auto w = start({});
  EXPECT_EQ(QDir::currentPath(), path("docs")) << "LastDir becomes the current folder";
  // The stored case of the extension is kept: "TXT" stays "TXT".
  EXPECT_EQ(w->document().extension, QStringLiteral("TXT"));
  EXPECT_TRUE(w->close());
  QByteArray expected = before;
  // LastGroup goes right after the last IniFiles line, before the blank line that separates the
  // sections, not at the file's end.
  expected.replace("Web.Mask=htm\r\n", "Web.Mask=htm\r\nLastGroup=0\r\n");
  // A settings file without file filters gets the default ones, one pair a line.
  expected += "\r\n[FilesFilter]\r\n"
              "Текстовые файлы|*.txt|\r\nRtf файлы|*.rtf|\r\nWeb страницы|*.htm;*.html;*.shtm;*.shtml;*.mht|\r\n"
              "Web картинки|*.gif;*.jpg;*.jpeg;*.png;*.art;*.aiff;*.xbm|\r\n"
              "Web прочее|*.css;*.xml;*.js;*.vbs;*.asp;*.php*|\r\nПочта eMail|*.eml|\r\nВсе файлы|*.*|\r\n"
              "> Быстрый фильтр|*.*";
  // Compared as strings so that a mismatch prints readable Cyrillic, not bytes.
  EXPECT_EQ(QString::fromUtf8(testsupport::readAll(ini())), QString::fromUtf8(expected));
}

// The main file says IsSaveBak=0 and the group's file says -1, so the value read after the switch
// shows which file the settings came from. Group 0 is the default file and group 1 is Web.
TEST_F(StartupTest, SwitchingTheGroupSavesIntoTheOldFileAndReadsTheNewOne) {
  testsupport::writeAll(ini(),
                        "[IniFiles]\r\nGroups=Web\r\nWeb.Item=Веб\r\nWeb.File=web.ini\r\nWeb.Mask=htm\r\n"
                        "[Setup]\r\nIsSaveBak=0\r\n");
  testsupport::writeAll(path("web.ini"), "[Setup]\r\nIsSaveBak=-1\r\nLastDir=/elsewhere\r\n");
  auto w = start({});
  EXPECT_FALSE(w->setup().isSaveBak);
  QMenu* groups = w->findChild<QMenu*>("mnu_CurIni");
  ASSERT_TRUE(groups);
  EXPECT_EQ(w->menuItem("mnu_CurIni")->text(),
            QStringLiteral("Подключенный Ini-файл: По умолчанию (Tavrinox.ini)   [Ctrl+F12]"));
  w->menuItem("mnu_CurIniM(1)")->trigger();
  // The switch is made in place: the group index and path change, and restarting stays false.
  EXPECT_EQ(process_->settings.currentGroup, 1);
  EXPECT_EQ(process_->settings.currentPath, path("web.ini"));
  EXPECT_TRUE(w->setup().isSaveBak) << "settings read again from the group's file";
  EXPECT_FALSE(process_->restarting);
  EXPECT_TRUE(w->menuItem("mnu_CurIniM(1)")->isChecked());
  EXPECT_FALSE(w->menuItem("mnu_CurIniM(0)")->isChecked());
  EXPECT_EQ(w->menuItem("mnu_CurIni")->text(), QStringLiteral("Подключенный Ini-файл: Веб   [Ctrl+F12]"));
  // The session went into the old file on the switch.
  EXPECT_EQ(settings::ReadIniString("Setup", "LastDir", ini()), path("work"));
  EXPECT_TRUE(w->close());
  // The chosen group is remembered in the main file, not in web.ini.
  EXPECT_EQ(settings::ReadIniString("IniFiles", "LastGroup", ini()), QStringLiteral("1"));
}

// An unknown switch gives exactly one error box, and the window still opens a new document.
TEST_F(StartupTest, WrongSwitchIsReportedOnceAndTheProgramGoesOn) {
  auto w = start({"/x"});
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  const platform::ShownBox& box = dialogs_.shown()[0];
  EXPECT_EQ(box.title, QStringLiteral("Tavrinox"));
  EXPECT_EQ(box.text, QStringLiteral("Заданы неверные параметры в командной строке!"));
  EXPECT_EQ(box.icon, platform::MsgIcon::Error);
  EXPECT_EQ(box.buttons, platform::MsgButtons::Ok);
  EXPECT_TRUE(w->document().isNew);
  EXPECT_TRUE(w->windowTitle().endsWith(" - Tavrinox"));
  EXPECT_TRUE(w->close());
}

TEST_F(StartupTest, ModesFromTheCommandLineAndTheSettings) {
  testsupport::writeAll(ini(), "[Setup]\r\nIsLoadEdit=-1\r\nIsLoadWeb=0\r\n");
  const struct {
    QStringList args;
    bool edit;
  } cases[] = {
      {{"/list", "a.txt"}, false}, {{"/EDIT", "a.htm"}, true}, {{"a.txt"}, true}, {{"a.htm"}, false},
  };
  for (const auto& c : cases) {
    // Each case gets its own window, closed before the next one starts.
    auto w = start(c.args);
    EXPECT_EQ(w->document().editMode, c.edit) << c.args.join(' ').toStdString();
    EXPECT_TRUE(w->close());
  }
}

// Each bad file must leave the settings at their defaults (isSaveBak false, maxLineAudit 32)
// without a failure at start or close.
TEST_F(StartupTest, BadSettingsFilesStartWithDefaults) {
  QByteArray garbage(1 << 20, '\0');
  // The byte pattern is fixed, so every run sees the same 1 MiB of garbage.
  for (int i = 0; i < garbage.size(); ++i) garbage[i] = char((unsigned(i) * 7919u) >> 3);
  // A value of 100000 digits, far too long for any number: the key keeps its default.
  const QByteArray longLine = "[Setup]\r\nIsSaveBak=" + QByteArray(100000, '1') + "\r\n";
  QByteArray big = "[Setup]\r\n";
  while (big.size() < 50 * 1024 * 1024) big += "Key" + QByteArray::number(big.size()) + "=value value value\r\n";
  const QByteArray notUtf8 = "[Setup]\r\nLastExt=\xf2\xe5\xea\xf1\xf2\r\n";  // "текст" in Windows-1251
  const struct {
    const char* name;
    QByteArray content;
  } cases[] = {{"garbage", garbage}, {"long line", longLine}, {"50 MB", big}, {"not UTF-8", notUtf8}};
  for (const auto& c : cases) {
    testsupport::writeAll(ini(), c.content);
    auto w = start({});  // a hang is caught by the test's time-out; bench_settings times it
    EXPECT_FALSE(w->setup().isSaveBak) << c.name;
    EXPECT_EQ(w->setup().maxLineAudit, 32) << c.name;
    EXPECT_TRUE(w->close()) << c.name;
  }
  // The last case's file is the one left on disk. Its LastExt survives the close as Cyrillic text,
  // so the non-UTF-8 value is decoded rather than dropped.
  EXPECT_EQ(settings::ReadIniString("Setup", "LastExt", ini()), QStringLiteral("текст"));
}

TEST_F(StartupTest, UnwritableSettingsGiveOneClearMessage) {
  // The settings "file" is a folder: it reads as empty and cannot be replaced.
  QDir().mkpath(ini());
  // A file next to the settings path shows that the failed save touches nothing else in the
  // folder.
  testsupport::writeAll(path("other.txt"), "keep me");
  auto w = start({});
  EXPECT_TRUE(w->close());
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  // The message has an exact shape: a leading space, the quoted path, and CR LF after the first
  // line.
  EXPECT_TRUE(dialogs_.shown()[0].text.startsWith(" Ошибка при сохранении файла '" + ini() + "'!\r\n"))
      << dialogs_.shown()[0].text.toStdString();
  EXPECT_EQ(dialogs_.shown()[0].icon, platform::MsgIcon::Error);
  EXPECT_EQ(testsupport::readAll(path("other.txt")), QByteArray("keep me"));
  // The folder was not replaced by a file.
  EXPECT_TRUE(QFileInfo(ini()).isDir());
}

TEST_F(StartupTest, AReadOnlySettingsFolderIsReportedOnlyForWhatTheUserChanges) {
  testsupport::writeAll(path("work/a.txt"), "text");
  // The session keys the close writes are as stored: what is left to write is the history.
  testsupport::writeAll(
      ini(), ("[Setup]\r\nTextLoc=0\r\nIndexFilter=1\r\nLastExt=txt\r\nLastDir=" + path("work") + "\r\n").toUtf8());
  const QByteArray before = testsupport::readAll(ini());
  // Makes the settings folder unwritable, so every save there fails. The ASSERT stops the test if
  // chmod itself fails.
  ASSERT_EQ(::chmod(QFile::encodeName(home()).constData(), 0555), 0);
  {
    testsupport::WithoutFileAccessOverride asUser;
    auto w = start({"/edit", path("work/a.txt")});
    // The default filters are stored at start, the history at close: both silently.
    EXPECT_TRUE(dialogs_.shown().empty()) << dialogs_.shown().front().text.toStdString();
    // A setting the user changes tells that it could not be kept.
    w->menuItem("mnu_IsQuickFiles")->trigger();
    ASSERT_EQ(dialogs_.shown().size(), 1u);
    EXPECT_EQ(dialogs_.shown()[0].icon, platform::MsgIcon::Error);
    EXPECT_TRUE(dialogs_.shown()[0].text.startsWith(" Ошибка при сохранении файла '" + ini() + "'!\r\n"))
        << dialogs_.shown()[0].text.toStdString();
    EXPECT_TRUE(w->close());
    // The close still tries to write the history, but it adds no second box.
    EXPECT_EQ(dialogs_.shown().size(), 1u) << dialogs_.shown().back().text.toStdString();
  }
  ::chmod(QFile::encodeName(home()).constData(), 0755);
  // After the permissions are given back, the file is exactly as it was before the session.
  EXPECT_EQ(testsupport::readAll(ini()), before);
}

// Quit goes through the same close as close(): the window is hidden and the session keys are
// written. The Esc hint is part of the item's caption.
TEST_F(StartupTest, QuitItemClosesThroughTheCloseSequence) {
  auto w = start({});
  w->menuItem("mnu_Quit")->trigger();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(settings::ReadIniString("Setup", "LastExt", ini()), QStringLiteral("txt"));
  EXPECT_EQ(w->menuItem("mnu_Quit")->text(), QStringLiteral("Выход            [Esc]"));
}

// Opening a document whose type belongs to another settings group switches to that group,
// through the same save-and-read sequence as the group menu.
TEST_F(StartupTest, OpeningAFileOfAnotherGroupSwitchesToIt) {
  // The same two-file setup as the group-switch test; here the group is picked from page.htm's
  // extension, which matches Web.Mask.
  testsupport::writeAll(ini(),
                        "[IniFiles]\r\nGroups=Web\r\nWeb.Item=Веб\r\nWeb.File=web.ini\r\nWeb.Mask=htm\r\n"
                        "[Setup]\r\nIsSaveBak=0\r\n");
  testsupport::writeAll(path("web.ini"), "[Setup]\r\nIsSaveBak=-1\r\n");
  testsupport::writeAll(path("work/page.htm"), "<p>page</p>");
  auto w = start({});
  ASSERT_EQ(process_->settings.currentGroup, 0);
  ASSERT_TRUE(w->documentCommands().OpenDocument(path("work/page.htm"), -1));
  // Opening the file switched to group 1 and checked its menu item, just as triggering that item
  // would.
  EXPECT_EQ(process_->settings.currentGroup, 1);
  EXPECT_TRUE(w->setup().isSaveBak) << "the group's settings are read";
  EXPECT_EQ(w->document().fileName, QStringLiteral("page.htm"));
  EXPECT_TRUE(w->menuItem("mnu_CurIniM(1)")->isChecked());
  EXPECT_EQ(w->menuItem("mnu_CurIni")->text(), QStringLiteral("Подключенный Ini-файл: Веб   [Ctrl+F12]"));
  EXPECT_TRUE(w->close());
}


}  // namespace

