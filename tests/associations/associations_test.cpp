// File types taken over by the program and given back, on an in-memory type table: the
// user's previous choice is kept exactly and returns exactly, the texts the dialog shows,
// and failures that leave everything as it was.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "associations/Associations.h"
#include "platform/IniFile.h"

namespace {

using namespace tvx::associations;
using tvx::platform::FakeFileTypeRegistry;
using tvx::platform::TypeHandler;

// Each test starts from a fresh temporary home and this in-memory type table, so every expected
// string below follows from SetUp.
class AssociationsTest : public testsupport::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    // "htm" and "html" share text/html, so taking either one takes the whole type and both show as
    // the program's own in the list.
    reg.types = {{"txt", "text/plain"}, {"log", "text/x-log"}, {"htm", "text/html"}, {"html", "text/html"},
                 {"png", "image/png"}};
    // Only text/plain and text/html have descriptions; text/x-log and image/png have none, which
    // the association text falls back on.
    reg.descriptions = {{"text/plain", "Plain text document"}, {"text/html", "HTML document"}};
    reg.handlers = {{"gedit.desktop", TypeHandler{"gedit.desktop", "Text Editor", "gedit %U"}},
                    {"firefox.desktop", TypeHandler{"firefox.desktop", "Firefox", "firefox %u"}}};
    // text/html is opened only through the system default: the user has no choice of their own for
    // it that would need keeping.
    reg.systemDefaults = {{"text/html", "firefox.desktop"}};
    // text/plain is the only type with a user's own choice; this exact string, trailing semicolon
    // included, is what the backup must hold and later give back.
    reg.choices = {{"text/plain", "gedit.desktop;"}};
  }
  // A new place is built on each call from the shared fake table, the ini file in the temporary
  // home and an executable path, which shows up quoted in the handler command.
  AssociationPlace place() { return {reg, path(QStringLiteral("Tavrinox.ini")), QStringLiteral("/opt/t/tavrinox")}; }
  // Reads the ini file from disk on every call, so a test sees what was written; found tells a
  // missing key from one that is present but empty.
  QString Backup(const QString& type, bool* found = nullptr) {
    return tvx::platform::iniGetWholeValue(tvx::platform::loadIniText(path(QStringLiteral("Tavrinox.ini"))).text,
                                           kBackupSection, type, found);
  }
  // snapshot is passed by reference because ApplyAssociations updates it to what was actually
  // applied, and the tests check it afterwards.
  bool Apply(const QStringList& items, std::vector<bool> checked, std::vector<bool>& snapshot,
             QStringList* failures = nullptr) {
    return ApplyAssociations(place(), items, checked, snapshot, failures);
  }

  // Shared by every place() call, so a change made through one call is seen by the next.
  FakeFileTypeRegistry reg;
};

TEST_F(AssociationsTest, TakingATypeKeepsTheUsersChoiceAndRemovingGivesItBackExactly) {
  // Three starting points: a type with the user's own choice, one with only a system default, and
  // one that nothing opens; the last two keep the same marker, which a later test compares with
  // kNoPreviousChoice.
  struct Case {
    const char* ext;
    const char* type;
    std::optional<QString> before;  // the user's own choice
    const char* kept;               // what the backup holds
  } cases[] = {
      {"txt", "text/plain", QStringLiteral("gedit.desktop;"), "gedit.desktop;"},
      {"htm", "text/html", std::nullopt, "New MyExt"},  // the system's default alone
      {"log", "text/x-log", std::nullopt, "New MyExt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ext);
    const QString type = QString::fromLatin1(c.type);
    QString error;
    ASSERT_TRUE(Associate(place(), QString::fromLatin1(c.ext), false, nullptr, &error)) << error.toStdString();
    // After taking a type, both the stored user choice and the handler the table resolves name the
    // program's own desktop id.
    EXPECT_EQ(reg.userChoice(type), std::optional<QString>(kDesktopId));
    EXPECT_EQ(reg.handlerOf(type), kDesktopId);
    // The command is the quoted executable path followed by %f for a single file.
    EXPECT_EQ(reg.handler(kDesktopId).command, QStringLiteral("\"/opt/t/tavrinox\" %f"));
    EXPECT_EQ(Backup(type), QString::fromLatin1(c.kept));
    // Taking it again changes nothing: the backup still names the user's handler.
    ASSERT_TRUE(Associate(place(), QString::fromLatin1(c.ext), false, nullptr, &error));
    EXPECT_EQ(Backup(type), QString::fromLatin1(c.kept));

    // Removal puts back exactly what was there before: the original string for txt, and no user
    // choice at all for htm and log, which leaves htm to its system default.
    ASSERT_TRUE(RemoveAssociation(place(), QString::fromLatin1(c.ext), &error)) << error.toStdString();
    EXPECT_EQ(reg.userChoice(type), c.before);
    // found starts as true, so the expectation below holds only if Backup cleared it: the key has
    // to be deleted, not just emptied.
    bool found = true;
    Backup(type, &found);
    EXPECT_FALSE(found);
  }
}

// The program never took txt here, so removing it must leave the user's own choice alone; an
// extension the table does not know is also a success, not an error.
TEST_F(AssociationsTest, RemovingATypeTheProgramDoesNotOpenChangesNothing) {
  QString error;
  ASSERT_TRUE(RemoveAssociation(place(), QStringLiteral("txt"), &error));
  EXPECT_EQ(reg.userChoice(QStringLiteral("text/plain")), std::optional<QString>(QStringLiteral("gedit.desktop;")));
  EXPECT_TRUE(RemoveAssociation(place(), QStringLiteral("nosuchext"), &error));
}

// txt is taken first so that the cases cover both a type the program opens and types it does not.
TEST_F(AssociationsTest, TheAssociationBoxTellsWhatIsAndWhatWouldBe) {
  QString error;
  ASSERT_TRUE(Associate(place(), QStringLiteral("txt"), false, nullptr, &error));
  // The box shows a name followed by the command in parentheses; for the program's own type the
  // name is the program's.
  const QString ours = QStringLiteral("Tavrinox (\"/opt/t/tavrinox\" %f)");
  struct Case {
    const char* ext;
    bool checked;
    QString text;
  } cases[] = {
      {"txt", true, ours},                                                          // ours, staying ours
      {"txt", false, QStringLiteral("Text Editor (gedit %U)")},                     // what removing gives back
      {"htm", false, QStringLiteral("Firefox (firefox %u)")},                       // not ours
      {"htm", true, QStringLiteral("HTML document (\"/opt/t/tavrinox\" %f)")},      // what taking it would give
      {"png", true, QStringLiteral("Tavrinox Document (\"/opt/t/tavrinox\" %f)")},  // a type without description
      {"png", false, QString()},                                                    // nobody opens it
      {"zzz", false, QString()},                                                    // unknown to the desktop
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ext) + (c.checked ? " checked" : " unchecked"));
    // checked is the state the box would be in: an unchecked txt shows the handler that restoring
    // the backup would give, a checked htm shows the type's description with the program's
    // command, and png, which has no description, falls back to a fixed document name.
    EXPECT_EQ(AssociationText(place(), QString::fromLatin1(c.ext), c.checked), c.text);
  }
}

TEST_F(AssociationsTest, TheListShowsEveryTypeOrOnlyTheProgramsOwn) {
  QString error;
  ASSERT_TRUE(Associate(place(), QStringLiteral("htm"), false, nullptr, &error));
  // true lists every extension in the table in sorted order; htm and html are both checked because
  // taking htm took text/html.
  const ExtensionList all = ListExtensions(place(), true);
  EXPECT_EQ(all.items, (QStringList{"htm", "html", "log", "png", "txt"}));
  EXPECT_EQ(all.checked, (std::vector<bool>{true, true, false, false, false}));
  // false keeps only the extensions whose type the program opens.
  const ExtensionList own = ListExtensions(place(), false);
  // Extensions of one type go together.
  EXPECT_EQ(own.items, (QStringList{"htm", "html"}));
  EXPECT_EQ(own.checked, (std::vector<bool>{true, true}));
}

TEST_F(AssociationsTest, ApplyingChangesOnlyWhatDiffersAndTheLastRemovalClearsTheBackups) {
  const QStringList items{"log", "png", "txt"};
  std::vector<bool> snapshot{false, false, false};
  // When nothing differs from the snapshot, Apply returns false and does nothing.
  EXPECT_FALSE(Apply(items, {false, false, false}, snapshot));
  // Taking log and txt: txt's backup holds the user's string, and log's holds the marker for "no
  // previous choice".
  ASSERT_TRUE(Apply(items, {true, false, true}, snapshot));
  EXPECT_EQ(snapshot, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(Backup(QStringLiteral("text/plain")), QStringLiteral("gedit.desktop;"));
  EXPECT_EQ(Backup(QStringLiteral("text/x-log")), kNoPreviousChoice);

  // Unchecking only log; the program's desktop entry must stay because txt still uses it.
  ASSERT_TRUE(Apply(items, {false, false, true}, snapshot));
  EXPECT_TRUE(reg.handlers.contains(kDesktopId));  // txt still needs the entry
  // The last removal empties the backup section, deletes the desktop entry and gives txt back the
  // user's choice.
  ASSERT_TRUE(Apply(items, {false, false, false}, snapshot));
  EXPECT_TRUE(tvx::platform::iniKeys(tvx::platform::loadIniText(path(QStringLiteral("Tavrinox.ini"))).text,
                                     kBackupSection)
                  .isEmpty());
  EXPECT_FALSE(reg.handlers.contains(kDesktopId));
  EXPECT_EQ(reg.userChoice(QStringLiteral("text/plain")), std::optional<QString>(QStringLiteral("gedit.desktop;")));
}

TEST_F(AssociationsTest, AFailedChangeLeavesNoTraceAndIsTriedAgain) {
  // From here on every write to the fake table fails with this message.
  reg.failWrites = QStringLiteral("mimeapps.list: Permission denied");
  const QStringList items{"txt", "zzz"};
  // zzz maps to an empty type, so it fails for a reason of its own, not because of the write
  // failure.
  reg.types.insert(QStringLiteral("zzz"), QString());  // listed, but the desktop knows no type for it
  std::vector<bool> snapshot{false, false};
  QStringList failures;
  // Apply still returns true here; failures gets one message per failed item, in item order.
  EXPECT_TRUE(Apply(items, {true, true}, snapshot, &failures));
  ASSERT_EQ(failures.size(), 2);
  EXPECT_TRUE(failures[0].contains(QStringLiteral("Permission denied")));
  EXPECT_TRUE(failures[1].contains(QStringLiteral("zzz")));
  // The snapshot is left as it was, so the next Apply still sees both items as changes to make.
  EXPECT_EQ(snapshot, (std::vector<bool>{false, false}));
  EXPECT_EQ(reg.userChoice(QStringLiteral("text/plain")), std::optional<QString>(QStringLiteral("gedit.desktop;")));
  bool found = true;
  Backup(QStringLiteral("text/plain"), &found);
  // A failed take must not leave a backup behind either.
  EXPECT_FALSE(found);

  reg.failWrites.clear();
  failures.clear();
  // With writes working again, txt still differs from the snapshot and is tried again; zzz is now
  // unchecked, so it adds no failure.
  EXPECT_TRUE(Apply(items, {true, false}, snapshot, &failures));
  EXPECT_TRUE(failures.isEmpty());
  EXPECT_EQ(reg.handlerOf(QStringLiteral("text/plain")), kDesktopId);
}

}  // namespace
