/*
 * Tests choosing a settings file from the groups listed under [IniFiles] in the main file. Each
 * group has a file, a menu caption and a list of extensions. At start, the extension of the
 * document named on the command line picks the first matching group that has a file. With no
 * document, LastGroup decides, and otherwise the main file (group 0) is used. The tests also cover
 * switching files when a document is opened and building the group menu with its caption.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "settings/SettingsGroups.h"

using namespace tvx::settings;
using tvx::platform::ParseCommandLine;

namespace {

class SettingsGroupsTest : public testsupport::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    // Places the application paths in the temporary home, so a group file given without a folder
    // resolves beside the main file.
    files_.paths = tvx::platform::DetectAppPaths(path("tavrinox"));
  }
  void writeMain(const QByteArray& text) { testsupport::writeAll(files_.mainPath(), text); }
  SettingsFiles files_;
};

// Web names a relative file and Code an absolute one, so both kinds of path are checked.
const QByteArray kTwoGroups =
    "[IniFiles]\r\nGroups=Web;Code\r\n"
    "Web.Item=Веб-файлы\r\nWeb.File=web.ini\r\nWeb.Mask=htm;html\r\n"
    "Code.Item=Исходники\r\nCode.File=/srv/code.ini\r\nCode.Mask=c;h\r\n";

TEST_F(SettingsGroupsTest, StartChoosesByTheExtensionOfTheNamedFile) {
  writeMain(kTwoGroups + "LastGroup=2\r\n");
  // The quoted argument after /edit still yields extension HTM, matched regardless of case. /rpt
  // alone names no document, so LastGroup=2 applies.
  const struct {
    QStringList args;
    int group;
    QString file;
  } cases[] = {
      {{"/edit", "\"/tmp/a b.HTM\""}, 1, path("web.ini")},  // a group file without folder: the settings folder
      {{"/home/u/main.c"}, 2, "/srv/code.ini"},
      {{"/tmp/x.txt"}, 0, files_.mainPath()},
      {{"/home/u/my.htm/README"}, 0, files_.mainPath()},  // the folder's "extension" does not count
      {{}, 2, "/srv/code.ini"},                           // no document: "LastGroup"
      {{"/rpt"}, 2, "/srv/code.ini"},
  };
  // Each case starts from a copy of files_, so one choice cannot leak into the next.
  for (const auto& c : cases) {
    SettingsFiles f = files_;
    ChooseSettingsFile(f, ParseCommandLine(c.args));
    EXPECT_EQ(f.currentGroup, c.group) << c.args.join(' ').toStdString();
    EXPECT_EQ(f.currentPath, c.file) << c.args.join(' ').toStdString();
  }
}

TEST_F(SettingsGroupsTest, BadLastGroupAndGroupsWithoutFileSelectTheMainFile) {
  // A number beyond the two groups, a non-number, 0 and a missing key all fall back to the main
  // file.
  for (const QByteArray last : {"LastGroup=9\r\n", "LastGroup=x\r\n", "LastGroup=0\r\n", ""}) {
    writeMain(kTwoGroups + last);
    SettingsFiles f = files_;
    ChooseSettingsFile(f, ParseCommandLine({}));
    EXPECT_EQ(f.currentGroup, 0) << last.constData();
    EXPECT_EQ(f.currentPath, files_.mainPath());
  }
  writeMain("[IniFiles]\r\nGroups=A;B\r\nA.Mask=txt\r\nA.Item=Без файла\r\nB.Mask=txt\r\nB.File=b.ini\r\n");
  SettingsFiles f = files_;
  // Groups keep their position in Groups, so B stays number 2 even though A is skipped.
  ChooseSettingsFile(f, ParseCommandLine({"/tmp/a.TXT"}));
  EXPECT_EQ(f.currentGroup, 2) << "the group without .File is passed over";
  EXPECT_EQ(f.currentPath, path("b.ini"));
}

TEST_F(SettingsGroupsTest, NoGroupsMeansTheMainFile) {
  writeMain("[IniFiles]\r\nGroups=\r\nLastGroup=1\r\n");
  SettingsFiles f = files_;
  // With an empty Groups list, LastGroup=1 is ignored and the extension matches nothing.
  ChooseSettingsFile(f, ParseCommandLine({"a.htm"}));
  EXPECT_TRUE(f.groups.isEmpty());
  EXPECT_EQ(f.currentPath, files_.mainPath());
}

TEST_F(SettingsGroupsTest, OpenModeSwitchesOnlyToAnotherFile) {
  writeMain(kTwoGroups);
  SettingsFiles f = files_;
  ChooseSettingsFile(f, ParseCommandLine({"a.htm"}));
  // "html" is in the mask of the group already chosen, so nothing changes. "H" matches Code's "h"
  // regardless of case, and "txt" matches no mask, which leads back to the main file.
  EXPECT_FALSE(ChooseSettingsFileForOpen(f, "html").has_value());
  const auto other = ChooseSettingsFileForOpen(f, "H");
  ASSERT_TRUE(other.has_value());
  EXPECT_EQ(other->groupNumber, 2);
  const auto back = ChooseSettingsFileForOpen(f, "txt");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->path, files_.mainPath());
}

TEST_F(SettingsGroupsTest, MenuItemsAndCaption) {
  writeMain(
      "[IniFiles]\r\nGroups=A;B;C\r\nA.Item=Первая\r\nA.File=a.ini\r\n"
      "B.File=b.ini\r\nC.Item=Третья\r\nC.File=c.ini\r\nLastGroup=3\r\n");
  SettingsFiles f = files_;
  ChooseSettingsFile(f, ParseCommandLine({}));
  // Item 0 is always the main file. Since B is left out, items[2] is C, whose group number is
  // still 3.
  const auto items = BuildGroupMenuItems(f);
  ASSERT_EQ(items.size(), 3u) << "B has no .Item and gets no item";
  EXPECT_EQ(items[0].text, QStringLiteral("По умолчанию (Tavrinox.ini)"));
  EXPECT_EQ(items[0].file, files_.mainPath());
  EXPECT_EQ(items[2].text, QStringLiteral("Третья"));
  EXPECT_EQ(items[2].groupNumber, 3);
  EXPECT_EQ(GroupMenuCaption(items, f.currentGroup),
            QStringLiteral("Подключенный Ini-файл: Третья   [Ctrl+F12]"));
}

}  // namespace
