// Multi-replace through the window: the rows in the menu, applying one to the selection,
// and editing the list, which the settings file keeps across windows.
#include <gtest/gtest.h>

#include <QFile>
#include <QMenu>
#include <optional>

#include "FileAccessOverride.h"
#include "document/EditorTestSupport.h"
#include "messages/Catalogs.h"
#include "platform/IniFile.h"
#include "textops/TextOpsWindow.h"

using namespace textopstest;
using tvx::messages::CatalogEntry;
using tvx::messages::CatalogText;
using tvx::platform::ShownBox;

namespace {

// Rows are written straight into the [ReplList] section of the settings file and read back from
// it. The menus are opened the way the user opens them before their items are checked.
class MultiReplaceCommandsTest : public TextOpsWindowTest {
 protected:
  void WriteRows(const QStringList& values) {
    QByteArray text = "[ReplList]\n";
    // Keys are numbered from 1 in list order. writeAll replaces the whole file, so no other
    // section is kept.
    for (int i = 0; i < values.size(); ++i) text += QByteArray::number(i + 1) + '=' + values[i].toUtf8() + '\n';
    testsupport::writeAll(ini(), text);
  }
  QString Stored(int key) {
    // Reads the file again on each call, so it shows what the window wrote to disk.
    return tvx::platform::iniGetValue(tvx::platform::loadIniText(ini()).text, QStringLiteral("ReplList"),
                                      QString::number(key));
  }
  // What the user sees on the way to the rows: the Edit menu, then the multi-replace menu.
  void OpenMenus() {
    // Emits aboutToShow in the order the user opens the menus, before a test reads the items they
    // contain.
    Q_EMIT w->menu(QStringLiteral("mnu_Work"))->aboutToShow();
    Q_EMIT w->menu(QStringLiteral("mnu_MultiRepl"))->aboutToShow();
  }
  // Captions of the items name0, name1, ... while they exist.
  QStringList Captions(const QString& array) {
    QStringList captions;
    // Stops at the first missing index, so this only works while the items are numbered without
    // gaps.
    for (int i = 0;; ++i) {
      QAction* item = w->menuItem(QStringLiteral("%1(%2)").arg(array).arg(i));
      if (!item) break;
      captions << item->text();
    }
    return captions;
  }
  void ExpectMenus(const QStringList& names) {
    // The apply, edit, rename and delete arrays list the same captions. An empty list shows one
    // placeholder, catalog entry (13, 2), with its item disabled, while a non-empty list has its
    // first item enabled.
    const QStringList shown = names.isEmpty() ? QStringList{CatalogEntry(13, 2)} : names;
    for (const char* array : {"mnu_MultiReplS", "mnu_MultiReplEdEdS", "mnu_MultiReplEdNameS", "mnu_MultiReplEdDelS"}) {
      SCOPED_TRACE(array);
      EXPECT_EQ(Captions(QString::fromLatin1(array)), shown);
      EXPECT_EQ(w->menuItem(QStringLiteral("%1(0)").arg(QString::fromLatin1(array)))->isEnabled(), !names.isEmpty());
    }
  }
  // A new window on the same document; rows, when given, are the file's list meanwhile.
  void Restart(std::optional<QStringList> rows = std::nullopt) {
    // The old window is closed before the rows are written, so the new window reads the rows
    // written while no window held the file.
    Close();
    if (rows) WriteRows(*rows);
    w = start({"/edit", path("work/doc.txt")});
    OpenMenus();
  }
  // The most recent box recorded by the fake dialogs. Answers are queued with answerMessage or
  // answerInput before each trigger.
  const ShownBox& LastBox() { return dialogs_.shown().back(); }
};

TEST_F(MultiReplaceCommandsTest, ApplyingARowReplacesTheSelectionInOneStep) {
  WriteRows({QStringLiteral("Раскладка;q;Q;w;W = й;Й;ц;Ц"), QStringLiteral("Строки; #cr# = #sem# "),
             QStringLiteral("Без знака;abc")});
  // A row is a name followed by lists split at "=", for example q to й. Macros in a row are
  // expanded, so the second row turns breaks into ";". The document's "\n" is stored as "\r".
  const struct {
    const char* what;
    int row;
    int selStart, selEnd;
    QString expected;
    std::pair<int, int> selection;
  } cases[] = {
      {"letters of a list", 0, 0, 4, QStringLiteral("йцЙЦ\rx\ry"), {0, 4}},
      {"line breaks become semicolons", 1, 0, 8, QStringLiteral("qwQW;x;y"), {0, 8}},
      {"only the selection", 1, 5, 8, QStringLiteral("qwQW\rx;y"), {5, 8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open(QStringLiteral("qwQW\nx\ny"));
    OpenMenus();
    const QString before = Text();
    Select(c.selStart, c.selEnd);
    const size_t boxes = dialogs_.shown().size();
    Trigger(QStringLiteral("mnu_MultiReplS(%1)").arg(c.row));
    // While a selection exists no dialog may appear, and the change must undo in a single step.
    EXPECT_EQ(dialogs_.shown().size(), boxes);
    EXPECT_EQ(Text(), c.expected);
    EXPECT_EQ(Selection(), c.selection);
    EXPECT_TRUE(w->documentCommands().IsModified());
    ExpectOneUndoStep(before);
  }
}

TEST_F(MultiReplaceCommandsTest, ARowThatChangesNothingLeavesTheDocumentAlone) {
  WriteRows({QStringLiteral("Без знака;abc"), QStringLiteral("Не найдено;z = y")});
  Open(QStringLiteral("abc\nd"));
  OpenMenus();
  // Row 0 has no "=" part and row 1 finds nothing. Neither may leave an undo step or set the
  // modified flag.
  for (int row = 0; row < 2; ++row) {
    SCOPED_TRACE(row);
    Select(1, 5);
    Trigger(QStringLiteral("mnu_MultiReplS(%1)").arg(row));
    EXPECT_EQ(Text(), QStringLiteral("abc\rd"));
    EXPECT_EQ(Selection(), (std::pair{1, 5}));
    EXPECT_FALSE(edit().CanUndo());
    EXPECT_FALSE(w->documentCommands().IsModified());
  }
}

TEST_F(MultiReplaceCommandsTest, WithoutASelectionItAsksForTheWholeText) {
  WriteRows({QStringLiteral("Раскладка;q;w = й;ц")});
  Open(QStringLiteral("qw\nwq"));
  OpenMenus();
  Select(1, 1);
  // With an empty selection a yes/no question comes first. No leaves the text and the undo history
  // untouched.
  dialogs_.answerMessage(MsgResult::No);
  Trigger(QStringLiteral("mnu_MultiReplS(0)"));
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(LastBox().text, CatalogEntry(5, 3));
  EXPECT_EQ(LastBox().buttons, tvx::platform::MsgButtons::YesNo);
  EXPECT_EQ(Text(), QStringLiteral("qw\rwq"));
  EXPECT_FALSE(edit().CanUndo());

  dialogs_.answerMessage(MsgResult::Yes);
  Trigger(QStringLiteral("mnu_MultiReplS(0)"));
  EXPECT_EQ(Text(), QStringLiteral("йц\rцй"));
  // Yes applies the row to the whole text and selects all of it, 0 to 5.
  EXPECT_EQ(Selection(), (std::pair{0, 5}));
  EXPECT_EQ(dialogs_.unanswered(), 0);
  ExpectOneUndoStep(QStringLiteral("qw\rwq"));
}

TEST_F(MultiReplaceCommandsTest, TheMenusListTheStoredRows) {
  WriteRows({QStringLiteral("Первая;a = b"), QStringLiteral(";c = d"), QStringLiteral("Третья & Ко;e = f"),
             QString(), QStringLiteral("После пропуска;g = h")});
  Open(QStringLiteral("x"));
  OpenMenus();
  // An unnamed row gets catalog entry (13, 3), and "&" is doubled so the menu shows it rather than
  // taking it as a shortcut marker. Reading stops at the empty fourth key, so the fifth row is not
  // listed.
  ExpectMenus({QStringLiteral("Первая"), CatalogEntry(13, 3), QStringLiteral("Третья && Ко")});

  // An empty list leaves the disabled placeholder everywhere.
  Restart(QStringList{});
  ExpectMenus({});
}

TEST_F(MultiReplaceCommandsTest, AddedRowsAreNumberedStoredAndOfferTheLastContent) {
  WriteRows({});
  Open(QStringLiteral("ab"));
  OpenMenus();
  // Cancel (nullopt) and an empty answer both add nothing, so key 1 stays empty.
  for (const std::optional<QString>& nothing : {std::optional<QString>(), std::optional<QString>(QString())}) {
    dialogs_.answerInput(nothing);
    Trigger(QStringLiteral("mnu_MultiReplEdS(0)"));
  }
  EXPECT_EQ(Stored(1), QString());
  dialogs_.answerInput(QStringLiteral("a = 1"));
  Trigger(QStringLiteral("mnu_MultiReplEdS(0)"));
  EXPECT_EQ(LastBox().title, CatalogEntry(17, 3));
  EXPECT_EQ(LastBox().text, CatalogEntry(17, 5) + CatalogEntry(17, 4));
  EXPECT_EQ(LastBox().initialText, QString());
  dialogs_.answerInput(QStringLiteral("b = 2"));
  Trigger(QStringLiteral("mnu_MultiReplEdS(0)"));
  EXPECT_EQ(LastBox().initialText, QStringLiteral("a = 1"));
  // Each added row gets a generated name numbered by its position, and the next add offers the
  // last content entered as its default.
  EXPECT_EQ(Stored(1), QStringLiteral("Мульти-замена 1;a = 1"));
  EXPECT_EQ(Stored(2), QStringLiteral("Мульти-замена 2;b = 2"));

  OpenMenus();
  ExpectMenus({QStringLiteral("Мульти-замена 1"), QStringLiteral("Мульти-замена 2")});
  Select(0, 2);
  Trigger(QStringLiteral("mnu_MultiReplS(1)"));
  EXPECT_EQ(Text(), QStringLiteral("a2"));

  // After a restart the same rows come from the file and still apply.
  Restart();
  ExpectMenus({QStringLiteral("Мульти-замена 1"), QStringLiteral("Мульти-замена 2")});
  Select(0, 2);
  Trigger(QStringLiteral("mnu_MultiReplS(0)"));
  EXPECT_EQ(Text(), QStringLiteral("1b"));
}

TEST_F(MultiReplaceCommandsTest, EditAndRenameChangeOneRowInTheFile) {
  WriteRows({QStringLiteral("Первая;a = 1"), QStringLiteral("Вторая;b = 2")});
  Open(QStringLiteral("ab"));
  OpenMenus();

  dialogs_.answerInput(QStringLiteral("b = 3"));
  Trigger(QStringLiteral("mnu_MultiReplEdEdS(1)"));
  EXPECT_EQ(LastBox().text, CatalogText(17, 1, {QStringLiteral("Вторая")}) + CatalogEntry(17, 4));
  EXPECT_EQ(LastBox().initialText, QStringLiteral("b = 2"));
  // Editing keeps the row's name and key and replaces only its content.
  EXPECT_EQ(Stored(2), QStringLiteral("Вторая;b = 3"));
  dialogs_.answerInput(QString());  // an empty answer keeps the content
  Trigger(QStringLiteral("mnu_MultiReplEdEdS(1)"));
  EXPECT_EQ(Stored(2), QStringLiteral("Вторая;b = 3"));

  // A ";" cannot be part of a stored name.
  dialogs_.answerInput(QStringLiteral("Новая; имя"));
  Trigger(QStringLiteral("mnu_MultiReplEdNameS(0)"));
  EXPECT_EQ(LastBox().text, CatalogEntry(17, 2));
  EXPECT_EQ(LastBox().initialText, QStringLiteral("Первая"));
  // The ";" becomes "," because ";" ends the name in a stored row. The apply item's caption
  // updates at once.
  EXPECT_EQ(Stored(1), QStringLiteral("Новая, имя;a = 1"));
  EXPECT_EQ(w->menuItem(QStringLiteral("mnu_MultiReplS(0)"))->text(), QStringLiteral("Новая, имя"));
  OpenMenus();
  ExpectMenus({QStringLiteral("Новая, имя"), QStringLiteral("Вторая")});

  // A name of blanks is kept for now and read back as unnamed.
  dialogs_.answerInput(QStringLiteral("   "));
  Trigger(QStringLiteral("mnu_MultiReplEdNameS(1)"));
  // The blank name is stored as typed, is read back as unnamed, and its content still applies.
  Restart();
  ExpectMenus({QStringLiteral("Новая, имя"), CatalogEntry(13, 3)});
  Select(0, 2);
  Trigger(QStringLiteral("mnu_MultiReplS(1)"));
  EXPECT_EQ(Text(), QStringLiteral("a3"));
}

TEST_F(MultiReplaceCommandsTest, DeletingTheMiddleRowMovesTheLaterOnesUp) {
  WriteRows({QStringLiteral("Один;a = 1"), QStringLiteral("Два;b = 2"), QStringLiteral("Три;c = 3")});
  Open(QStringLiteral("abc"));
  OpenMenus();

  dialogs_.answerMessage(MsgResult::No);
  Trigger(QStringLiteral("mnu_MultiReplEdDelS(1)"));
  EXPECT_EQ(LastBox().text, CatalogText(17, 0, {QStringLiteral("Два")}));
  EXPECT_EQ(LastBox().title, CatalogEntry(17, 3));
  EXPECT_EQ(LastBox().icon, tvx::platform::MsgIcon::Question);
  // No keeps the row, and the question names the row it would have deleted.
  EXPECT_EQ(Stored(2), QStringLiteral("Два;b = 2"));

  dialogs_.answerMessage(MsgResult::Yes);
  Trigger(QStringLiteral("mnu_MultiReplEdDelS(1)"));
  EXPECT_EQ(Stored(1), QStringLiteral("Один;a = 1"));
  EXPECT_EQ(Stored(2), QStringLiteral("Три;c = 3"));
  // Yes removes key 2 and moves the later keys down, leaving no key 3. Apply index 1 now means
  // Три.
  EXPECT_EQ(Stored(3), QString());
  EXPECT_EQ(Captions(QStringLiteral("mnu_MultiReplS")), (QStringList{QStringLiteral("Один"), QStringLiteral("Три")}));
  OpenMenus();
  ExpectMenus({QStringLiteral("Один"), QStringLiteral("Три")});
  Select(0, 3);
  Trigger(QStringLiteral("mnu_MultiReplS(1)"));
  EXPECT_EQ(Text(), QStringLiteral("ab3"));

  Restart();
  ExpectMenus({QStringLiteral("Один"), QStringLiteral("Три")});
  // Down to nothing: the placeholder comes back and the file's list is empty.
  for (int i = 0; i < 2; ++i) {
    dialogs_.answerMessage(MsgResult::Yes);
    Trigger(QStringLiteral("mnu_MultiReplEdDelS(0)"));
  }
  // Deleting down to nothing empties the file's list, and the placeholder returns both now and
  // after a restart.
  EXPECT_EQ(Stored(1), QString());
  OpenMenus();
  ExpectMenus({});
  Restart();
  ExpectMenus({});
}

TEST_F(MultiReplaceCommandsTest, ARowTheFileWouldCutIsRefused) {
  WriteRows({QStringLiteral("Первая;a = 1")});
  Open(QStringLiteral("a"));
  OpenMenus();
  // 300 characters of content give a row the settings file would cut. Adding and editing both warn
  // and store nothing, and every queued answer is used.
  const QString tooLong = QStringLiteral("a = ") + QString(300, u'x');
  dialogs_.answerInput(tooLong);
  dialogs_.answerMessage(MsgResult::Ok);
  Trigger(QStringLiteral("mnu_MultiReplEdS(0)"));
  EXPECT_EQ(LastBox().icon, tvx::platform::MsgIcon::Warning);
  EXPECT_EQ(Stored(2), QString());
  dialogs_.answerInput(tooLong);
  dialogs_.answerMessage(MsgResult::Ok);
  Trigger(QStringLiteral("mnu_MultiReplEdEdS(0)"));
  EXPECT_EQ(LastBox().icon, tvx::platform::MsgIcon::Warning);
  EXPECT_EQ(Stored(1), QStringLiteral("Первая;a = 1"));
  EXPECT_EQ(Captions(QStringLiteral("mnu_MultiReplS")), QStringList{QStringLiteral("Первая")});
  EXPECT_EQ(dialogs_.unanswered(), 0);
}

TEST_F(MultiReplaceCommandsTest, ASettingsFileThatCannotBeWrittenIsReported) {
  WriteRows({QStringLiteral("Первая;a = 1")});
  Open(QStringLiteral("a"));
  OpenMenus();
  const QFile::Permissions permissions = QFile::permissions(home());
  // The home folder becomes read-only for its owner and is restored right after the trigger,
  // before any check runs.
  QFile::setPermissions(home(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  {
    testsupport::WithoutFileAccessOverride asAnyUser;  // root too cannot write there
    dialogs_.answerInput(QStringLiteral("b = 2"));
    dialogs_.answerMessage(MsgResult::Ok);
    Trigger(QStringLiteral("mnu_MultiReplEdS(0)"));
  }
  QFile::setPermissions(home(), permissions);
  EXPECT_EQ(LastBox().icon, tvx::platform::MsgIcon::Error);
  // The error box text begins with catalog text (14, 10) naming the ini file, and nothing is
  // stored under key 2.
  EXPECT_TRUE(LastBox().text.startsWith(CatalogText(14, 10, {ini()}))) << LastBox().text.toStdString();
  EXPECT_EQ(Stored(2), QString());
  EXPECT_EQ(dialogs_.unanswered(), 0);
}

TEST_F(MultiReplaceCommandsTest, AltRPopsTheMenuUpInEditModeOnly) {
  WriteRows({QStringLiteral("Первая;a = 1"), QStringLiteral("Вторая;b = 2")});
  Open(QStringLiteral("ab"));
  QMenu* menu = w->menu(QStringLiteral("mnu_MultiRepl"));
  edit().SetFocus();
  // In edit mode Alt+R pops up the multi-replace menu with its items filled, and no "r" reaches
  // the text.
  editortest::pressKey(edit(), Qt::Key_R, Qt::AltModifier, QStringLiteral("r"));
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(Captions(QStringLiteral("mnu_MultiReplS")), (QStringList{QStringLiteral("Первая"), QStringLiteral("Вторая")}));
  EXPECT_EQ(Captions(QStringLiteral("mnu_MultiReplEdDelS")), (QStringList{QStringLiteral("Первая"), QStringLiteral("Вторая")}));
  menu->hide();
  EXPECT_EQ(Text(), QStringLiteral("ab"));

  // With edit mode off, the same key leaves the menu hidden.
  w->documentCommands().SetEditMode(false);
  edit().SetFocus();
  editortest::pressKey(edit(), Qt::Key_R, Qt::AltModifier, QStringLiteral("r"));
  EXPECT_FALSE(menu->isVisible());
}

}  // namespace
