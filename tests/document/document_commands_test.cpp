// Opening, editing and saving documents in the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <csignal>
#include <sys/stat.h>
#include <sys/resource.h>

#include "FileAccessOverride.h"
#include "PipeGuard.h"
#include "WindowFixture.h"
#include "search/SearchEngine.h"
#include "document/HSRichEdit.h"
#include "encodings/EncodingTable.h"
#include "platform/FileAccess.h"
#include "platform/IcuConvert.h"
#include "search/SearchBar.h"
#include "messages/Catalogs.h"
#include "shell/MenuBar.h"

using namespace tvx;
using platform::MsgResult;

namespace {

// Windows come from start() with command-line arguments; answers to dialogs are queued before the
// action that shows them, and dialogs_ records every dialog shown.
class LifecycleTest : public testsupport::WindowTest {
 protected:
  // Text typed by the user: through the editor, so that the change is seen.
  void typeText(shell::MainWindow& w, const QString& text) {
    // Selection (-1, -1) puts the caret at the end, so the tests append text (for example "a"
    // becomes "ac").
    w.TextCmd()->SetSelection(-1, -1);
    w.TextCmd()->SetSelText(text);
    // Events are processed so that the window sees the change and updates the modified state and
    // the title.
    QApplication::processEvents();
  }
  // An empty string when no dialog has been shown yet.
  QString lastMessage() const { return dialogs_.shown().empty() ? QString() : dialogs_.shown().back().text; }
};

TEST_F(LifecycleTest, OpensFromTheCommandLineEditsAndSavesWithABackup) {
  // Settings are written before start() so the window reads them at startup; IsSaveBak is what
  // produces notes.txt.bak below.
  testsupport::writeAll(ini(), "[Setup]\r\nIsSaveBak=-1\r\nIsLoadEdit=-1\r\n");
  // The file is in code page 1251, and the text has to come back through detection, since no
  // encoding is given.
  const QByteArray original = platform::encodeCodePage(QStringLiteral("Первая строка\r\nвторая\r\n"), 1251);
  testsupport::writeAll(path("work/notes.txt"), original);
  auto w = start({"notes.txt"});  // a bare name: the current folder
  EXPECT_EQ(w->windowTitle(), QStringLiteral("notes.txt - Tavrinox"));
  EXPECT_EQ(w->TextCmd()->Text(), QStringLiteral("Первая строка\r\nвторая\r\n"));
  EXPECT_FALSE(w->documentCommands().IsModified());

  typeText(*w, QStringLiteral("третья"));
  EXPECT_TRUE(w->documentCommands().IsModified());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("notes.txt <изменен> - Tavrinox"));
  EXPECT_TRUE(w->menuItem("mnu_Save")->isEnabled());

  // Save re-encodes in 1251; the typed text ends without a line break, so the file ends without
  // one too.
  ASSERT_TRUE(w->documentCommands().SaveCommand());
  // The backup holds the bytes from before the save.
  EXPECT_EQ(testsupport::readAll(path("work/notes.txt.bak")), original);
  EXPECT_EQ(testsupport::readAll(path("work/notes.txt")),
            platform::encodeCodePage(QStringLiteral("Первая строка\r\nвторая\r\nтретья"), 1251));
  EXPECT_FALSE(w->documentCommands().IsModified());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("notes.txt - Tavrinox"));
  EXPECT_FALSE(w->documentCommands().SaveToPath(path("work/notes.txt"))) << "an unchanged document writes nothing";
  EXPECT_TRUE(dialogs_.shown().empty());
  EXPECT_TRUE(w->close());
}

TEST_F(LifecycleTest, LinuxLineEndsStayAndAMissingFileIsReported) {
  testsupport::writeAll(path("work/unix.txt"), "one\ntwo\n");
  // /edit opens the file in edit mode.
  auto w = start({"/edit", path("work/unix.txt")});
  typeText(*w, QStringLiteral("three"));
  ASSERT_TRUE(w->documentCommands().SaveCommand());
  // Linux line ends stay "\n"; they are not turned into CRLF.
  EXPECT_EQ(testsupport::readAll(path("work/unix.txt")), QByteArray("one\ntwo\nthree"));
  // -1 lets the program detect the encoding; for a missing file the message names the full path.
  EXPECT_FALSE(w->documentCommands().OpenDocument(path("work/none.txt"), -1));
  EXPECT_EQ(lastMessage(), QStringLiteral("Файл '%1' не найден для открытия!").arg(path("work/none.txt")));
  EXPECT_EQ(w->document().fileName, QStringLiteral("unix.txt")) << "the current document stays";
  EXPECT_TRUE(w->close());
}

TEST_F(LifecycleTest, TheSaveQuestionOnCloseAndAlwaysSave) {
  testsupport::writeAll(path("work/a.txt"), "a");
  {
    auto w = start({"/edit", path("work/a.txt")});
    typeText(*w, QStringLiteral("b"));
    // Cancel to the save question keeps the window open; No then closes it without writing.
    dialogs_.answerMessage(MsgResult::Cancel);
    EXPECT_FALSE(w->close()) << "Cancel keeps the window";
    EXPECT_EQ(lastMessage(), QStringLiteral("Сохранить изменения в файле:\r\n\r\n'%1' ?").arg(path("work/a.txt")));
    dialogs_.answerMessage(MsgResult::No);
    EXPECT_TRUE(w->close());
    EXPECT_EQ(testsupport::readAll(path("work/a.txt")), QByteArray("a"));
  }
  // With IsAlwaysSave, a close saves without asking.
  settings::WriteIniString("Setup", "IsAlwaysSave", "-1", ini());
  auto w = start({"/edit", path("work/a.txt")});
  typeText(*w, QStringLiteral("c"));
  // The number of dialogs before closing; if it is unchanged afterwards, no question was asked.
  const size_t before = dialogs_.shown().size();
  EXPECT_TRUE(w->close());
  EXPECT_EQ(dialogs_.shown().size(), before) << "saved without asking";
  EXPECT_EQ(testsupport::readAll(path("work/a.txt")), QByteArray("ac"));
}

TEST_F(LifecycleTest, ReadOnlyFilesAskAndStayReadOnly) {
  testsupport::writeAll(path("work/ro.txt"), "x");
  // Read bits only for owner and group; no one has write permission.
  QFile::setPermissions(path("work/ro.txt"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
  testsupport::WithoutFileAccessOverride asAnyUser;  // root too finds the file read-only
  ASSERT_FALSE(platform::IsWritableByUser(path("work/ro.txt")));
  auto w = start({"/edit", path("work/ro.txt")});
  typeText(*w, QStringLiteral("y"));
  // Yes to the read-only question is queued before Save shows it.
  dialogs_.answerMessage(MsgResult::Yes);
  ASSERT_TRUE(w->documentCommands().SaveCommand());
  EXPECT_EQ(lastMessage(), QStringLiteral("Для файла '%1'\r\nустановлен атрибут: только для чтения!\r\n\r\nВсе равно сохранить?")
                               .arg(path("work/ro.txt")));
  EXPECT_EQ(testsupport::readAll(path("work/ro.txt")), QByteArray("xy"));
  // Saving over the read-only file leaves it read-only.
  EXPECT_FALSE(platform::IsWritableByUser(path("work/ro.txt")));
  EXPECT_TRUE(w->close());
}

TEST_F(LifecycleTest, TextTheCodePageCannotHoldIsNotLostSilently) {
  testsupport::writeAll(path("work/w.txt"), platform::encodeCodePage(QStringLiteral("текст"), 1251));
  auto w = start({"/edit", path("work/w.txt")});
  // The file was detected as code page 1251.
  ASSERT_EQ(process_->encoding.table[size_t(process_->encoding.currentEncoding)].codePage, 1251);
  // These characters have no place in code page 1251.
  typeText(*w, QStringLiteral(" 中文"));
  // No to the question, so nothing is written and the document stays modified.
  dialogs_.answerMessage(MsgResult::No);
  EXPECT_FALSE(w->documentCommands().SaveCommand());
  // The message quotes the character that cannot be written.
  EXPECT_TRUE(lastMessage().contains(QStringLiteral("'中'")));
  EXPECT_EQ(testsupport::readAll(path("work/w.txt")), platform::encodeCodePage(QStringLiteral("текст"), 1251));
  EXPECT_TRUE(w->documentCommands().IsModified());
  // Two Yes answers are queued, and the save goes through only after both.
  dialogs_.answerMessage(MsgResult::Yes);
  dialogs_.answerMessage(MsgResult::Yes);
  EXPECT_TRUE(w->documentCommands().SaveCommand());
  // Each character the code page cannot hold is written as '?'.
  EXPECT_EQ(testsupport::readAll(path("work/w.txt")), platform::encodeCodePage(QStringLiteral("текст ??"), 1251));
  EXPECT_TRUE(w->close());
}

TEST_F(LifecycleTest, AFailedWriteKeepsTheFileAndTheChanges) {
  testsupport::writeAll(path("work/f.txt"), "keep");
  auto w = start({"/edit", path("work/f.txt")});
  typeText(*w, QStringLiteral("!"));
  // The target folder does not exist, so the write fails.
  dialogs_.answerFile(platform::FileDialogResult{path("work/no/such/folder.txt"), 0});
  EXPECT_FALSE(w->documentCommands().SaveAsCommand());
  EXPECT_TRUE(lastMessage().startsWith(
      QStringLiteral("Возникла ошибка при сохранении файла '%1' !").arg(path("work/no/such/folder.txt"))));
  // The failed Save As keeps the old path and the unsaved changes.
  EXPECT_EQ(w->document().fullPath, path("work/f.txt"));
  EXPECT_TRUE(w->documentCommands().IsModified());
  EXPECT_EQ(testsupport::readAll(path("work/f.txt")), QByteArray("keep"));
  // No to the save question when closing, so the window closes.
  dialogs_.answerMessage(MsgResult::No);
  EXPECT_TRUE(w->close());
}

TEST_F(LifecycleTest, SaveAsAsksBeforeReplacingAndRefusesTheOwnFileInViewMode) {
  testsupport::writeAll(path("work/src.txt"), "source");
  testsupport::writeAll(path("work/dst.txt"), "other");
  // /list opens in view mode.
  auto w = start({"/list", path("work/src.txt")});
  dialogs_.answerFile(platform::FileDialogResult{path("work/src.txt"), 0});
  // Choosing the program's own file in view mode is refused; Ok dismisses the refusal.
  dialogs_.answerMessage(MsgResult::Ok);
  EXPECT_FALSE(w->documentCommands().SaveAsCommand());
  EXPECT_EQ(lastMessage(), QStringLiteral("Нельзя сохранить файл, открытый программой в режиме просмотра!"));
  dialogs_.answerFile(platform::FileDialogResult{path("work/dst.txt"), 0});
  // No to the question about replacing dst.txt leaves it untouched.
  dialogs_.answerMessage(MsgResult::No);
  EXPECT_FALSE(w->documentCommands().SaveAsCommand());
  EXPECT_EQ(testsupport::readAll(path("work/dst.txt")), QByteArray("other"));
  dialogs_.answerFile(platform::FileDialogResult{path("work/dst.txt"), 0});
  // Yes replaces dst.txt, and it becomes the document.
  dialogs_.answerMessage(MsgResult::Yes);
  EXPECT_TRUE(w->documentCommands().SaveAsCommand());
  EXPECT_EQ(testsupport::readAll(path("work/dst.txt")), QByteArray("source"));
  EXPECT_EQ(w->windowTitle(), QStringLiteral("dst.txt - Tavrinox"));
  // Every queued answer was used: no dialog was skipped and no extra one shown.
  EXPECT_EQ(dialogs_.unanswered(), 0);
  EXPECT_TRUE(w->close());
}

TEST_F(LifecycleTest, NamesWithBlanksCyrillicOrALeadingDashAndFileAddresses) {
  // A blank, Cyrillic letters and a leading dash, each given as a command-line argument.
  for (const char* name : {"my notes.txt", "заметки.txt", "-dash.txt"}) {
    const QString file = path("work/") + QString::fromUtf8(name);
    testsupport::writeAll(file, "ok");
    auto w = start({"/edit", file});
    EXPECT_EQ(w->document().fullPath, file) << name;
    EXPECT_EQ(w->TextCmd()->Text(), QStringLiteral("ok")) << name;
    EXPECT_TRUE(w->close());
  }
  auto w = start({});
  // A file URL with a fragment: the path is decoded and the fragment is kept apart as webAnchor.
  ASSERT_TRUE(w->documentCommands().OpenDocument(QUrl::fromLocalFile(path("work/my notes.txt")).toString() + "#part", -1));
  EXPECT_EQ(w->document().fullPath, path("work/my notes.txt"));
  EXPECT_EQ(w->document().webAnchor, QStringLiteral("#part"));
  // Opening with other letter case finds the file, and the name shown is the spelling on disk.
  ASSERT_TRUE(w->documentCommands().OpenDocument(path("work/MY NOTES.TXT"), -1)) << "the spelling on disk is found";
  EXPECT_EQ(w->document().fileName, QStringLiteral("my notes.txt"));
  EXPECT_TRUE(w->close());
}

TEST_F(LifecycleTest, SavingUnderAnRtfNameSwitchesToRichTextAndBack) {
  testsupport::writeAll(path("work/plain.txt"), "Hello\r\nworld");
  auto w = start({"/edit", path("work/plain.txt")});
  dialogs_.answerFile(platform::FileDialogResult{path("work/rich.rtf"), 0});
  // A name ending in .rtf saves as Rich Text and switches the encoding row to kRowRtf.
  ASSERT_TRUE(w->documentCommands().SaveAsCommand());
  EXPECT_EQ(process_->encoding.currentEncoding, encodings::kRowRtf);
  EXPECT_TRUE(testsupport::readAll(path("work/rich.rtf")).startsWith("{\\rtf1"));
  EXPECT_EQ(w->TextCmd()->Text(), QStringLiteral("Hello\r\nworld")) << "read again from the new file";
  EXPECT_EQ(w->windowTitle(), QStringLiteral("rich.rtf - Tavrinox"));
  // An .rtf file opened by name is read as Rich Text Format.
  ASSERT_TRUE(w->documentCommands().OpenDocument(path("work/plain.txt"), -1));
  ASSERT_TRUE(w->documentCommands().OpenDocument(path("work/rich.rtf"), -1));
  EXPECT_EQ(w->TextCmd()->Text(), QStringLiteral("Hello\r\nworld"));
  EXPECT_TRUE(w->close());
}

TEST_F(LifecycleTest, BinaryAndDamagedFilesOpenAndAreNotSavedOverSilently) {
  QByteArray binary;
  // 70000 bytes from a fixed arithmetic pattern: the same on every run, and no text encoding.
  for (int i = 0; i < 70000; ++i) binary += char((unsigned(i) * 2654435761u) >> 24);
  testsupport::writeAll(path("work/blob.bin"), binary);
  testsupport::writeAll(path("work/bad-utf8.txt"), "ok \xC3\x28 \xF0\x28\x8C\x28 end");
  for (const char* name : {"blob.bin", "bad-utf8.txt"}) {
    auto w = start({});
    // The binary file with detection, the damaged one read as UTF-8.
    ASSERT_TRUE(w->documentCommands().OpenDocument(path("work/") + name, name[0] == 'b' && name[1] == 'l' ? -1 : encodings::kRowUtf8));
    EXPECT_EQ(w->document().fileName, QString::fromLatin1(name));
    typeText(*w, QStringLiteral("x"));
    dialogs_.answerMessage(MsgResult::No);  // "не полностью или с ошибками ... сохранить?"
    EXPECT_FALSE(w->documentCommands().SaveCommand()) << name;
    // Saving a file that was not read cleanly asks first, and No leaves it unsaved.
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("загружен не полностью или с ошибками"))) << name;
    // No to the save question on closing.
    dialogs_.answerMessage(MsgResult::No);
    EXPECT_TRUE(w->close());
  }
  // The binary file is never written.
  EXPECT_EQ(testsupport::readAll(path("work/blob.bin")), binary);
}

TEST_F(LifecycleTest, ALoneCrAtTheEndAndMacLineEndsRoundTrip) {
  testsupport::writeAll(path("work/mac.txt"), "one\rtwo\r");
  auto w = start({"/edit", path("work/mac.txt")});
  // Lone CRs show as CRLF in the editor.
  EXPECT_EQ(w->TextCmd()->Text(), QStringLiteral("one\r\ntwo\r\n"));
  typeText(*w, QStringLiteral("three"));
  ASSERT_TRUE(w->documentCommands().SaveCommand());
  // The save writes CR again, the file's own kind of line end.
  EXPECT_EQ(testsupport::readAll(path("work/mac.txt")), QByteArray("one\rtwo\rthree"));
  EXPECT_TRUE(w->close());
}

// One paragraph over several read blocks: nothing is cut at a block boundary, and a change
// at its end saves the whole line back.
TEST_F(LifecycleTest, ALongSingleLineOpensWholeAndSavesBack) {
  QString line;
  while (line.size() < 2'500'000) line += QStringLiteral("длинная строка без конца ");
  testsupport::writeAll(path("work/line.txt"), platform::encodeCodePage(line, 1251));
  auto w = start({"/edit", path("work/line.txt")});
  // The editor holds the whole line, as long as the original.
  EXPECT_EQ(w->TextCmd()->TextLength(true), line.size());
  typeText(*w, QStringLiteral("!"));
  ASSERT_TRUE(w->documentCommands().SaveCommand());
  EXPECT_EQ(testsupport::readAll(path("work/line.txt")), platform::encodeCodePage(line + u'!', 1251));
  EXPECT_TRUE(w->close());
}

TEST_F(LifecycleTest, AFileThatVanishedBeforeTheOpenIsReported) {
  auto w = start({});
  dialogs_.answerFile(platform::FileDialogResult{path("work/gone.txt"), 0});
  // The dialog answers with a path that does not exist.
  w->documentCommands().OpenCommand();
  EXPECT_EQ(lastMessage(), QStringLiteral("Файл '%1' не найден для открытия!").arg(path("work/gone.txt")));
  // The window still holds a new, empty document.
  EXPECT_TRUE(w->document().isNew);
  EXPECT_TRUE(w->close());
}

TEST_F(LifecycleTest, AFullDiskLeavesTheOldFile) {
  const QByteArray old(20000, 'o');
  testsupport::writeAll(path("work/full.txt"), old);
  auto w = start({"/edit", path("work/full.txt")});
  typeText(*w, QString(30000, u'n'));
  // A file-size limit makes every write past 24 KB fail, as a full disk would.
  signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // 24000 bytes: the old 20000-byte file fits under it, the 30000 typed characters do not.
  small.rlim_cur = 24000;
  setrlimit(RLIMIT_FSIZE, &small);
  const bool saved1 = w->documentCommands().SaveCommand();
  // The limit goes back right after the save, before any check can fail.
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_FALSE(saved1);
  EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Возникла ошибка при сохранении файла '%1' !").arg(path("work/full.txt"))));
  EXPECT_EQ(testsupport::readAll(path("work/full.txt")), old);
  // Hidden files count too, so a leftover temporary file would show up.
  EXPECT_EQ(QDir(path("work")).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file left";
  EXPECT_TRUE(w->documentCommands().IsModified());
  dialogs_.answerMessage(MsgResult::No);
  EXPECT_TRUE(w->close());
}

TEST_F(LifecycleTest, RefreshWipesTheTraceAndMeasuresTheText) {
  auto w = start({});
  document::HSRichEdit* edit = w->TextCmd();
  edit->SetText(QStringLiteral("ab x ab"));
  edit->SetSelection(3, 4);
  const QColor plain = edit->SelBackColor();
  // The selection is painted in a trace colour, and the text is marked as only partly loaded.
  edit->SetSelBackColor(search::TraceColoursFor(24).found);
  edit->SetIsLoadAllText(false);
  edit->SetModified(false);
  // The refresh item resets the selection colour, the loaded-whole flag and the modified state.
  w->menuItem("mnu_FontSetDef")->trigger();
  edit->SetSelection(3, 4);
  // The same range now has the plain background again.
  EXPECT_EQ(edit->SelBackColor(), plain);
  EXPECT_TRUE(edit->IsLoadAllText());
  EXPECT_FALSE(edit->Modified());
  EXPECT_TRUE(w->close());
}

// ---- Faults that lost the user's work ----

// A replacement is a change like any other: the caption says so, Save writes it, closing
// asks. Undo after saving changes the text again and counts too.
TEST_F(LifecycleTest, ReplacementsFromTheSearchBarMarkTheDocumentModified) {
  testsupport::writeAll(path("work/r.txt"), "one cat, two cats");
  // The same checks run for a single replacement and for replace-all.
  for (const bool all : {false, true}) {
    SCOPED_TRACE(all ? "replace all" : "replace one");
    auto w = start({"/edit", path("work/r.txt")});
    w->menuItem("mnu_ReplFind")->trigger();
    search::SearchBar* bar = w->searchCommands().searchBar();
    bar->setSearchText(QStringLiteral("cat"));
    bar->setReplaceText(QStringLiteral("dog"));
    if (all) {
      // With the all option on, one run replaces every match.
      bar->option(search::kOptAll)->click();
      w->searchCommands().RunSearchFromBar(true, Qt::NoModifier);
    } else {
      w->searchCommands().RunSearchFromBar(false, Qt::NoModifier);  // finds
      w->searchCommands().RunSearchFromBar(true, Qt::NoModifier);   // replaces the one found
    }
    const QByteArray expected = all ? "one dog, two dogs" : "one dog, two cats";
    ASSERT_EQ(w->TextCmd()->Text().toUtf8(), expected);
    // A replacement counts as a change: the title gets the mark and Save is enabled.
    EXPECT_TRUE(w->documentCommands().IsModified());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("r.txt <изменен> - Tavrinox"));
    EXPECT_TRUE(w->menuItem("mnu_Save")->isEnabled());
    ASSERT_TRUE(w->documentCommands().SaveCommand());
    EXPECT_EQ(testsupport::readAll(path("work/r.txt")), expected);

    // Undo after the save makes the text differ from the file again.
    w->TextCmd()->Undo();
    EXPECT_EQ(w->TextCmd()->Text(), QStringLiteral("one cat, two cats"));
    EXPECT_TRUE(w->documentCommands().IsModified()) << "the text differs from the file again";
    // Yes on closing writes the undone text back to the file.
    dialogs_.answerMessage(MsgResult::Yes);
    EXPECT_TRUE(w->close());
    EXPECT_EQ(testsupport::readAll(path("work/r.txt")), QByteArray("one cat, two cats"));
  }
}

TEST_F(LifecycleTest, SaveAsToTheOwnPathInAnotherEncodingWrites) {
  const QString text = QStringLiteral("Привет, мир");
  testsupport::writeAll(path("work/w.txt"), platform::encodeCodePage(text, 1251));
  auto w = start({"/edit", path("work/w.txt")});
  ASSERT_EQ(process_->encoding.table[size_t(process_->encoding.currentEncoding)].codePage, 1251);
  ASSERT_FALSE(w->documentCommands().IsModified());
  // The third field picks the encoding row for the save, here UTF-8.
  dialogs_.answerFile(platform::FileDialogResult{path("work/w.txt"), 0, encodings::kRowUtf8});
  // The document is unchanged, yet saving to its own path in another encoding still writes.
  ASSERT_TRUE(w->documentCommands().SaveAsCommand());
  EXPECT_EQ(testsupport::readAll(path("work/w.txt")), text.toUtf8());
  EXPECT_EQ(process_->encoding.currentEncoding, encodings::kRowUtf8);
  EXPECT_EQ(dialogs_.unanswered(), 0);
  EXPECT_TRUE(w->close());
}

// A page opened in view mode is shown without its text: Save As copies the file, and
// never writes what the editor still holds of the document before.
TEST_F(LifecycleTest, SaveAsOfAPageNeverReadCopiesTheFile) {
  testsupport::writeAll(path("work/a.txt"), "text of a.txt");
  const QByteArray page = "<html><body>\xD1\x81\xD1\x82\xD1\x80\xD0\xB0\xD0\xBD\xD0\xB8\xD1\x86\xD0\xB0</body></html>\n";
  testsupport::writeAll(path("work/page.htm"), page);
  // Starts in view mode with a.txt, so the editor holds that text when the page is opened.
  auto w = start({"/list", path("work/a.txt")});
  ASSERT_TRUE(w->documentCommands().OpenDocument(path("work/page.htm"), -1));
  ASSERT_EQ(w->docKind(), shell::DocKind::Web);
  // textLoaded 0: the page's text was never read into the editor.
  ASSERT_EQ(w->document().textLoaded, 0);
  dialogs_.answerFile(platform::FileDialogResult{path("work/copy.htm"), 0});
  ASSERT_TRUE(w->documentCommands().SaveAsCommand());
  // The copy holds the page file's bytes, not a.txt's text from the editor.
  EXPECT_EQ(testsupport::readAll(path("work/copy.htm")), page);
  EXPECT_EQ(w->document().fullPath, path("work/copy.htm")) << "the copy is the document now";
  EXPECT_EQ(testsupport::readAll(path("work/page.htm")), page);

  EXPECT_TRUE(w->close());

  // Pages that are edited in the page view too: copying one onto itself is refused.
  settings::WriteIniString("Setup", "IEEdit", "htm", ini());
  auto e = start({"/edit", path("work/page.htm")});
  ASSERT_EQ(e->docKind(), shell::DocKind::Web);
  dialogs_.answerFile(platform::FileDialogResult{path("work/page.htm"), 0});
  // Copying a page onto its own path is refused with a message, and the file stays as it was.
  EXPECT_FALSE(e->documentCommands().SaveAsCommand());
  EXPECT_EQ(lastMessage(), QStringLiteral("Нельзя скопировать файл '%1' сам в себя!").arg(path("work/page.htm")));
  EXPECT_EQ(testsupport::readAll(path("work/page.htm")), page);
  EXPECT_TRUE(e->close());
}

// A file that cannot be read: the message names the system's reason and its number, and
// the window keeps the previous document under its own name.
TEST_F(LifecycleTest, AnUnreadableFileLeavesThePreviousDocument) {
  testsupport::writeAll(path("work/first.txt"), "first text");
  testsupport::writeAll(path("work/locked.txt"), "secret");
  // No permission bits at all, so the file cannot be opened for reading.
  QFile::setPermissions(path("work/locked.txt"), QFileDevice::Permissions());
  auto w = start({"/edit", path("work/first.txt")});
  typeText(*w, QStringLiteral(" and more"));
  {
    testsupport::WithoutFileAccessOverride asAnyUser;
    dialogs_.answerFile(platform::FileDialogResult{path("work/locked.txt"), 0});
    dialogs_.answerMessage(MsgResult::No);  // do not save first.txt
    w->documentCommands().OpenCommand();
  }
  // The message gives the path, the system's text for the error and its number.
  EXPECT_EQ(lastMessage(), QStringLiteral("Ошибка при открытии файла '%1' !\r\n%2 (%3).")
                               .arg(path("work/locked.txt"), qt_error_string(EACCES))
                               .arg(EACCES));
  EXPECT_EQ(w->document().fullPath, path("work/first.txt"));
  EXPECT_EQ(w->windowTitle(), QStringLiteral("first.txt <изменен> - Tavrinox"));
  EXPECT_EQ(w->TextCmd()->Text(), QStringLiteral("first text and more"));
  dialogs_.answerMessage(MsgResult::Yes);
  EXPECT_TRUE(w->close());
  EXPECT_EQ(testsupport::readAll(path("work/first.txt")), QByteArray("first text and more"));
  // Permissions come back so the file can be read and later removed.
  QFile::setPermissions(path("work/locked.txt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_EQ(testsupport::readAll(path("work/locked.txt")), QByteArray("secret"));
}

// A read that fails after the open (the process's own memory file fails at its first
// byte): the window shows what was read of the new file, here nothing, never the old text.
TEST_F(LifecycleTest, AReadFailingHalfWayShowsOnlyWhatWasReadOfTheNewFile) {
  testsupport::writeAll(path("work/first.txt"), "first text");
  auto w = start({"/edit", path("work/first.txt")});
  // OpenDocument returns true even though the read failed after the open.
  ASSERT_TRUE(w->documentCommands().OpenDocument(QStringLiteral("/proc/self/mem"), -1));
  EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Ошибка при открытии файла '/proc/self/mem' !\r\n")));
  // The number at the end is EIO.
  EXPECT_TRUE(lastMessage().endsWith(QStringLiteral(" (%1).").arg(EIO))) << lastMessage().toStdString();
  EXPECT_EQ(w->document().fileName, QStringLiteral("mem"));
  EXPECT_EQ(w->docKind(), shell::DocKind::Text) << "a file without an extension is text";
  EXPECT_EQ(w->TextCmd()->Text(), QString());
  EXPECT_TRUE(w->close());
}

// The window answers while a big file streams in, but no command works on the half that is
// there: a new document, typing or closing would mix two texts under one name.
TEST_F(LifecycleTest, CommandsWaitWhileAFileStreamsIn) {
  QByteArray big;
  while (big.size() < (3 << 20)) big += "a line of a big file\r\n";
  testsupport::writeAll(path("work/big.txt"), big);
  testsupport::writeAll(path("work/first.txt"), "first text");
  auto w = start({"/edit", path("work/first.txt")});
  bool tried = false;
  bool editable = true;
  // The zero-delay timer fires only if the load processes events; it then tries editing, a new
  // document and closing in mid-load.
  QTimer::singleShot(0, w.get(), [&] {
    tried = true;
    editable = !w->TextCmd()->ReadOnly();
    w->menuItem(QStringLiteral("mnu_New"))->trigger();
    // Closing during the load is refused.
    EXPECT_FALSE(w->close()) << "closed in the middle of a load";
  });
  ASSERT_TRUE(w->documentCommands().OpenDocument(path("work/big.txt"), -1));
  ASSERT_TRUE(tried) << "the window did not answer during the load";
  EXPECT_FALSE(editable);
  EXPECT_EQ(w->document().fileName, QStringLiteral("big.txt"));
  // The editor holds exactly the big file's text.
  EXPECT_TRUE(w->TextCmd()->Text() == QString::fromLatin1(big)) << "the whole file, and nothing else";
  EXPECT_FALSE(w->TextCmd()->ReadOnly()) << "edit mode comes back after the load";
  EXPECT_FALSE(w->documentCommands().IsModified());
  EXPECT_TRUE(w->close());
}

TEST_F(LifecycleTest, TheUtf8ByteOrderMarkIsNotTextAndIsWrittenBack) {
  const QByteArray mark = "\xEF\xBB\xBF";
  // The file starts with the UTF-8 byte order mark.
  testsupport::writeAll(path("work/bom.txt"), mark + QStringLiteral("Привет\r\nмир").toUtf8());
  auto w = start({"/edit", path("work/bom.txt")});
  // The mark selects UTF-8 and is not part of the text.
  EXPECT_EQ(process_->encoding.currentEncoding, encodings::kRowUtf8);
  EXPECT_EQ(w->TextCmd()->Text(), QStringLiteral("Привет\r\nмир"));
  w->TextCmd()->SetSelection(0, 0);
  w->TextCmd()->SetSelText(QStringLiteral("Да, "));
  ASSERT_TRUE(w->documentCommands().SaveCommand());
  // The mark is written back before the changed text.
  EXPECT_EQ(testsupport::readAll(path("work/bom.txt")), mark + QStringLiteral("Да, Привет\r\nмир").toUtf8());
  // Saved in another encoding the file has no mark, and does not get one back later.
  dialogs_.answerFile(platform::FileDialogResult{path("work/bom.txt"), 0,
                                                 encodings::FindRowByKind(process_->encoding, encodings::kKindWin)});
  ASSERT_TRUE(w->documentCommands().SaveAsCommand());
  EXPECT_FALSE(testsupport::readAll(path("work/bom.txt")).startsWith(mark));
  dialogs_.answerFile(platform::FileDialogResult{path("work/bom.txt"), 0, encodings::kRowUtf8});
  // Going back to UTF-8 adds no mark: the file was saved without one.
  ASSERT_TRUE(w->documentCommands().SaveAsCommand());
  EXPECT_EQ(testsupport::readAll(path("work/bom.txt")), QStringLiteral("Да, Привет\r\nмир").toUtf8());
  EXPECT_TRUE(w->close());
}

// ---- Wrong results ----

// Choosing a file with the preview on shows its head at once, not the whole file.
TEST_F(LifecycleTest, TheOpenDialogPreviewReadsOnlyTheHead) {
  QByteArray big;
  while (big.size() < 400'000) big += "a line of text to preview\r\n";
  testsupport::writeAll(path("work/big.txt"), big);
  auto w = start({});
  qsizetype previewed = -1;
  // Runs while the Open dialog is up: calls its preview on the big file and measures the editor's
  // text.
  dialogs_.duringNextFileDialog([&](const platform::FileDialogRequest& r) {
    ASSERT_TRUE(r.preview);
    r.preview(path("work/big.txt"), r.encodingIndex);
    previewed = w->TextCmd()->Text().size();
  });
  dialogs_.answerFile(platform::FileDialogResult{path("work/big.txt"), 0, -1, true});
  w->documentCommands().OpenCommand();
  EXPECT_GT(previewed, 0);
  // The preview read only one block.
  EXPECT_LT(previewed, 10'000) << "a preview stops after the first block";
  // After the dialog, the chosen file is read in full and not marked as modified.
  EXPECT_EQ(w->TextCmd()->Text().toLatin1(), big) << "the chosen file is then read whole";
  EXPECT_FALSE(w->documentCommands().IsModified());
  EXPECT_TRUE(w->close());
}

// "Авто-определение" in the Open dialog detects also when detection is not the default.
TEST_F(LifecycleTest, AutomaticChosenInTheOpenDialogDetects) {
  const QString text = QStringLiteral(
      "Всё, что вы видите, написано по-русски: это обычный текст письма, в котором много слов "
      "и нет ничего особенного. Его прочтёт любой, кто знает язык, если кодировка выбрана верно.");
  auto w = start({});
  // Detection is not the default in this setup.
  ASSERT_FALSE(w->setup().scanCode);
  const int dos = encodings::FindRowByKind(process_->encoding, encodings::kKindDos);
  const int mac = encodings::FindRowByKind(process_->encoding, encodings::kKindMac);
  ASSERT_GE(dos, 0);
  ASSERT_GE(mac, 0);
  testsupport::writeAll(path("work/dos.txt"), platform::encodeCodePage(text, 866));
  testsupport::writeAll(path("work/mac.txt"), platform::encodeCodePage(text, 10007));
  // Indices in the dialog are encoding rows plus one, 0 being automatic detection, so dos + 1
  // picks the DOS row outright.
  dialogs_.answerFile(platform::FileDialogResult{path("work/dos.txt"), 0, dos + 1});
  w->documentCommands().OpenCommand();
  ASSERT_EQ(w->TextCmd()->Text(), text);
  // Index 0 asks for detection, which has to find the Mac code page.
  dialogs_.answerFile(platform::FileDialogResult{path("work/mac.txt"), 0, 0});
  w->documentCommands().OpenCommand();
  EXPECT_EQ(w->TextCmd()->Text(), text);
  EXPECT_EQ(process_->encoding.currentEncoding, mac);
  EXPECT_TRUE(w->close());
}

// Ctrl+E on a page shown as such reads its text into the editor; back in view mode the
// page is shown again. Never the previous document's text.
TEST_F(LifecycleTest, TheEditModeSwitchChangesTheLayoutAndReadsThePage) {
  testsupport::writeAll(path("work/a.txt"), "text of a.txt");
  testsupport::writeAll(path("work/page.htm"), "<p>page</p>");
  auto w = start({"/list", path("work/a.txt")});
  ASSERT_TRUE(w->documentCommands().OpenDocument(path("work/page.htm"), -1));
  ASSERT_EQ(w->docKind(), shell::DocKind::Web);
  // mnu_Edit switches to edit mode: the page is shown as text and read into the editor.
  w->menuItem("mnu_Edit")->trigger();
  EXPECT_TRUE(w->document().editMode);
  EXPECT_EQ(w->docKind(), shell::DocKind::Text);
  // textLoaded 1: the page's text is in the editor.
  EXPECT_EQ(w->document().textLoaded, 1);
  EXPECT_EQ(w->TextCmd()->Text(), QStringLiteral("<p>page</p>"));
  EXPECT_FALSE(w->documentCommands().IsModified());
  // Switching back shows the page again, under its own path.
  w->menuItem("mnu_Edit")->trigger();
  EXPECT_FALSE(w->document().editMode);
  EXPECT_EQ(w->docKind(), shell::DocKind::Web);
  EXPECT_EQ(w->document().fullPath, path("work/page.htm"));
  EXPECT_TRUE(w->close());

  // A page being edited as text goes to the page view in view mode.
  auto e = start({"/edit", path("work/page.htm")});
  ASSERT_EQ(e->docKind(), shell::DocKind::Text);
  // A page opened for editing as text goes to the page view when switched to view mode.
  e->menuItem("mnu_Edit")->trigger();
  EXPECT_EQ(e->docKind(), shell::DocKind::Web);
  EXPECT_TRUE(e->close());
}

// View mode: nothing converts or replaces the text, and the colour items name the mode.
TEST_F(LifecycleTest, ViewModeDisablesTextChangesAndNamesItsColours) {
  testsupport::writeAll(path("work/a.txt"), "abc");
  auto w = start({"/edit", path("work/a.txt")});
  w->menuItem("mnu_ReplFind")->trigger();
  QCheckBox* replace = w->searchCommands().searchBar()->option(search::kOptReplace);
  ASSERT_TRUE(replace->isChecked());
  // The captions of the colour items; catalog entries (2,1) and (2,2) belong to edit mode, (2,3)
  // and (2,4) to view mode.
  const auto caption = [&](int i) { return w->menuItem(QStringLiteral("mnu_bColorM(%1)").arg(i))->text(); };
  EXPECT_EQ(caption(0), host::MenuText(messages::CatalogEntry(2, 1)));
  EXPECT_EQ(caption(1), host::MenuText(messages::CatalogEntry(2, 2)));
  EXPECT_FALSE(caption(0).isEmpty());

  w->menuItem("mnu_Edit")->trigger();  // view mode
  // View mode disables mnu_Other and turns off the replace option.
  EXPECT_FALSE(w->menuItem("mnu_Other")->isEnabled());
  EXPECT_FALSE(replace->isEnabled());
  EXPECT_FALSE(replace->isChecked());
  EXPECT_FALSE(w->searchCommands().searchBar()->replaceMode());
  EXPECT_EQ(caption(0), host::MenuText(messages::CatalogEntry(2, 3)));
  EXPECT_EQ(caption(1), host::MenuText(messages::CatalogEntry(2, 4)));

  // Edit mode turns them on again, and the captions change back.
  w->menuItem("mnu_Edit")->trigger();  // edit mode again
  EXPECT_TRUE(w->menuItem("mnu_Other")->isEnabled());
  EXPECT_TRUE(replace->isEnabled());
  EXPECT_EQ(caption(0), host::MenuText(messages::CatalogEntry(2, 1)));
  EXPECT_TRUE(w->close());
}

// The mode bits make a file read-only, not only what this process may do: root, who may
// write anything, is asked as well.
TEST_F(LifecycleTest, AFileWithoutWriteBitsAsksEvenWhenTheProcessCouldWriteIt) {
  const QString file = path("work/ro.txt");
  testsupport::writeAll(file, "x");
  // The mode bits are 0444 with no change to file access, so even a process allowed to write the
  // file has to ask.
  ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
  auto w = start({"/edit", file});
  typeText(*w, QStringLiteral("y"));
  const QString question =
      QStringLiteral("Для файла '%1'\r\nустановлен атрибут: только для чтения!\r\n\r\nВсе равно сохранить?").arg(file);
  dialogs_.answerMessage(MsgResult::No);
  EXPECT_FALSE(w->documentCommands().SaveCommand());
  EXPECT_EQ(lastMessage(), question);
  EXPECT_EQ(testsupport::readAll(file), QByteArray("x"));
  // A refused save sets saveFailed.
  EXPECT_TRUE(w->document().saveFailed);

  dialogs_.answerMessage(MsgResult::Yes);
  ASSERT_TRUE(w->documentCommands().SaveCommand());
  EXPECT_EQ(testsupport::readAll(file), QByteArray("xy"));
  struct stat st;
  ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
  // After the save the mode is 0444 exactly.
  EXPECT_EQ(st.st_mode & 07777, 0444u) << "the file stays read-only";
  EXPECT_EQ(dialogs_.unanswered(), 0);
  EXPECT_TRUE(w->close());
}

// A picture read into the editor as text can be looked at and changed, never written back
// over the image: not by Save, nor by "Да" to the question on closing.
TEST_F(LifecycleTest, APictureEditedAsTextIsNeverSavedOverTheImage) {
  const QString picture = path("work/pic.png");
  // A small red PNG, opened as text in edit mode.
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(picture, "PNG"));
  const QByteArray original = testsupport::readAll(picture);
  auto w = start({"/edit", picture});
  ASSERT_EQ(w->docKind(), document::DocKind::Text);
  typeText(*w, QStringLiteral("x"));
  const QString refusal = QStringLiteral(
                              "Нельзя сохранить изменения в файле '%1'!\r\n\r\n"
                              "Редактирование web-картинки приведет к нарушению формата файла!")
                              .arg(picture);

  // Ok dismisses the warning that refuses the save.
  dialogs_.answerMessage(MsgResult::Ok);
  w->menuItem("mnu_Save")->trigger();
  EXPECT_EQ(lastMessage(), refusal);
  EXPECT_EQ(dialogs_.shown().back().icon, platform::MsgIcon::Warning);
  EXPECT_EQ(testsupport::readAll(picture), original);
  EXPECT_TRUE(w->documentCommands().IsModified());
  EXPECT_TRUE(w->document().saveFailed);

  // Yes to the save question on closing, then Ok to the same refusal, which keeps the window open.
  dialogs_.answerMessage(MsgResult::Yes);  // save the changes?
  dialogs_.answerMessage(MsgResult::Ok);
  EXPECT_FALSE(w->close()) << "the refused save keeps the window";
  EXPECT_EQ(lastMessage(), refusal);
  EXPECT_EQ(testsupport::readAll(picture), original);
  // No to the save question closes without writing.
  dialogs_.answerMessage(MsgResult::No);
  EXPECT_TRUE(w->close());
  EXPECT_EQ(testsupport::readAll(picture), original);
}

// A named pipe is no document: given on the command line or dropped later, it is refused
// with the reason and never opened, so the window does not wait for a writer.
TEST_F(LifecycleTest, ANamedPipeIsRefusedWithoutWaitingOnIt) {
  const QString pipe = path("work/pipe.txt");
  // The guard creates the named pipe with a three-second limit; fired() stays false as long as no
  // open waited on it.
  testsupport::PipeGuard guard(pipe, std::chrono::seconds(3));
  ASSERT_TRUE(guard.made());
  const QString refusal =
      QStringLiteral("Ошибка при открытии файла '%1' !\r\nЭто не обычный файл: именованный канал (FIFO)").arg(pipe);
  auto w = start({"/edit", pipe});
  EXPECT_FALSE(guard.fired()) << "the window waited on the pipe";
  EXPECT_EQ(lastMessage(), refusal);
  // The refused pipe leaves a new, empty document.
  EXPECT_TRUE(w->document().isNew);

  testsupport::writeAll(path("work/a.txt"), "a");
  ASSERT_TRUE(w->documentCommands().OpenDocument(path("work/a.txt"), -1));
  const size_t before = dialogs_.shown().size();
  // DropFile is emitted directly, as a drop of the pipe onto the editor would do.
  Q_EMIT w->TextCmd()->DropFile({pipe});
  EXPECT_FALSE(guard.fired()) << "the window waited on the pipe";
  // The drop shows exactly one dialog: the refusal.
  ASSERT_EQ(dialogs_.shown().size(), before + 1);
  EXPECT_EQ(lastMessage(), refusal);
  EXPECT_EQ(w->document().fullPath, path("work/a.txt")) << "the document stays";
  EXPECT_EQ(w->TextCmd()->Text(), QStringLiteral("a"));
  EXPECT_TRUE(w->close());
}

}  // namespace
