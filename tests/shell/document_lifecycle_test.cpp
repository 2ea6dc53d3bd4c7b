// Opening, editing and saving documents in the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QUrl>
#include <csignal>
#include <sys/resource.h>

#include "WindowFixture.h"
#include "search/SearchEngine.h"
#include "document/HSRichEdit.h"
#include "encodings/EncodingTable.h"
#include "platform/IcuConvert.h"

using namespace tvx;
using platform::MsgResult;

namespace {

// Adds two helpers on top of WindowTest; dialogs_ both records every message shown and hands out
// queued answers, so each test queues its answers before the call that asks.
class LifecycleTest : public testsupport::WindowTest {
 protected:
  // Text typed by the user: through the editor, so that the change is seen.
  void typeText(shell::Form1& w, const QString& text) {
    // The (-1, -1) selection puts the caret at the end: every test below expects the typed text
    // appended after the existing content, e.g. "вторая\r\n" followed by "третья".
    w.TextCmd()->SetSelection(-1, -1);
    w.TextCmd()->SetSelText(text);
    // Lets the window react to the edit, updating the modified flag and the title, before the
    // caller checks them.
    QApplication::processEvents();
  }
  // Returns an empty string when no message was shown, so comparisons fail plainly instead of
  // reading past an empty list.
  QString lastMessage() const { return dialogs_.shown().empty() ? QString() : dialogs_.shown().back().text; }
};

TEST_F(LifecycleTest, OpensFromTheCommandLineEditsAndSavesWithABackup) {
  testsupport::writeAll(ini(), "[Setup]\r\nIsSaveBak=-1\r\nIsLoadEdit=-1\r\n");
  // The file holds code page 1251 bytes, so the test checks both that the editor decodes them on
  // open and that the save writes the same code page back.
  const QByteArray original = platform::encodeCodePage(QStringLiteral("Первая строка\r\nвторая\r\n"), 1251);
  testsupport::writeAll(path("work/notes.txt"), original);
  // The file was written under work/, so this relies on start() running with that folder as the
  // current one.
  auto w = start({"notes.txt"});  // a bare name: the current folder
  EXPECT_EQ(w->windowTitle(), QStringLiteral("notes.txt - Tavrinox"));
  EXPECT_EQ(w->TextCmd()->Text(), QStringLiteral("Первая строка\r\nвторая\r\n"));
  EXPECT_FALSE(w->IsModified());

  typeText(*w, QStringLiteral("третья"));
  EXPECT_TRUE(w->IsModified());
  // An edit adds the <изменен> marker between the name and the program name; the save below must
  // remove it again.
  EXPECT_EQ(w->windowTitle(), QStringLiteral("notes.txt <изменен> - Tavrinox"));
  EXPECT_TRUE(w->menuItem("mnu_Save")->isEnabled());

  ASSERT_TRUE(w->SaveCommand());
  // With IsSaveBak set, the backup holds exactly the bytes from before the save, not a re-encoding
  // of the loaded text.
  EXPECT_EQ(testsupport::readAll(path("work/notes.txt.bak")), original);
  // The typed text follows the last line break directly, so no line break is added at the end of
  // the file.
  EXPECT_EQ(testsupport::readAll(path("work/notes.txt")),
            platform::encodeCodePage(QStringLiteral("Первая строка\r\nвторая\r\nтретья"), 1251));
  EXPECT_FALSE(w->IsModified());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("notes.txt - Tavrinox"));
  EXPECT_FALSE(w->SaveToPath(path("work/notes.txt"))) << "an unchanged document writes nothing";
  // Neither the save nor the refused second save raised a question or an error.
  EXPECT_TRUE(dialogs_.shown().empty());
  EXPECT_TRUE(w->close());
}

TEST_F(LifecycleTest, LinuxLineEndsStayAndAMissingFileIsReported) {
  testsupport::writeAll(path("work/unix.txt"), "one\ntwo\n");
  // The LF-only file is opened by full path; the save must keep LF and not turn the endings into
  // CRLF.
  auto w = start({"/edit", path("work/unix.txt")});
  typeText(*w, QStringLiteral("three"));
  ASSERT_TRUE(w->SaveCommand());
  EXPECT_EQ(testsupport::readAll(path("work/unix.txt")), QByteArray("one\ntwo\nthree"));
  // Opening a missing file fails with a message and leaves the current document in place, as the
  // next two checks show.
  EXPECT_FALSE(w->OpenDocument(path("work/none.txt"), -1));
  EXPECT_EQ(lastMessage(), QStringLiteral("Файл '%1' не найден для открытия!").arg(path("work/none.txt")));
  EXPECT_EQ(w->document().fileName, QStringLiteral("unix.txt")) << "the current document stays";
  EXPECT_TRUE(w->close());
}

// The inner block ends with its window closed and destroyed before the second window starts with
// the changed setting.
TEST_F(LifecycleTest, TheSaveQuestionOnCloseAndAlwaysSave) {
  testsupport::writeAll(path("work/a.txt"), "a");
  {
    auto w = start({"/edit", path("work/a.txt")});
    typeText(*w, QStringLiteral("b"));
    // The answer is queued before close() asks; Cancel makes close() return false and leaves the
    // file untouched.
    dialogs_.answerMessage(MsgResult::Cancel);
    EXPECT_FALSE(w->close()) << "Cancel keeps the window";
    EXPECT_EQ(lastMessage(), QStringLiteral("Сохранить изменения в файле:\r\n\r\n'%1' ?").arg(path("work/a.txt")));
    // No closes the window without writing, so a.txt still holds only "a".
    dialogs_.answerMessage(MsgResult::No);
    EXPECT_TRUE(w->close());
    EXPECT_EQ(testsupport::readAll(path("work/a.txt")), QByteArray("a"));
  }
  // With IsAlwaysSave set, close() saves without a question; the dialog count taken before close
  // proves that no message was shown.
  shell::WriteIniString("Setup", "IsAlwaysSave", "-1", ini());
  auto w = start({"/edit", path("work/a.txt")});
  typeText(*w, QStringLiteral("c"));
  const size_t before = dialogs_.shown().size();
  EXPECT_TRUE(w->close());
  EXPECT_EQ(dialogs_.shown().size(), before) << "saved without asking";
  EXPECT_EQ(testsupport::readAll(path("work/a.txt")), QByteArray("ac"));
}

TEST_F(LifecycleTest, ReadOnlyFilesAskAndStayReadOnly) {
  testsupport::writeAll(path("work/ro.txt"), "x");
  // Owner and group read only; the check below skips the test where the permission bits are not
  // enforced for the user.
  QFile::setPermissions(path("work/ro.txt"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
  if (QFileInfo(path("work/ro.txt")).isWritable()) GTEST_SKIP() << "permissions do not bind root";
  auto w = start({"/edit", path("work/ro.txt")});
  typeText(*w, QStringLiteral("y"));
  // Yes answers the read-only question; the save then writes the file but must leave its read-only
  // permission as it was.
  dialogs_.answerMessage(MsgResult::Yes);
  ASSERT_TRUE(w->SaveCommand());
  EXPECT_EQ(lastMessage(), QStringLiteral("Для файла '%1'\r\nустановлен атрибут: только для чтения!\r\n\r\nВсе равно сохранить?")
                               .arg(path("work/ro.txt")));
  EXPECT_EQ(testsupport::readAll(path("work/ro.txt")), QByteArray("xy"));
  EXPECT_FALSE(QFileInfo(path("work/ro.txt")).isWritable());
  EXPECT_TRUE(w->close());
}

TEST_F(LifecycleTest, TextTheCodePageCannotHoldIsNotLostSilently) {
  testsupport::writeAll(path("work/w.txt"), platform::encodeCodePage(QStringLiteral("текст"), 1251));
  auto w = start({"/edit", path("work/w.txt")});
  // The current encoding must be code page 1251, so the Chinese characters typed next cannot be
  // written in it.
  ASSERT_EQ(process_->encoding.table[size_t(process_->encoding.currentEncoding)].codePage, 1251);
  typeText(*w, QStringLiteral(" 中文"));
  // No refuses the save: the message names the first character that cannot be written, the file
  // keeps its old bytes and the document stays modified.
  dialogs_.answerMessage(MsgResult::No);
  EXPECT_FALSE(w->SaveCommand());
  EXPECT_TRUE(lastMessage().contains(QStringLiteral("'中'")));
  EXPECT_EQ(testsupport::readAll(path("work/w.txt")), platform::encodeCodePage(QStringLiteral("текст"), 1251));
  EXPECT_TRUE(w->IsModified());
  dialogs_.answerMessage(MsgResult::Yes);
  dialogs_.answerMessage(MsgResult::Yes);
  EXPECT_TRUE(w->SaveCommand());
  EXPECT_EQ(testsupport::readAll(path("work/w.txt")), platform::encodeCodePage(QStringLiteral("текст ??"), 1251));
  EXPECT_TRUE(w->close());
}

TEST_F(LifecycleTest, AFailedWriteKeepsTheFileAndTheChanges) {
  testsupport::writeAll(path("work/f.txt"), "keep");
  auto w = start({"/edit", path("work/f.txt")});
  typeText(*w, QStringLiteral("!"));
  // The Save As dialog returns a path inside folders that do not exist, so the write must fail.
  dialogs_.answerFile(platform::FileDialogResult{path("work/no/such/folder.txt"), 0});
  EXPECT_FALSE(w->SaveAsCommand());
  EXPECT_TRUE(lastMessage().startsWith(
      QStringLiteral("Возникла ошибка при сохранении файла '%1' !").arg(path("work/no/such/folder.txt"))));
  // After the failed Save As the document keeps its old path and its changes, and the old file
  // keeps its bytes.
  EXPECT_EQ(w->document().fullPath, path("work/f.txt"));
  EXPECT_TRUE(w->IsModified());
  EXPECT_EQ(testsupport::readAll(path("work/f.txt")), QByteArray("keep"));
  // No answers the save question on close, so the window closes without writing.
  dialogs_.answerMessage(MsgResult::No);
  EXPECT_TRUE(w->close());
}

TEST_F(LifecycleTest, SaveAsAsksBeforeReplacingAndRefusesTheOwnFileInViewMode) {
  testsupport::writeAll(path("work/src.txt"), "source");
  testsupport::writeAll(path("work/dst.txt"), "other");
  // /list opens the file in view mode, where saving over that same file is refused.
  auto w = start({"/list", path("work/src.txt")});
  dialogs_.answerFile(platform::FileDialogResult{path("work/src.txt"), 0});
  // Ok only acknowledges the refusal message; SaveAsCommand still returns false.
  dialogs_.answerMessage(MsgResult::Ok);
  EXPECT_FALSE(w->SaveAsCommand());
  EXPECT_EQ(lastMessage(), QStringLiteral("Нельзя сохранить файл, открытый программой в режиме просмотра!"));
  dialogs_.answerFile(platform::FileDialogResult{path("work/dst.txt"), 0});
  // No to the replace question leaves dst.txt with its own content.
  dialogs_.answerMessage(MsgResult::No);
  EXPECT_FALSE(w->SaveAsCommand());
  EXPECT_EQ(testsupport::readAll(path("work/dst.txt")), QByteArray("other"));
  dialogs_.answerFile(platform::FileDialogResult{path("work/dst.txt"), 0});
  dialogs_.answerMessage(MsgResult::Yes);
  // After Yes the document is dst.txt and holds the source text; unanswered() == 0 shows every
  // queued answer was used.
  EXPECT_TRUE(w->SaveAsCommand());
  EXPECT_EQ(testsupport::readAll(path("work/dst.txt")), QByteArray("source"));
  EXPECT_EQ(w->windowTitle(), QStringLiteral("dst.txt - Tavrinox"));
  EXPECT_EQ(dialogs_.unanswered(), 0);
  EXPECT_TRUE(w->close());
}

TEST_F(LifecycleTest, NamesWithBlanksCyrillicOrALeadingDashAndFileAddresses) {
  // Each name is passed as a separate argument, so a blank, a Cyrillic name or a leading dash must
  // not be read as an option or split.
  for (const char* name : {"my notes.txt", "заметки.txt", "-dash.txt"}) {
    const QString file = path("work/") + QString::fromUtf8(name);
    testsupport::writeAll(file, "ok");
    auto w = start({"/edit", file});
    EXPECT_EQ(w->document().fullPath, file) << name;
    EXPECT_EQ(w->TextCmd()->Text(), QStringLiteral("ok")) << name;
    EXPECT_TRUE(w->close());
  }
  auto w = start({});
  // A file URL with a fragment: the path is decoded back to the local name with its blank, and the
  // fragment is kept as webAnchor.
  ASSERT_TRUE(w->OpenDocument(QUrl::fromLocalFile(path("work/my notes.txt")).toString() + "#part", -1));
  EXPECT_EQ(w->document().fullPath, path("work/my notes.txt"));
  EXPECT_EQ(w->document().webAnchor, QStringLiteral("#part"));
  // The path is given in a different letter case; the document must take the name as it is spelled
  // on disk.
  ASSERT_TRUE(w->OpenDocument(path("work/MY NOTES.TXT"), -1)) << "the spelling on disk is found";
  EXPECT_EQ(w->document().fileName, QStringLiteral("my notes.txt"));
  EXPECT_TRUE(w->close());
}

TEST_F(LifecycleTest, SavingUnderAnRtfNameSwitchesToRichTextAndBack) {
  testsupport::writeAll(path("work/plain.txt"), "Hello\r\nworld");
  auto w = start({"/edit", path("work/plain.txt")});
  dialogs_.answerFile(platform::FileDialogResult{path("work/rich.rtf"), 0});
  ASSERT_TRUE(w->SaveAsCommand());
  // Saving under an .rtf name switches the current encoding row to kRowRtf, and the written file
  // starts with the RTF header.
  EXPECT_EQ(process_->encoding.currentEncoding, encodings::kRowRtf);
  EXPECT_TRUE(testsupport::readAll(path("work/rich.rtf")).startsWith("{\\rtf1"));
  EXPECT_EQ(w->TextCmd()->Text(), QStringLiteral("Hello\r\nworld")) << "read again from the new file";
  EXPECT_EQ(w->windowTitle(), QStringLiteral("rich.rtf - Tavrinox"));
  // An .rtf file opened by name is read as Rich Text Format.
  ASSERT_TRUE(w->OpenDocument(path("work/plain.txt"), -1));
  // plain.txt is opened first so that this open rereads rich.rtf from disk instead of keeping the
  // text already shown.
  ASSERT_TRUE(w->OpenDocument(path("work/rich.rtf"), -1));
  EXPECT_EQ(w->TextCmd()->Text(), QStringLiteral("Hello\r\nworld"));
  EXPECT_TRUE(w->close());
}

TEST_F(LifecycleTest, BinaryAndDamagedFilesOpenAndAreNotSavedOverSilently) {
  QByteArray binary;
  // 70000 bytes built from the top byte of i times a fixed constant: deterministic, and spread
  // over all byte values.
  for (int i = 0; i < 70000; ++i) binary += char((unsigned(i) * 2654435761u) >> 24);
  testsupport::writeAll(path("work/blob.bin"), binary);
  testsupport::writeAll(path("work/bad-utf8.txt"), "ok \xC3\x28 \xF0\x28\x8C\x28 end");
  for (const char* name : {"blob.bin", "bad-utf8.txt"}) {
    auto w = start({});
    // The binary file with detection, the damaged one read as UTF-8.
    ASSERT_TRUE(w->OpenDocument(path("work/") + name, name[0] == 'b' && name[1] == 'l' ? -1 : encodings::kRowUtf8));
    EXPECT_EQ(w->document().fileName, QString::fromLatin1(name));
    typeText(*w, QStringLiteral("x"));
    dialogs_.answerMessage(MsgResult::No);  // "не полностью или с ошибками ... сохранить?"
    EXPECT_FALSE(w->SaveCommand()) << name;
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("загружен не полностью или с ошибками"))) << name;
    // No answers the save question on close, so neither file is written; the last check shows
    // blob.bin keeps its bytes.
    dialogs_.answerMessage(MsgResult::No);
    EXPECT_TRUE(w->close());
  }
  EXPECT_EQ(testsupport::readAll(path("work/blob.bin")), binary);
}

TEST_F(LifecycleTest, ALoneCrAtTheEndAndMacLineEndsRoundTrip) {
  // CR-only line ends, the last one at the very end: the editor shows each CR as CRLF, and the
  // save writes CR back.
  testsupport::writeAll(path("work/mac.txt"), "one\rtwo\r");
  auto w = start({"/edit", path("work/mac.txt")});
  EXPECT_EQ(w->TextCmd()->Text(), QStringLiteral("one\r\ntwo\r\n"));
  typeText(*w, QStringLiteral("three"));
  ASSERT_TRUE(w->SaveCommand());
  EXPECT_EQ(testsupport::readAll(path("work/mac.txt")), QByteArray("one\rtwo\rthree"));
  EXPECT_TRUE(w->close());
}

// One paragraph over several read blocks: nothing is cut at a block boundary, and a change
// at its end saves the whole line back.
TEST_F(LifecycleTest, ALongSingleLineOpensWholeAndSavesBack) {
  // Over 2.5 million characters in one paragraph without a line break, as the comment above the
  // test asks for.
  QString line;
  while (line.size() < 2'500'000) line += QStringLiteral("длинная строка без конца ");
  testsupport::writeAll(path("work/line.txt"), platform::encodeCodePage(line, 1251));
  auto w = start({"/edit", path("work/line.txt")});
  // The editor length must equal the source length exactly, so nothing was dropped or added at a
  // block boundary.
  EXPECT_EQ(w->TextCmd()->TextLength(true), line.size());
  typeText(*w, QStringLiteral("!"));
  ASSERT_TRUE(w->SaveCommand());
  EXPECT_EQ(testsupport::readAll(path("work/line.txt")), platform::encodeCodePage(line + u'!', 1251));
  EXPECT_TRUE(w->close());
}

TEST_F(LifecycleTest, AFileThatVanishedBeforeTheOpenIsReported) {
  auto w = start({});
  dialogs_.answerFile(platform::FileDialogResult{path("work/gone.txt"), 0});
  // OpenCommand takes the queued dialog result for a file that does not exist; the message is
  // shown and the window keeps its new, unnamed document.
  w->OpenCommand();
  EXPECT_EQ(lastMessage(), QStringLiteral("Файл '%1' не найден для открытия!").arg(path("work/gone.txt")));
  EXPECT_TRUE(w->document().isNew);
  EXPECT_TRUE(w->close());
}

TEST_F(LifecycleTest, AFullDiskLeavesTheOldFile) {
  // The old file has 20000 bytes and the edited text adds 30000 more, so the new content cannot
  // fit under the 24000-byte limit set below.
  const QByteArray old(20000, 'o');
  testsupport::writeAll(path("work/full.txt"), old);
  auto w = start({"/edit", path("work/full.txt")});
  typeText(*w, QString(30000, u'n'));
  // A file-size limit makes every write past 24 KB fail, as a full disk would.
  signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 24000;
  setrlimit(RLIMIT_FSIZE, &small);
  const bool saved1 = w->SaveCommand();
  // The limit is restored right after the save, before any assertion, so later writes by the test
  // and the fixture are not cut.
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_FALSE(saved1);
  EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Возникла ошибка при сохранении файла '%1' !").arg(path("work/full.txt"))));
  EXPECT_EQ(testsupport::readAll(path("work/full.txt")), old);
  // Only full.txt remains in work/, so a failed save leaves no other file behind.
  EXPECT_EQ(QDir(path("work")).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file left";
  EXPECT_TRUE(w->IsModified());
  dialogs_.answerMessage(MsgResult::No);
  EXPECT_TRUE(w->close());
}

TEST_F(LifecycleTest, RefreshWipesTheTraceAndMeasuresTheText) {
  auto w = start({});
  document::HSRichEdit* edit = w->TextCmd();
  edit->SetText(QStringLiteral("ab x ab"));
  edit->SetSelection(3, 4);
  const QColor plain = edit->SelBackColor();
  // Colours the selected "x" as a search find, clears the load-all flag and the modified flag,
  // then runs Refresh (mnu_FontSetDef).
  edit->SetSelBackColor(search::TraceColoursFor(24).found);
  edit->SetIsLoadAllText(false);
  edit->SetModified(false);
  w->menuItem("mnu_FontSetDef")->trigger();
  // The same range is selected again so that its background colour can be read back after the
  // refresh.
  edit->SetSelection(3, 4);
  // Refresh must return the trace colour to the plain background, set the load-all flag again and
  // leave the text unmodified.
  EXPECT_EQ(edit->SelBackColor(), plain);
  EXPECT_TRUE(edit->IsLoadAllText());
  EXPECT_FALSE(edit->Modified());
  EXPECT_TRUE(w->close());
}

}  // namespace
