// Insert from a file, save or append the selection, the properties box and renaming.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QLocale>

#include <functional>
#include <sys/stat.h>

#include "WindowFixture.h"
#include "document/HSRichEdit.h"
#include "encodings/EncodingTable.h"
#include "platform/IcuConvert.h"
#include "settings/Settings.h"

using namespace tvx;
using platform::MsgResult;

namespace {

// Every message box joins its lines with this break. question() builds the expected rename text
// from it, and the write-failure test splits the error message on it to reach the part after the
// first line.
const QString kCrLf = QStringLiteral("\r\n");

// Expected bytes for the WIN row, and the contents of documents written in that code page.
QByteArray cp1251(const QString& text) { return platform::encodeCodePage(text, 1251); }
// Copies the raw UTF-16 code units in the machine's byte order, with no byte order mark. size()
// counts code units, so "中" gives 2 bytes. The cases that expect an FF FE file add the mark
// themselves.
QByteArray utf16(const QString& text) {
  return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// The scripted answers, with every file dialog and input box request kept for inspection;
// whileOpen acts as the user inside a file dialog (selections that the preview follows).
class RecordingDialogs final : public platform::Dialogs {
 public:
  // Keeps only a reference, so the script must outlive the recorder. The fixture's
  // recording_{dialogs_} meets this because the base class, and with it dialogs_, is built before
  // any member of the derived class.
  explicit RecordingDialogs(platform::ScriptedDialogs& script) : script_(script) {}
  // Message boxes are only passed on. The tests read them back from the script's own shown() list,
  // not from here.
  MsgResult messageBox(const platform::MessageBoxRequest& r) override { return script_.messageBox(r); }
  std::optional<QString> inputBox(const platform::InputBoxRequest& r) override {
    // The request is recorded before the script answers. A box cancelled with std::nullopt
    // therefore still leaves its prompt for the properties tests to check.
    inputs.push_back(r);
    return script_.inputBox(r);
  }
  std::optional<platform::FileDialogResult> fileDialog(const platform::FileDialogRequest& r) override {
    files.push_back(r);
    // Runs before the script's answer, as clicks inside an open dialog happen before it closes.
    // Any preview insertions are therefore made before the command receives the final choice.
    if (whileOpen) whileOpen(r);
    return script_.fileDialog(r);
  }

  std::vector<platform::InputBoxRequest> inputs;
  std::vector<platform::FileDialogRequest> files;
  // Empty by default, so fileDialog skips it. A test clears it with nullptr to stop previews for
  // later dialogs.
  std::function<void(const platform::FileDialogRequest&)> whileOpen;

 private:
  platform::ScriptedDialogs& script_;
};

class FileCommandsTest : public testsupport::WindowTest {
 protected:
  // A window on a file, in edit mode, as main() starts it.
  std::unique_ptr<shell::MainWindow> openFile(const QString& file, const QByteArray& bytes) {
    testsupport::writeAll(file, bytes);
    // The recorder is passed as the window's dialogs, so every message, input box and file dialog
    // goes through it to the same script.
    return start({"/edit", file}, recording_);
  }
  // Builds the file dialog's answer. encodingIndex is a row of the encoding list shown in that
  // dialog. The insert dialog puts "Авто-определение" first, so there a table row r is answered as
  // r + 1. The save dialog has no such entry and takes rows unchanged.
  platform::FileDialogResult chosen(const QString& file, int encodingIndex) {
    platform::FileDialogResult r;
    r.path = file;
    r.encodingIndex = encodingIndex;
    return r;
  }
  // Looks up the row of an encoding kind in the process's encoding table, so the tests do not
  // depend on where that row sits.
  int row(int kind) const { return encodings::FindRowByKind(process_->encoding, kind); }
  // Returns an empty string when no box has been shown, so comparisons fail plainly instead of
  // touching an empty vector.
  QString lastMessage() const { return dialogs_.shown().empty() ? QString() : dialogs_.shown().back().text; }
  // The file remembered by the insert and save-selection commands, read back from the Setup
  // section of the ini file.
  QString selFile() const { return settings::ReadIniString("Setup", "SelFile", ini()); }
  QString selection(shell::MainWindow& w) const { return w.TextCmd()->SelText(); }
  void select(shell::MainWindow& w, int start, int end) { w.TextCmd()->SetSelection(start, end); }

  RecordingDialogs recording_{dialogs_};
};

// ---------------------------------------------------------------- insert from a file

TEST_F(FileCommandsTest, InsertIsOneUndoStepAndSelectsExactlyTheInsertedText) {
  auto w = openFile(path("work/doc.txt"), "abc def");
  const QString inserted = QStringLiteral("Первая\r\nвторая 中");
  // Each case is one file and the encoding chosen for it. The DOS and UTF-8 rows are shifted by
  // one because the automatic entry is row 0 in the insert dialog.
  struct Case {
    const char* name;
    QByteArray bytes;
    int encodingIndex;  // 0: "Авто-определение"
    QString text;
  } cases[] = {
      {"automatic: the WIN row", cp1251(QStringLiteral("Первая\r\nвторая")), 0, QStringLiteral("Первая\r\nвторая")},
      {"FF FE wins over the chosen code page", QByteArray("\xFF\xFE", 2) + utf16(inserted),
       row(encodings::kKindDos) + 1, inserted},
      {"UTF-8", inserted.toUtf8(), encodings::kRowUtf8 + 1, inserted},
      {"Linux line ends", "one\ntwo", 0, QStringLiteral("one\r\ntwo")},
  };
  // The starting text must be exact, because every case rebuilds its expected result around the
  // "abc" and "def" that are left.
  ASSERT_EQ(w->TextCmd()->Text(), QStringLiteral("abc def"));
  for (const Case& c : cases) {
    const QString file = path("work/ins.txt");
    // Each case rewrites the same file. The dialog therefore keeps proposing ins.txt, and SelFile
    // ends on it.
    testsupport::writeAll(file, c.bytes);
    // Selecting the blank at 3..4 makes the insertion replace it. The expected text thus joins
    // "abc" and "def" directly around the inserted text.
    select(*w, 3, 4);  // the blank
    dialogs_.answerFile(chosen(file, c.encodingIndex));
    w->textFileCommands().InsertFromFileCommand();
    EXPECT_EQ(w->TextCmd()->Text(), QStringLiteral("abc") + c.text + QStringLiteral("def")) << c.name;
    // The selection must be the inserted text as it stands in the document. For "one\ntwo" that is
    // "one\r\ntwo", after the LF was turned into CR LF.
    EXPECT_EQ(selection(*w), c.text) << c.name;
    EXPECT_TRUE(w->documentCommands().IsModified()) << c.name;
    w->TextCmd()->Undo();
    // One Undo also brings back the blank the insertion replaced, so the replacement and the
    // insert form a single step.
    EXPECT_EQ(w->TextCmd()->Text(), QStringLiteral("abc def")) << c.name << ": one Undo takes it all back";
  }
  // The request of the last case is checked, after three earlier inserts had already stored
  // SelFile.
  const platform::FileDialogRequest& request = recording_.files.back();
  EXPECT_EQ(request.title, QStringLiteral("Укажите файл для вставки в текст"));
  ASSERT_FALSE(request.encodings.isEmpty());
  EXPECT_EQ(request.encodings.first(), QStringLiteral("Авто-определение"));
  EXPECT_TRUE(request.showPreview);
  EXPECT_EQ(request.fileName, QStringLiteral("ins.txt")) << "the last file is proposed again";
  EXPECT_EQ(selFile(), path("work/ins.txt"));
  EXPECT_EQ(dialogs_.unanswered(), 0);
  // Answers the save question that closing the window may ask, so doc.txt is not written back.
  dialogs_.answerMessage(MsgResult::No);
  EXPECT_TRUE(w->close());
}

TEST_F(FileCommandsTest, PreviewReplacesItsOwnInsertionAndCancelForgetsTheFile) {
  testsupport::writeAll(path("work/one.txt"), "ONE");
  testsupport::writeAll(path("work/two.txt"), "TWO");
  auto w = openFile(path("work/doc.txt"), "[]");
  select(*w, 1, 1);
  // The user clicks one file, then the other, with preview on, and takes the second.
  recording_.whileOpen = [this](const platform::FileDialogRequest& r) {
    // Each preview call inserts the clicked file as the user would see it. The second call must
    // replace the first one's text instead of adding to it.
    r.preview(path("work/one.txt"), 0);
    r.preview(path("work/two.txt"), 0);
  };
  dialogs_.answerFile(chosen(path("work/two.txt"), 0));
  w->textFileCommands().InsertFromFileCommand();
  // "[TWO]" rather than "[ONETWO]" or "[TWOTWO]" shows two things. Each preview replaced the one
  // before, and the final insert took the last preview's place.
  EXPECT_EQ(w->TextCmd()->Text(), QStringLiteral("[TWO]"));
  EXPECT_EQ(selFile(), path("work/two.txt"));

  recording_.whileOpen = nullptr;
  select(*w, 0, 0);
  // std::nullopt is a cancelled dialog. Besides inserting nothing, it clears the remembered
  // SelFile, as the next check shows.
  dialogs_.answerFile(std::nullopt);
  w->textFileCommands().InsertFromFileCommand();
  EXPECT_EQ(w->TextCmd()->Text(), QStringLiteral("[TWO]")) << "nothing inserted";
  EXPECT_EQ(selFile(), QString());
  // With nothing remembered the document itself is proposed.
  dialogs_.answerFile(std::nullopt);
  w->textFileCommands().InsertFromFileCommand();
  // With SelFile empty, the dialog proposes the open document's own file name.
  EXPECT_EQ(recording_.files.back().fileName, QStringLiteral("doc.txt"));
  dialogs_.answerMessage(MsgResult::No);
  EXPECT_TRUE(w->close());
}

TEST_F(FileCommandsTest, AnUnreadableFileIsReportedAndNothingIsInserted) {
  // A folder chosen as the file to insert cannot be read as file content, so the command's read
  // fails and the error path runs.
  QDir().mkpath(path("work/folder"));
  auto w = openFile(path("work/doc.txt"), "text");
  dialogs_.answerFile(chosen(path("work/folder"), 0));
  dialogs_.answerMessage(MsgResult::Ok);
  w->textFileCommands().InsertFromFileCommand();
  EXPECT_TRUE(lastMessage().startsWith(
      QStringLiteral("Не удалось прочитать содержимое файла '%1'!\r\n").arg(path("work/folder"))));
  // The message ends with a number in brackets after the description. Only this tail is checked,
  // so the middle text can vary.
  EXPECT_TRUE(lastMessage().endsWith(QStringLiteral("(21).")));
  EXPECT_EQ(w->TextCmd()->Text(), QStringLiteral("text"));
  // The failed read leaves the document unmodified, so closing asks no save question.
  EXPECT_FALSE(w->documentCommands().IsModified());
  EXPECT_TRUE(w->close());
}

TEST_F(FileCommandsTest, RtfIsInsertedAsItsTextInTheDocumentsFont) {
  // The \b and \b0 around the escaped bytes make bold text in the file. Only the text arrives in
  // the plain document, and the \ansicpg1251 code page decides which letters the bytes become.
  testsupport::writeAll(path("work/f.rtf"), "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}\\f0 \\b \\'cf\\'f0\\'e8\\b0 x}");
  auto w = openFile(path("work/doc.txt"), "<>");
  select(*w, 1, 1);
  dialogs_.answerFile(chosen(path("work/f.rtf"), 0));  // automatic finds RTF
  w->textFileCommands().InsertFromFileCommand();
  EXPECT_EQ(w->TextCmd()->Text(), QStringLiteral("<Приx>"));
  EXPECT_EQ(selection(*w), QStringLiteral("Приx"));
  w->TextCmd()->Undo();
  EXPECT_EQ(w->TextCmd()->Text(), QStringLiteral("<>"));
  dialogs_.answerMessage(MsgResult::No);
  EXPECT_TRUE(w->close());
}

// ---------------------------------------------------------------- save or append the selection

TEST_F(FileCommandsTest, SaveAndAppendTheSelectionLeaveTheDocumentAlone) {
  auto w = openFile(path("work/doc.txt"), cp1251(QStringLiteral("один два три")));
  const QString out = path("work/out.txt");
  // In "один два три" the first word fills 0..3 and the blank is at 4. Positions 5..8 are then the
  // middle word.
  select(*w, 5, 8);  // "два"
  dialogs_.answerFile(chosen(out, row(encodings::kKindWin)));
  // Mode 1 writes the selection as the file's whole content. The later calls show that mode 3
  // appends after a line break and mode 2 appends directly.
  w->textFileCommands().SaveSelectionCommand(1);
  EXPECT_EQ(testsupport::readAll(out), cp1251(QStringLiteral("два")));
  EXPECT_EQ(recording_.files.back().title, QStringLiteral("Укажите файл для сохранения выделен.текста ..."));
  // The save dialog offers no automatic entry, so the row answered here is not shifted as in the
  // insert dialog.
  EXPECT_FALSE(recording_.files.back().encodings.contains(QStringLiteral("Авто-определение")));
  // The save dialog starts on the encoding the process is currently using.
  EXPECT_EQ(recording_.files.back().encodingIndex, process_->encoding.currentEncoding);
  EXPECT_EQ(selFile(), out);

  dialogs_.answerFile(chosen(out, row(encodings::kKindWin)));
  // out.txt already exists. Mode 3 appends to it instead of asking about replacing it.
  w->textFileCommands().SaveSelectionCommand(3);
  // Neither file has a line end: the break is the document's (LF, as a new text's).
  EXPECT_EQ(testsupport::readAll(out), cp1251(QStringLiteral("два\nдва")));
  EXPECT_EQ(recording_.files.back().fileName, QStringLiteral("out.txt"));
  dialogs_.answerFile(chosen(out, row(encodings::kKindWin)));
  // Mode 2 adds no break: "два" runs straight on from the last "два".
  w->textFileCommands().SaveSelectionCommand(2);
  EXPECT_EQ(testsupport::readAll(out), cp1251(QStringLiteral("два\nдвадва")));

  testsupport::writeAll(path("work/empty.txt"), "");
  dialogs_.answerFile(chosen(path("work/empty.txt"), row(encodings::kKindWin)));
  // An empty file gets no leading break in mode 3, only the selection itself.
  w->textFileCommands().SaveSelectionCommand(3);
  EXPECT_EQ(testsupport::readAll(path("work/empty.txt")), cp1251(QStringLiteral("два")));

  EXPECT_EQ(w->TextCmd()->Text(), QStringLiteral("один два три"));
  // The selection survives the three saves, and the text and modified state are unchanged.
  EXPECT_EQ(selection(*w), QStringLiteral("два"));
  EXPECT_FALSE(w->documentCommands().IsModified());
  EXPECT_EQ(dialogs_.unanswered(), 0);
  EXPECT_TRUE(w->close());
}

TEST_F(FileCommandsTest, NothingSelectedAsksAndEncodingsShapeTheBytes) {
  // я and ё make the short text plainly 1251 for detection.
  auto w = openFile(path("work/doc.txt"), cp1251(QStringLiteral("Я\r\nтебя ждёт")));
  // A caret with nothing selected (1..1) makes the command ask about using the whole text.
  select(*w, 1, 1);
  dialogs_.answerMessage(MsgResult::No);
  w->textFileCommands().SaveSelectionCommand(1);
  EXPECT_EQ(lastMessage(),
            QStringLiteral("Не выделен текст для выполнения операции!\r\n\r\nВыполнить операцию для всего текста?"));
  // Answering No ends the command before any file dialog opens.
  EXPECT_TRUE(recording_.files.empty()) << "No ends the command";

  const QByteArray mark("\xFF\xFE", 2);
  struct Case {
    const char* name;
    int row;
    int mode;
    QByteArray after;
  } cases[] = {
      // (each case after the first replaces or appends to the same file)
      {"Unicode, new file", encodings::kRowUnicode, 1, mark + utf16(QStringLiteral("Я\r\nтебя ждёт"))},
      {"Unicode, appended on a new line", encodings::kRowUnicode, 3,
       mark + utf16(QStringLiteral("Я\r\nтебя ждёт\r\nЯ\r\nтебя ждёт"))},
      {"MAC writes CR", row(encodings::kKindMac), 1, platform::encodeCodePage(QStringLiteral("Я\rтебя ждёт"), 10007)},
      {"UTF-8", encodings::kRowUtf8, 1, QStringLiteral("Я\r\nтебя ждёт").toUtf8()},
  };
  for (const Case& c : cases) {
    select(*w, 1, 1);
    // Answers are queued in the order the command asks: the whole-text question, then the file,
    // then the replace question.
    dialogs_.answerMessage(MsgResult::Yes);  // the whole text
    dialogs_.answerFile(chosen(path("work/enc.txt"), c.row));
    // Only mode 1 on an existing file asks about replacing it. The first case writes a new file,
    // and the append case never asks.
    if (c.mode == 1 && QFile::exists(path("work/enc.txt"))) dialogs_.answerMessage(MsgResult::Yes);  // replace it
    w->textFileCommands().SaveSelectionCommand(c.mode);
    EXPECT_EQ(testsupport::readAll(path("work/enc.txt")), c.after) << c.name;
  }
  // RTF: the selection with its formats, Cyrillic as bytes of the ANSI code page.
  select(*w, 0, 1);
  // kRowRtf is used unshifted, since the save dialog has no automatic entry.
  dialogs_.answerFile(chosen(path("work/sel.rtf"), encodings::kRowRtf));
  w->textFileCommands().SaveSelectionCommand(1);
  const QByteArray rtf = testsupport::readAll(path("work/sel.rtf"));
  // Bytes outside ASCII are written as \' hex escapes. One escape must be present, and the escape
  // for a letter outside the 0..1 selection must be absent.
  EXPECT_TRUE(rtf.startsWith("{\\rtf")) << rtf.constData();
  EXPECT_TRUE(rtf.contains("\\'df")) << rtf.constData();
  EXPECT_FALSE(rtf.contains("\\'f2")) << "only the selection";
  EXPECT_EQ(dialogs_.unanswered(), 0);
  // Saving a selection, even as RTF, never marks the document modified.
  EXPECT_FALSE(w->documentCommands().IsModified());
  EXPECT_TRUE(w->close());
}

// Appended lines take the line ends of the file they join, so that it never holds two
// kinds; a file without any takes the document's.
TEST_F(FileCommandsTest, AppendedLinesTakeTheLineEndsOfTheFileTheyJoin) {
  // The document uses LF line ends. A CR LF or CR file shows the break being rewritten, and an LF
  // file shows it kept.
  auto w = openFile(path("work/doc.txt"), "one\ntwo\nthree\n");
  const QString target = path("work/joined.txt");
  const QByteArray mark("\xFF\xFE", 2);
  const int win = row(encodings::kKindWin);
  struct Case {
    const char* name;
    QByteArray before;
    int row;
    int mode;
    QByteArray after;
  } cases[] = {
      {"LF file, appended", "a\nb\n", win, 2, "a\nb\none\ntwo"},
      {"LF file, on a new line", "a\nb", win, 3, "a\nb\none\ntwo"},
      {"CR LF file, on a new line", "a\r\nb", win, 3, "a\r\nb\r\none\r\ntwo"},
      {"CR file, on a new line", "a\rb", win, 3, "a\rb\rone\rtwo"},
      {"UTF-16 file with LF", mark + utf16(QStringLiteral("a\nb")), encodings::kRowUnicode, 3,
       mark + utf16(QStringLiteral("a\nb\none\ntwo"))},
      {"a file without a line end takes the document's", "ab", win, 3, "ab\none\ntwo"},
  };
  for (const Case& c : cases) {
    testsupport::writeAll(target, c.before);
    // In "one\ntwo\nthree\n", "one" fills 0..2, the break is at 3 and "two" fills 4..6. End 7
    // therefore takes "one\ntwo".
    select(*w, 0, 7);  // "one", the paragraph mark, "two"
    dialogs_.answerFile(chosen(target, c.row));
    // Goes through the menu item whose name carries the mode. This exercises the menu's wiring to
    // the command as well as the writing.
    w->menuItem(QStringLiteral("mnu_EdS(%1)").arg(c.mode))->trigger();
    EXPECT_EQ(testsupport::readAll(target), c.after) << c.name;
  }
  EXPECT_EQ(dialogs_.unanswered(), 0);
  EXPECT_TRUE(w->close());
}

TEST_F(FileCommandsTest, WriteFailuresAndTheReplaceQuestion) {
  auto w = openFile(path("work/doc.txt"), "abc");
  testsupport::writeAll(path("work/keep.txt"), "keep");
  select(*w, 0, 2);
  dialogs_.answerFile(chosen(path("work/keep.txt"), row(encodings::kKindWin)));
  // No to the replace question must leave keep.txt exactly as it was.
  dialogs_.answerMessage(MsgResult::No);
  w->textFileCommands().SaveSelectionCommand(1);
  EXPECT_EQ(lastMessage(), QStringLiteral("Файл '%1' уже существует на диске!\r\n\r\nПродолжить?").arg(path("work/keep.txt")));
  EXPECT_EQ(testsupport::readAll(path("work/keep.txt")), QByteArray("keep"));
  // SelFile is only remembered after a successful save, so the refusal leaves it empty.
  EXPECT_EQ(selFile(), QString()) << "nothing was saved";

  // Text the code page cannot hold asks before anything is written.
  w->TextCmd()->SetSelection(-1, -1);
  w->TextCmd()->SetSelText(QStringLiteral("中"));
  // 0..4 covers all of "abc中", so the selection holds a character the WIN code page cannot encode.
  select(*w, 0, 4);
  dialogs_.answerFile(chosen(path("work/lossy.txt"), row(encodings::kKindWin)));
  dialogs_.answerMessage(MsgResult::No);
  w->textFileCommands().SaveSelectionCommand(1);
  // The question names the character and its code point so the user can find it.
  EXPECT_TRUE(lastMessage().contains(QStringLiteral("'中' (U+4E2D)"))) << lastMessage().toStdString();
  // Answering No means nothing is created, so the check happens before the file is opened for
  // writing.
  EXPECT_FALSE(QFile::exists(path("work/lossy.txt")));

  select(*w, 0, 2);
  const QString bad = path("work/no/such/x.txt");
  // The folders on this path do not exist. Saving does not create them, unlike RenameDocument, so
  // the write fails.
  dialogs_.answerFile(chosen(bad, row(encodings::kKindWin)));
  dialogs_.answerMessage(MsgResult::Ok);
  w->textFileCommands().SaveSelectionCommand(2);
  EXPECT_TRUE(lastMessage().startsWith(QStringLiteral(" Ошибка при сохранении файла '%1'!\r\n").arg(bad)))
      << lastMessage().toStdString();
  // Everything after the first CR LF must be non-empty, so some description of the failure follows
  // the first line.
  EXPECT_FALSE(lastMessage().section(kCrLf, 1).isEmpty()) << "the system's description follows";
  EXPECT_EQ(dialogs_.shown().back().icon, platform::MsgIcon::Error);
  EXPECT_EQ(dialogs_.unanswered(), 0);
  dialogs_.answerMessage(MsgResult::No);
  EXPECT_TRUE(w->close());
}

// ---------------------------------------------------------------- properties

class PropertiesTest : public FileCommandsTest {
 protected:
  void SetUp() override {
    FileCommandsTest::SetUp();
    // Fixes the default locale so the size line's "1,506" and "1.47KB" use the same separators on
    // every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }
  void TearDown() override {
    // previous_ was built before SetUp ran, as members are, so it holds the default locale from
    // before the change.
    QLocale::setDefault(previous_);
    FileCommandsTest::TearDown();
  }
  void setTime(const QString& file, const QDateTime& when) {
    QFile f(file);
    // setFileTime needs an open file. A failed ASSERT here returns only from this helper, not from
    // the test.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
  }
  QLocale previous_;
};

TEST_F(PropertiesTest, TheBoxForASmallFile) {
  // 1500 + 2 + 2 + 2 gives 1506 bytes on disk. Each CR LF counts as one character in the text, so
  // 1500 + 1 + 2 + 1 = 1504. The empty paragraph after the final break makes 3 lines, and 1506 /
  // 1024 shows as 1.47KB.
  const QByteArray bytes = QByteArray(1500, 'x') + "\r\nyz\r\n";
  const QString file = path("work/small.txt");
  auto w = openFile(file, bytes);
  // The time is changed after the file was opened, so the box reads the file on disk when the
  // command runs. The value appears in day.month.year order.
  setTime(file, QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));
  dialogs_.answerInput(std::nullopt);
  w->textFileCommands().PropertiesCommand();
  ASSERT_EQ(recording_.inputs.size(), 1u);
  const platform::InputBoxRequest& box = recording_.inputs.back();
  EXPECT_EQ(box.title, QStringLiteral("Состояние открытого документа"));
  EXPECT_EQ(box.text, file);
  EXPECT_EQ(box.prompt, QStringLiteral("Размер текста:    1 506\r\n"
                                       "Кол-во символов: 1 504\r\n"
                                       "Кол-во строк (абзацев):  3\r\n"
                                       "\r\n"
                                       "Файл на диске:\r\n"
                                       "Размер:    1.47KB (1,506 bytes)\r\n"
                                       "Изменен:  05.03.2024 07:08:09\r\n"
                                       "Атрибуты: нормальный\r\n"
                                       "\r\n"
                                       "Полное имя файла (доступно переименование):\r\n"));
  EXPECT_EQ(w->document().fullPath, file) << "a cancelled box renames nothing";
  EXPECT_TRUE(w->close());
}

TEST_F(PropertiesTest, AttributesAndANewDocument) {
  const QString file = path("work/.hidden");
  // The leading dot makes the file count as hidden, and the mode set next makes it read-only. The
  // attributes line lists both.
  auto w = openFile(file, "a");
  QFile::setPermissions(file, QFileDevice::ReadOwner);  // read-only by its mode, for root as well
  dialogs_.answerInput(std::nullopt);
  w->textFileCommands().PropertiesCommand();
  EXPECT_TRUE(recording_.inputs.back().prompt.contains(QStringLiteral("Атрибуты: только для чтения, скрытый\r\n")))
      << recording_.inputs.back().prompt.toStdString();
  QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

  // The opened file was never changed, so starting a new document asks nothing and no answer is
  // queued.
  w->documentCommands().NewDocument();
  dialogs_.answerInput(std::nullopt);
  w->textFileCommands().PropertiesCommand();
  const QString prompt = recording_.inputs.back().prompt;
  EXPECT_TRUE(prompt.contains(QStringLiteral("\r\n\r\nФайл новый, на диске не сохранен!\r\n\r\nПолное имя")))
      << prompt.toStdString();
  // A document without a file gets neither the size line nor the attributes line, only the note
  // that it is not saved.
  EXPECT_FALSE(prompt.contains(QStringLiteral("Размер:"))) << "no file, no size line";
  EXPECT_FALSE(prompt.contains(QStringLiteral("Атрибуты")));
  EXPECT_TRUE(w->close());
}

// ---------------------------------------------------------------- rename and move

class RenameTest : public FileCommandsTest {
 protected:
  QString question(const QString& from, const QString& to) const {
    // The new value is the string exactly as typed, such as "b.txt", not the full path it resolves
    // to.
    return QStringLiteral("Изменена строка полного имени открытого файла!\r\n\r\nСтарое значение: ") + from + kCrLf +
           QStringLiteral("Новое значение:  ") + to + kCrLf + kCrLf +
           QStringLiteral("Хотите переместить или переименовать файл?");
  }
  bool shownText(const QString& text) const {
    // Searches every box shown, not only the last, because a later message often follows the one a
    // test expects.
    for (const auto& b : dialogs_.shown())
      if (b.text == text) return true;
    return false;
  }
};

TEST_F(RenameTest, ABareNameStaysInTheFolderThroughThePropertiesBox) {
  const QString from = path("work/a.txt");
  auto w = openFile(from, "content");
  // In "content", positions 2..4 hold "nt". The check after the rename shows the selection was not
  // reset.
  select(*w, 2, 4);
  // Typing a bare name in the properties box asks about a rename within the same folder.
  dialogs_.answerInput(QStringLiteral("b.txt"));
  dialogs_.answerMessage(MsgResult::Yes);
  w->textFileCommands().PropertiesCommand();
  EXPECT_TRUE(shownText(question(from, QStringLiteral("b.txt"))));
  EXPECT_FALSE(QFile::exists(from));
  EXPECT_EQ(testsupport::readAll(path("work/b.txt")), QByteArray("content"));
  EXPECT_EQ(w->document().fullPath, path("work/b.txt"));
  EXPECT_EQ(w->windowTitle(), QStringLiteral("b.txt - Tavrinox"));
  EXPECT_EQ(selection(*w), QStringLiteral("nt")) << "the selection is kept";
  EXPECT_EQ(dialogs_.unanswered(), 0);
  EXPECT_TRUE(w->close());
}

TEST_F(RenameTest, IntoFoldersThatDoNotExistYetAndAcrossFileSystems) {
  const QString from = path("work/a.txt");
  auto w = openFile(from, "content");
  const QString to = path("work/new/deeper/c.txt");
  dialogs_.answerMessage(MsgResult::Yes);
  // work/new/deeper does not exist yet. RenameDocument creates the missing folders before moving
  // the file.
  ASSERT_TRUE(w->textFileCommands().RenameDocument(to));
  EXPECT_EQ(testsupport::readAll(to), QByteArray("content"));
  EXPECT_FALSE(QFile::exists(from));
  EXPECT_EQ(w->document().fullPath, to);

  // /dev/shm is another file system on most machines: the move copies and deletes.
  struct stat here, shm;
  // If the folder under /dev/shm cannot be made, isValid() is false and the cross-file-system part
  // is skipped.
  QTemporaryDir other(QStringLiteral("/dev/shm/tavrinox-test-XXXXXX"));
  // Only a different st_dev proves the move leaves the file system, so the part runs just in that
  // case.
  if (other.isValid() && ::stat(QFile::encodeName(to).constData(), &here) == 0 &&
      ::stat(QFile::encodeName(other.path()).constData(), &shm) == 0 && here.st_dev != shm.st_dev) {
    // Owner read and write plus group read give mode 0640. The copy must carry these bits, not the
    // ones a newly created file would get.
    QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    const QString far = other.filePath(QStringLiteral("d.txt"));
    dialogs_.answerMessage(MsgResult::Yes);
    ASSERT_TRUE(w->textFileCommands().RenameDocument(far));
    EXPECT_EQ(testsupport::readAll(far), QByteArray("content"));
    EXPECT_FALSE(QFile::exists(to));
    struct stat moved;
    ASSERT_EQ(::stat(QFile::encodeName(far).constData(), &moved), 0);
    EXPECT_EQ(moved.st_mode & 0777, 0640u) << "the copy keeps the permissions";
    EXPECT_EQ(w->document().fullPath, far);
  }
  EXPECT_EQ(dialogs_.unanswered(), 0);
  EXPECT_TRUE(w->close());
}

TEST_F(RenameTest, AnExistingTargetAsksAndNoKeepsBoth) {
  const QString from = path("work/a.txt");
  const QString to = path("work/b.txt");
  testsupport::writeAll(to, "other");
  auto w = openFile(from, "mine");
  // Yes to the rename question, No to replacing b.txt, then Ok to the message that the rename was
  // stopped.
  dialogs_.answerMessage(MsgResult::Yes);
  dialogs_.answerMessage(MsgResult::No);
  dialogs_.answerMessage(MsgResult::Ok);
  // Refusing the replacement makes RenameDocument return false and leaves both files and the
  // document's path as they were.
  EXPECT_FALSE(w->textFileCommands().RenameDocument(to));
  EXPECT_TRUE(shownText(QStringLiteral("Файл с указанным именем '%1' существует!\r\n\r\nХотите заменить?").arg(to)));
  EXPECT_EQ(lastMessage(), QStringLiteral("Прервана операция переименования файла!"));
  EXPECT_EQ(testsupport::readAll(from), QByteArray("mine"));
  EXPECT_EQ(testsupport::readAll(to), QByteArray("other"));
  EXPECT_EQ(w->document().fullPath, from);

  // Yes replaces it.
  dialogs_.answerMessage(MsgResult::Yes);
  dialogs_.answerMessage(MsgResult::Yes);
  EXPECT_TRUE(w->textFileCommands().RenameDocument(to));
  EXPECT_EQ(testsupport::readAll(to), QByteArray("mine"));
  EXPECT_FALSE(QFile::exists(from));
  EXPECT_EQ(dialogs_.unanswered(), 0);
  EXPECT_TRUE(w->close());
}

TEST_F(RenameTest, TheSameFileUnderAnotherSpellingIsRefusedAndLosesNothing) {
  const QString from = path("work/a.txt");
  auto w = openFile(from, "precious");
  // link.txt points to a.txt and alias points to the work folder. Both targets are therefore a.txt
  // under another spelling.
  ASSERT_TRUE(QFile::link(from, path("work/link.txt")));
  ASSERT_TRUE(QFile::link(path("work"), path("alias")));
  for (const QString& other : {path("work/link.txt"), path("alias/a.txt")}) {
    dialogs_.answerMessage(MsgResult::Yes);  // rename?
    dialogs_.answerMessage(MsgResult::Yes);  // replace the existing file?
    dialogs_.answerMessage(MsgResult::Ok);
    dialogs_.answerMessage(MsgResult::Ok);
    // Even after Yes to replacing, the rename is refused because source and target are the same
    // file. Going on would lose the content.
    EXPECT_FALSE(w->textFileCommands().RenameDocument(other)) << other.toStdString();
    EXPECT_TRUE(shownText(QStringLiteral("Нельзя скопировать файл '%1' сам в себя!").arg(from)));
    EXPECT_EQ(lastMessage(), QStringLiteral("Прервана операция переименования файла!"));
    EXPECT_EQ(testsupport::readAll(from), QByteArray("precious"));
    // The link itself is neither replaced nor removed.
    EXPECT_TRUE(QFileInfo(path("work/link.txt")).isSymLink());
    EXPECT_EQ(w->document().fullPath, from);
  }
  EXPECT_EQ(dialogs_.unanswered(), 0);
  EXPECT_TRUE(w->close());
}

TEST_F(RenameTest, NoKeepsTheNameAndAnUnsavedDocumentIsNotMoved) {
  const QString from = path("work/a.txt");
  auto w = openFile(from, "x");
  // Counts the boxes so far, so the check below shows that No adds only the question, with no stop
  // message after it.
  const size_t before = dialogs_.shown().size();
  dialogs_.answerMessage(MsgResult::No);
  EXPECT_FALSE(w->textFileCommands().RenameDocument(QStringLiteral("b.txt")));
  EXPECT_EQ(dialogs_.shown().size(), before + 1);
  EXPECT_TRUE(QFile::exists(from));

  w->TextCmd()->SetSelection(-1, -1);
  w->TextCmd()->SetSelText(QStringLiteral("y"));
  // Lets pending events run before IsModified is read, so the edit is counted.
  QApplication::processEvents();
  ASSERT_TRUE(w->documentCommands().IsModified());
  dialogs_.answerMessage(MsgResult::Yes);  // rename?
  // Declining to save the change stops the rename, because the file on disk is out of date, and a
  // message says it must be saved first.
  dialogs_.answerMessage(MsgResult::No);   // save the changes? no
  dialogs_.answerMessage(MsgResult::Ok);
  EXPECT_FALSE(w->textFileCommands().RenameDocument(QStringLiteral("b.txt")));
  EXPECT_EQ(lastMessage(), QStringLiteral("Для переименования файла, вначале его требуется сохранить!"));
  EXPECT_TRUE(QFile::exists(from));
  EXPECT_FALSE(QFile::exists(path("work/b.txt")));

  dialogs_.answerMessage(MsgResult::Yes);  // rename?
  dialogs_.answerMessage(MsgResult::Yes);  // save first
  EXPECT_TRUE(w->textFileCommands().RenameDocument(QStringLiteral("b.txt")));
  // After saving, the file holds the edited "xy" before being renamed to b.txt.
  EXPECT_EQ(testsupport::readAll(path("work/b.txt")), QByteArray("xy"));
  EXPECT_EQ(dialogs_.unanswered(), 0);
  EXPECT_TRUE(w->close());
}

}  // namespace
