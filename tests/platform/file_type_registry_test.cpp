// The desktop's file types in private XDG folders: the user's mimeapps.list changes only
// in the one line, keeps its line ends, comes back byte for byte, and is never written when
// it cannot be read as a list or cannot be replaced.
#include <gtest/gtest.h>

#include <QFile>
#include <sys/stat.h>

#include "FileAccessOverride.h"
#include "TestSupport.h"
#include "platform/FileTypeRegistry.h"

namespace {

using tvx::platform::XdgFileTypeRegistry;
using tvx::platform::XdgFolders;

// Each test builds its registry on folders inside the test folder, so the user's real desktop
// settings are not touched.
class FileTypeRegistryTest : public testsupport::TempHomeTest {
 protected:
  // Gives the user config folder, one further config folder, the user data folder and one system
  // data folder; List() lies in the first of these.
  XdgFolders Folders() {
    return {path(QStringLiteral("config")), {path(QStringLiteral("etc"))}, path(QStringLiteral("data")),
            {path(QStringLiteral("system"))}};
  }
  // Writes a minimal desktop entry under folder/applications/id whose Exec is the lower-cased name
  // followed by " %f", the command the lookup test expects.
  void Entry(const QString& folder, const QString& id, const QString& name) {
    testsupport::writeAll(folder + QStringLiteral("/applications/") + id,
                          ("[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + name.toLower() + " %f\n")
                              .toUtf8());
  }
  QString List() { return path(QStringLiteral("config/mimeapps.list")); }
};

TEST_F(FileTypeRegistryTest, ChoicesChangeOneLineAndComeBackByteForByte) {
  // Each original is changed and then put back, and the result must equal it byte for byte,
  // covering a missing list, other sections, CR LF line ends and a value with several entries.
  const QByteArray cases[] = {
      "",  // no list yet
      "[Default Applications]\ntext/html=firefox.desktop\n",
      "[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\nimage/png=eog.desktop\n",
      "[Added Associations]\ntext/plain=gedit.desktop;\n",  // the section is added, then goes again
      "# the user's notes\r\n[Default Applications]\r\ntext/x-c=code.desktop;\r\n",
      "[Default Applications]\ntext/plain=gedit.desktop;vim.desktop;\n",  // replaced, then given back
  };
  for (const QByteArray& original : cases) {
    SCOPED_TRACE(original.toStdString());
    // The list is removed first, so the empty case really starts without a file.
    QFile::remove(List());
    if (!original.isEmpty()) testsupport::writeAll(List(), original);
    XdgFileTypeRegistry reg(Folders());
    // The earlier choice is kept as an optional, so "no choice" can also be given back below.
    const std::optional<QString> before = reg.userChoice(QStringLiteral("text/plain"));

    QString error;
    ASSERT_TRUE(reg.setUserChoice(QStringLiteral("text/plain"), QStringLiteral("tavrinox.desktop"), &error))
        << error.toStdString();
    const QByteArray changed = testsupport::readAll(List());
    EXPECT_TRUE(changed.contains("text/plain=tavrinox.desktop"));
    // New text follows the original's line ends: CR LF appears only if the original already had
    // it.
    EXPECT_EQ(changed.contains("\r\n"), original.contains("\r\n")) << changed.toStdString();
    EXPECT_EQ(reg.userChoice(QStringLiteral("text/plain")), std::optional<QString>(QStringLiteral("tavrinox.desktop")));

    // Setting the saved choice back, an empty optional when there was none, must undo every byte
    // of the change; for the case without a list, the expected result is empty.
    ASSERT_TRUE(reg.setUserChoice(QStringLiteral("text/plain"), before, &error)) << error.toStdString();
    EXPECT_EQ(testsupport::readAll(List()), original.isEmpty() ? QByteArray() : original);
  }
}

TEST_F(FileTypeRegistryTest, TheHandlerIsTheFirstInstalledEntryTheListsName) {
  Entry(path(QStringLiteral("system")), QStringLiteral("firefox.desktop"), QStringLiteral("Firefox"));
  Entry(path(QStringLiteral("data")), QStringLiteral("gedit.desktop"), QStringLiteral("Gedit"));
  // The system cache names one handler for each of two types, and both entries are installed.
  testsupport::writeAll(path(QStringLiteral("system/applications/mimeinfo.cache")),
                        "[MIME Cache]\ntext/html=firefox.desktop;\ntext/plain=gedit.desktop;\n");
  XdgFileTypeRegistry reg(Folders());
  EXPECT_EQ(reg.handlerOf(QStringLiteral("text/html")), QStringLiteral("firefox.desktop"));
  // A type that no list or cache names has no handler, which is an empty string.
  EXPECT_EQ(reg.handlerOf(QStringLiteral("image/png")), QString());
  // The user's list comes first; an entry that is not installed is passed over.
  testsupport::writeAll(List(), "[Default Applications]\ntext/html=gone.desktop;gedit.desktop;\n");
  // gone.desktop is not installed, so the next name in the user's line is taken.
  EXPECT_EQ(reg.handlerOf(QStringLiteral("text/html")), QStringLiteral("gedit.desktop"));
  EXPECT_EQ(reg.handler(QStringLiteral("gedit.desktop")).name, QStringLiteral("Gedit"));
  EXPECT_EQ(reg.handler(QStringLiteral("gedit.desktop")).command, QStringLiteral("gedit %f"));

  QString error;
  // The entry is installed in the private folders and keeps the quoted path with its blank exactly
  // as given.
  ASSERT_TRUE(reg.installEntry(QStringLiteral("tavrinox.desktop"), QStringLiteral("\"/opt/a b/tavrinox\" %f"), &error));
  ASSERT_TRUE(reg.setUserChoice(QStringLiteral("text/html"), QStringLiteral("tavrinox.desktop"), &error));
  EXPECT_EQ(reg.handlerOf(QStringLiteral("text/html")), QStringLiteral("tavrinox.desktop"));
  EXPECT_EQ(reg.handler(QStringLiteral("tavrinox.desktop")).command, QStringLiteral("\"/opt/a b/tavrinox\" %f"));
  // The user's line now names only the removed entry, so the lookup passes it over and falls back
  // to the system cache.
  reg.removeEntry(QStringLiteral("tavrinox.desktop"));
  EXPECT_EQ(reg.handlerOf(QStringLiteral("text/html")), QStringLiteral("firefox.desktop"));
}

// No private folder defines any types here, so these answers come from the shared MIME database.
TEST_F(FileTypeRegistryTest, ExtensionsComeFromTheSharedDatabase) {
  XdgFileTypeRegistry reg(Folders());
  EXPECT_EQ(reg.typeOf(QStringLiteral("txt")), QStringLiteral("text/plain"));
  // Extensions are matched without regard to letter case.
  EXPECT_EQ(reg.typeOf(QStringLiteral("TXT")), QStringLiteral("text/plain"));
  EXPECT_EQ(reg.typeOf(QStringLiteral("no-such-extension-here")), QString());
  const QStringList all = reg.extensions();
  EXPECT_TRUE(all.contains(QStringLiteral("txt")));
  EXPECT_TRUE(all.contains(QStringLiteral("html")));
  EXPECT_FALSE(reg.description(QStringLiteral("text/plain")).isEmpty());
}

TEST_F(FileTypeRegistryTest, AListThatCannotBeReadOrReplacedIsLeftAlone) {
  XdgFileTypeRegistry reg(Folders());
  QString error;
  // Not UTF-8: the desktop could not read it either, and converting it is not ours to do.
  const QByteArray latin = "[Default Applications]\ntext/plain=\xE9\xE8.desktop\n";
  testsupport::writeAll(List(), latin);
  EXPECT_FALSE(reg.setUserChoice(QStringLiteral("text/plain"), QStringLiteral("tavrinox.desktop"), &error));
  // The failure names the list file, and the bytes in it stay as they were.
  EXPECT_TRUE(error.contains(List())) << error.toStdString();
  EXPECT_EQ(testsupport::readAll(List()), latin);

  const QByteArray good = "[Default Applications]\ntext/plain=gedit.desktop\n";
  testsupport::writeAll(List(), good);
  // A well-formed list that cannot be written must also be left as it is.
  ASSERT_EQ(::chmod(QFile::encodeName(List()).constData(), 0444), 0);
  bool ok = true;
  {
    // The override is off inside this block, so the read-only mode applies to root as well.
    testsupport::WithoutFileAccessOverride asUser;
    ok = reg.setUserChoice(QStringLiteral("text/plain"), QStringLiteral("tavrinox.desktop"), &error);
  }
  ::chmod(QFile::encodeName(List()).constData(), 0644);
  EXPECT_FALSE(ok);
  EXPECT_EQ(testsupport::readAll(List()), good);
}

}  // namespace
