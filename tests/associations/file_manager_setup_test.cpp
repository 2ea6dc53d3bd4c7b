// The program as Double Commander's viewer and editor, on a configuration the file
// manager wrote itself: only the tool's element changes, what the user had comes back
// byte for byte, and a file that cannot be read or written is left alone.
#include <gtest/gtest.h>
#include "SourceDataDir.h"

#include <QFile>
#include <sys/stat.h>

#include "FileAccessOverride.h"
#include "TestSupport.h"
#include "associations/FileManagerSetup.h"
#include "platform/IniFile.h"

namespace {

using tvx::associations::ExternalTool;
using tvx::associations::FileManagerCommand;
using tvx::associations::FileManagerPlace;
using tvx::associations::ReadExternalTool;
using tvx::associations::RunFileManagerCommand;
using tvx::associations::WriteExternalTool;

// The fixture is read from the source tree; SetUp asserts it is not empty, so a missing file fails
// there and not in some later comparison.
QByteArray Fixture() {
  return testsupport::readAll(QStringLiteral(TAVRINOX_SOURCE_DATA_DIR "/../tests/associations/fixtures/doublecmd.xml"));
}

class FileManagerSetupTest : public testsupport::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ASSERT_FALSE(Fixture().isEmpty());
    // The executable path contains a blank on purpose; the configuration file sits in a subfolder
    // of the temporary home.
    place_ = {path(QStringLiteral("dc/doublecmd.xml")), path(QStringLiteral("Tavrinox.ini")),
              QStringLiteral("/opt/My Programs/Tavrinox")};
    testsupport::writeAll(place_.configFile, Fixture());
  }
  // Parses the file's current contents on every call; if parsing fails, the expectation fails and
  // a default tool is returned, so the comparisons after it still run.
  ExternalTool Tool(const char* name) {
    QString error;
    const auto t = ReadExternalTool(QString::fromUtf8(testsupport::readAll(place_.configFile)),
                                    QString::fromLatin1(name), &error);
    EXPECT_TRUE(t.has_value()) << error.toStdString();
    return t.value_or(ExternalTool{});
  }
  // error is optional: the message is copied out only when the caller asks for it.
  bool Run(FileManagerCommand which, QString* error = nullptr) {
    QString e;
    const bool ok = RunFileManagerCommand(place_, which, &e);
    if (error) *error = e;
    return ok;
  }
  FileManagerPlace place_;
};

TEST_F(FileManagerSetupTest, ViewerAndEditorRunTheProgramAndTheRestoreGivesBackTheFileAsItWas) {
  // The fixture as the file manager wrote it reads as a default, empty viewer.
  EXPECT_EQ(Tool("Viewer"), ExternalTool{});
  ASSERT_TRUE(Run(FileManagerCommand::Viewer));
  // A path with blanks stays as it is: the file manager passes it as one program name.
  EXPECT_EQ(Tool("Viewer"), (ExternalTool{true, place_.executable, QStringLiteral("/list")}));
  EXPECT_EQ(Tool("Editor"), ExternalTool{});
  ASSERT_TRUE(Run(FileManagerCommand::Editor));
  // The editor gets the same executable with /edit, where the viewer got /list.
  EXPECT_EQ(Tool("Editor"), (ExternalTool{true, place_.executable, QStringLiteral("/edit")}));

  // Nothing outside the two elements moved, and the other children of each stayed.
  const QString text = QString::fromUtf8(testsupport::readAll(place_.configFile));
  const QString original = QString::fromUtf8(Fixture());
  // Everything before the Viewer element, and everything from the Differ element to the end, must
  // match the fixture unchanged.
  EXPECT_TRUE(text.startsWith(original.left(original.indexOf(QLatin1String("    <Viewer")))));
  EXPECT_TRUE(text.endsWith(original.mid(original.indexOf(QLatin1String("    <Differ")))));
  // The count must stay at three, showing that the rewritten elements kept their other children.
  EXPECT_EQ(text.count(QLatin1String("<RunInTerminal>False</RunInTerminal>")), 3);

  ASSERT_TRUE(Run(FileManagerCommand::Restore));
  // Restore gives back the fixture byte for byte, not merely an equivalent XML.
  EXPECT_EQ(testsupport::readAll(place_.configFile), Fixture());
  // The kept values are gone with the restore.
  EXPECT_TRUE(tvx::platform::iniKeys(tvx::platform::loadIniText(place_.backupFile).text, QStringLiteral("FileManager"))
                  .isEmpty());
}

TEST_F(FileManagerSetupTest, ToolsTheUserHadComeBackExactlyEvenAfterRepeatedSetups) {
  QString xml = QString::fromUtf8(Fixture());
  const ExternalTool own{true, QStringLiteral("/usr/bin/less"), QStringLiteral("-R --quiet")};
  // The user's own viewer is written with the same WriteExternalTool, so the restored file can be
  // compared with these exact bytes.
  xml = *WriteExternalTool(xml, QStringLiteral("Viewer"), own, nullptr);
  testsupport::writeAll(place_.configFile, xml.toUtf8());

  ASSERT_TRUE(Run(FileManagerCommand::Viewer));
  ASSERT_TRUE(Run(FileManagerCommand::Viewer));  // the second press keeps the first backup
  EXPECT_EQ(Tool("Viewer").path, place_.executable);
  ASSERT_TRUE(Run(FileManagerCommand::Restore));
  EXPECT_EQ(Tool("Viewer"), own);
  // The file must come back byte for byte, not just with an equal tool.
  EXPECT_EQ(testsupport::readAll(place_.configFile), xml.toUtf8());
}

// Three shapes of file lack what is needed: no Tools element, Tools without a Viewer, and an empty
// Viewer; the path holds &, < and >, so the write has to escape them and the read has to undo
// that.
TEST_F(FileManagerSetupTest, MissingElementsAreAddedWhereTheFileManagerReadsThem) {
  struct Case {
    const char* name;
    const char* xml;
  } cases[] = {
      {"no Tools", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<doublecmd DCVersion=\"1.0.10\">\n  <Fonts/>\n</doublecmd>\n"},
      {"no Viewer", "<doublecmd>\n  <Tools>\n    <Editor Enabled=\"False\"/>\n  </Tools>\n</doublecmd>\n"},
      {"empty Viewer", "<doublecmd>\n  <Tools>\n    <Viewer/>\n  </Tools>\n</doublecmd>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString error;
    const auto out = WriteExternalTool(QString::fromUtf8(c.xml), QStringLiteral("Viewer"),
                                       {true, QStringLiteral("/a&b/<x>"), QStringLiteral("/list")}, &error);
    ASSERT_TRUE(out.has_value()) << error.toStdString();
    const auto back = ReadExternalTool(*out, QStringLiteral("Viewer"), &error);
    ASSERT_TRUE(back.has_value()) << error.toStdString() << "\n" << out->toStdString();
    EXPECT_EQ(*back, (ExternalTool{true, QStringLiteral("/a&b/<x>"), QStringLiteral("/list")}));
    // Editor must still read as disabled, so writing Viewer left the rest of Tools alone.
    EXPECT_EQ(ReadExternalTool(*out, QStringLiteral("Editor"), &error)->enabled, false);
  }
}

// Each case is written to disk, and a Viewer setup then has to fail, name the file in its error
// and leave the bytes exactly as they were.
TEST_F(FileManagerSetupTest, AFileThatIsNotAConfigurationIsNeverWritten) {
  const QByteArray cases[] = {
      "<doublecmd>\n  <Tools>\n    <Viewer Enabled=\"False\">\n  </Tools>\n</doublecmd>\n",  // unbalanced
      "<?xml version=\"1.0\"?>\n<config><Tools/></config>\n",                                 // another program's
      "",                                                                                        // empty
      "<doublecmd>\xC0\xAF</doublecmd>",                                                         // not UTF-8
  };
  for (const QByteArray& bytes : cases) {
    SCOPED_TRACE(bytes.toStdString());
    testsupport::writeAll(place_.configFile, bytes);
    QString error;
    EXPECT_FALSE(Run(FileManagerCommand::Viewer, &error));
    EXPECT_TRUE(error.contains(place_.configFile)) << error.toStdString();
    EXPECT_EQ(testsupport::readAll(place_.configFile), bytes);
  }
}

TEST_F(FileManagerSetupTest, AReadOnlyConfigurationStaysAsItWas) {
  // Mode 0444 takes away every write bit.
  ASSERT_EQ(::chmod(QFile::encodeName(place_.configFile).constData(), 0444), 0);
  QString error;
  bool ok = true;
  {
    // Inside this scope the file mode is enforced, so the write really fails.
    testsupport::WithoutFileAccessOverride asUser;
    ok = Run(FileManagerCommand::Editor, &error);
  }
  ::chmod(QFile::encodeName(place_.configFile).constData(), 0644);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(testsupport::readAll(place_.configFile), Fixture());
}

TEST_F(FileManagerSetupTest, TheConfigurationIsLookedForInTheUsersConfigurationFolders) {
  const QString xdg = path(QStringLiteral("xdg")), home = path(QStringLiteral("home"));
  // With neither location present, the result is an empty string.
  EXPECT_EQ(tvx::associations::FindFileManagerConfig(xdg, home), QString());
  testsupport::writeAll(home + QStringLiteral("/.config/doublecmd/doublecmd.xml"), Fixture());
  // The file under home's .config folder is found when it is the only one.
  EXPECT_EQ(tvx::associations::FindFileManagerConfig(xdg, home), home + QStringLiteral("/.config/doublecmd/doublecmd.xml"));
  testsupport::writeAll(xdg + QStringLiteral("/doublecmd/doublecmd.xml"), Fixture());
  // Once both exist, the one under the xdg folder wins.
  EXPECT_EQ(tvx::associations::FindFileManagerConfig(xdg, home), xdg + QStringLiteral("/doublecmd/doublecmd.xml"));
}

}  // namespace
