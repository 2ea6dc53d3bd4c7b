// Text-file operations and the document properties box: insert a file at the caret,
// save or append the selection, show the document's state and rename or move its file.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "document/HSRichEdit.h"
#include "document/RtfReader.h"
#include "document/RtfWriter.h"
#include "document/TextFiles.h"
#include "document/TextMirror.h"
#include "encodings/EncodingNames.h"
#include "platform/FileAccess.h"
#include "platform/PathNames.h"
#include "shell/BusyCursor.h"
#include "shell/Catalogs.h"
#include "shell/Form1.h"
#include "shell/Settings.h"
#include "shell/WriteAccess.h"

namespace tvx::shell {
namespace {

// Line end used in the message and properties texts built below.
const QString kCrLf = QStringLiteral("\r\n");

// The editor's view: RTF goes in and out through its document.
QTextEdit* editorView(document::HSRichEdit& edit) { return qobject_cast<QTextEdit*>(edit.RichEdithWnd()); }

// "# ### ### ##0": digits in groups of three, separated by blanks.
QString groupedNumber(qint64 n) {
  // Groups the digits of the absolute value. Example: 1234567 inserts a blank at 4, then at 1,
  // giving "1 234 567"; -1000 gives "-1 000".
  QString digits = QString::number(n < 0 ? -n : n);
  for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, u' ');
  return n < 0 ? QStringLiteral("-") + digits : digits;
}

enum class MoveResult { Moved, SameFile, CopyFailed, DeleteFailed };

// True only when stat succeeds; st is filled only then.
bool statOf(const QString& path, struct stat& st) { return ::stat(QFile::encodeName(path).constData(), &st) == 0; }

// rename(); a copy and a deletion only when the two paths lie on different file systems.
// Never when they name the same file: a copy onto itself followed by the deletion of the
// source would lose it.
MoveResult moveFile(const QString& from, const QString& to) {
  struct stat source, target;
  // Taken before the rename, so that a failed deletion after a copy removes the target only if
  // this call created it.
  const bool targetExisted = statOf(to, target);
  // Same device and inode means both paths name one file, which includes hard links to it.
  if (statOf(from, source) && targetExisted && source.st_dev == target.st_dev && source.st_ino == target.st_ino)
    return MoveResult::SameFile;
  if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
    return MoveResult::Moved;
  // Only a cross-device rename falls back to copying; every other rename error is reported as
  // CopyFailed.
  if (errno != EXDEV) return MoveResult::CopyFailed;
  if (!platform::CopyFileReplacing(from, to)) return MoveResult::CopyFailed;
  // The source could not be deleted, so a target this call created is removed, and the file is not
  // left in two places.
  if (::unlink(QFile::encodeName(from).constData()) != 0) {
    if (!targetExisted) QFile::remove(to);
    return MoveResult::DeleteFailed;
  }
  return MoveResult::Moved;
}

}  // namespace

// ---------------------------------------------------------------- insert from a file

void Form1::InsertFromFileCommand() {
  // Does nothing outside edit mode.
  if (!doc_.editMode) return;
  // The proposed file is the last selection file, then the saved SelFile value, then the
  // document's own path.
  QString proposed = dialogValues_.lastSelectionFile;
  if (proposed.isEmpty()) proposed = ReadSetupRaw(process_.settings, QStringLiteral("SelFile"));
  if (proposed.isEmpty()) proposed = doc_.fullPath;

  platform::FileDialogRequest request;
  request.title = CatalogEntry(12, 4);
  request.folder = platform::folderOf(proposed);
  if (request.folder.isEmpty()) request.folder = doc_.folder;
  request.fileName = platform::fileNameOf(proposed);
  request.filter = QStringLiteral("Все файлы|*.*");
  request.defaultSuffix = platform::extensionOf(proposed);
  request.encodings = EncodingBoxEntries(true);  // entry 0: "Авто-определение", -1
  // Box index = row + 1, because entry 0 stands for row -1: an insertEncoding of -1 selects entry
  // 0.
  request.encodingIndex = dialogValues_.insertEncoding + 1;
  request.showPreview = true;
  request.previewOn = dialogValues_.previewOn;
  // Each preview stores the encoding then shown in the box and pastes the file through
  // PasteFromFile.
  request.preview = [this](const QString& path, int index) {
    dialogValues_.insertEncoding = index - 1;
    PasteFromFile(path);
  };
  // Mode 3 is set only while the dialog is open and is set back to 0 when it closes.
  dialogValues_.mode = 3;
  const auto chosen = messages_.dialogs->fileDialog(request);
  dialogValues_.mode = 0;

  QString name;
  if (chosen) {
    name = chosen->path;
    dialogValues_.insertEncoding = chosen->encodingIndex - 1;
    dialogValues_.previewOn = chosen->previewOn;
  }
  // A cancelled dialog forgets the file as well.
  if (name != dialogValues_.lastSelectionFile) {
    dialogValues_.lastSelectionFile = name;
    WriteSetupValue(process_.settings, QStringLiteral("SelFile"), name);
  }
  // Only a file chosen in the dialog is pasted; after a cancel, the name is empty here.
  if (!dialogValues_.lastSelectionFile.isEmpty()) PasteFromFile(dialogValues_.lastSelectionFile);
  SetFocusCur();
}

bool Form1::PasteFromFile(const QString& path) {
  encodings::EncodingState& enc = process_.encoding;
  QString error;
  bool read = false;
  const QByteArray bytes = document::ReadFileBytes(path, &error, &read);
  QString text;
  int row = dialogValues_.insertEncoding;
  bool rtf = row == encodings::kRowRtf;
  if (read && !rtf) {
    if (!document::DecodeFileText(bytes, row, enc, text, nullptr, /*forInsert=*/true)) {
      read = false;
      error = QStringLiteral("Кодировка текста недоступна (%1).").arg(EINVAL);
    }
    // RTF is taken only when automatic detection was asked for and the row left by decoding is the
    // RTF row.
    rtf = dialogValues_.insertEncoding == encodings::kRowAutomatic && row == encodings::kRowRtf;
  }
  if (!read) {
    ShowMessage(messages_, CatalogText(14, 9, {path}) + kCrLf + error, platform::MsgIcon::Error);
    return false;
  }
  // Bytes that only claimed to be RTF go in as the text they are.
  if (rtf && !bytes.startsWith("{\\rtf") && !bytes.startsWith("{\\RTF")) {
    rtf = false;
    // Such bytes are decoded with the table's Windows-kind row instead.
    row = encodings::FindRowByKind(enc, encodings::kKindWin);
    document::DecodeFileText(bytes, row, enc, text);
  }

  QTextEdit* view = editorView(*TextCmd_);
  int start = 0, end = 0;
  // The selection start is kept so that the inserted range can be selected afterwards.
  TextCmd_->GetSelection(start, end);
  // The whole insertion forms one undo step.
  TextCmd_->BeginUndoGroup();
  if (rtf && view) {
    QTextCursor cursor = view->textCursor();
    document::ReadRtf(bytes, cursor, enc.threadAnsiCodePage);
    // ReadRtf inserts at the cursor; its position afterwards marks the end of the inserted text.
    const int after = cursor.position();
    TextCmd_->SetSelection(start, after);
    if (enc.currentEncoding != encodings::kRowRtf) {
      // A plain document: the inserted text takes the document's font.
      const int range = TextCmd_->CharFormatRange();
      // The format range is saved and set back around the font read, so the editor's setting stays
      // as it was.
      TextCmd_->SetCharFormatRange(4);
      const QFont font = TextCmd_->Font();
      TextCmd_->SetCharFormatRange(range);
      TextCmd_->SetFont(font, TextCmd_->ForeColor(), 0, false, 1);
    }
  } else {
    SetLCaption(CatalogEntry(9, 12));
    const bool wasLocked = TextCmd_->Locked();
    // The editor is locked for the insertion and returned to its earlier lock state afterwards.
    TextCmd_->SetLocked(true);
    TextCmd_->SetSelText(text);
    int caret = 0, unused = 0;
    // After SetSelText, the end of the selection is the caret just past the inserted text.
    TextCmd_->GetSelection(unused, caret);
    TextCmd_->SetLocked(wasLocked);
    // Exactly the inserted text is selected.
    TextCmd_->SetSelection(start, caret);
    SetLCaption(QString());
  }
  TextCmd_->EndUndoGroup();
  return true;
}

// ---------------------------------------------------------------- save or append the selection

void Form1::SaveSelectionCommand(int mode) {
  // Modes 1 to 3 only; the dialog title is catalog entry 4 + mode, and mode is passed on to the
  // write.
  if (mode < 1 || mode > 3) return;
  encodings::EncodingState& enc = process_.encoding;
  // The selection encoding starts from the Save As encoding on each call.
  dialogValues_.saveSelectionEncoding = dialogValues_.saveAsEncoding;

  int start = 0, end = 0;
  TextCmd_->GetSelection(start, end);
  // With nothing selected, the user is asked whether to take the whole text; any answer but Yes
  // ends the command.
  if (start == end) {
    if (ShowMessage(messages_, CatalogEntry(5, 3), platform::MsgIcon::Question, platform::MsgButtons::YesNo) !=
        platform::MsgResult::Yes)
      return;
    TextCmd_->SelectAll();
    TextCmd_->GetSelection(start, end);
  }

  QString proposed = dialogValues_.lastSelectionFile;
  if (proposed.isEmpty()) proposed = ReadSetupRaw(process_.settings, QStringLiteral("SelFile"));
  if (proposed.isEmpty()) proposed = doc_.fullPath;
  platform::FileDialogRequest request;
  request.save = true;
  request.title = CatalogEntry(12, 4 + mode);
  request.folder = platform::folderOf(proposed);
  if (request.folder.isEmpty()) request.folder = doc_.folder;
  request.fileName = platform::fileNameOf(proposed);
  request.filter = QStringLiteral("Все файлы|*.*");
  request.defaultSuffix = platform::extensionOf(proposed);
  request.encodings = EncodingBoxEntries(false);
  // Start row: the current encoding, else the document's, else the Windows-kind row, else 0 when
  // no such row is found either.
  int startRow = enc.currentEncoding >= 0 ? enc.currentEncoding : doc_.encoding;
  if (startRow < 0) startRow = std::max(0, encodings::FindRowByKind(enc, encodings::kKindWin));
  request.encodingIndex = startRow;
  dialogValues_.mode = 4;
  const auto chosen = messages_.dialogs->fileDialog(request);
  if (!chosen || chosen->path.isEmpty()) {
    dialogValues_.mode = 0;
    return;
  }
  int row = chosen->encodingIndex;
  // An out-of-range or separator entry falls back to startRow, so the table lookups below always
  // get a valid row.
  if (row < 0 || row >= int(enc.table.size()) || enc.table[size_t(row)].kind == encodings::kKindSeparator)
    row = startRow;
  dialogValues_.saveSelectionEncoding = row;
  QString path = chosen->path;
  // A bare file name is placed in the process's current directory.
  if (platform::isBareName(path)) path = QDir::currentPath() + u'/' + path;

  // Shared cleanup for every exit after the dialog has returned a file.
  const auto finish = [this] {
    ClearProgress();
    SetLCaption(QString());
    dialogValues_.mode = 0;
  };

  // Replacing an existing file asks first; appending to one is what was asked for.
  const QFileInfo info(path);
  if (mode == 1 && info.exists() &&
      ShowMessage(messages_, CatalogText(10, 7, {path}), platform::MsgIcon::Question, platform::MsgButtons::YesNo) !=
          platform::MsgResult::Yes) {
    finish();
    return;
  }
  if (!ConfirmAttributes(path)) {
    finish();
    return;
  }

  const encodings::EncodingRow& encoding = enc.table[size_t(row)];
  const bool asRtf = row == encodings::kRowRtf;
  // Mac-kind rows write CR-only line ends.
  const bool crOnly = encoding.kind == encodings::kKindMac;
  int codePage = encodings::ConversionCodePage(enc, row);
  // A row without a conversion code page uses the thread's ANSI code page.
  if (codePage <= 0) codePage = enc.threadAnsiCodePage;
  document::EncodedText encoded;
  QString error;
  // Encoding happens before any write, so text that cannot be encoded, or a declined lossy write,
  // leaves the file untouched.
  if (!asRtf) {
    if (!document::EncodeText(TextCmd_->SelText(), crOnly, codePage, encoded, &error)) {
      ShowMessage(messages_, CatalogText(14, 10, {path}) + kCrLf + error, platform::MsgIcon::Error);
      finish();
      return;
    }
    if (encoded.firstLost && !ConfirmLossyWrite(row, encoded.firstLost)) {
      finish();
      return;
    }
  }

  BusyCursor busy;
  SetLCaption(CatalogText(9, 8, {path}));
  // Write access is changed only for the duration of the write and restored before the result is
  // checked.
  TemporaryWriteAccess access(path);

  bool ok = false;
  if (asRtf) {
    QTextEdit* view = editorView(*TextCmd_);
    // The RTF covers start..end of the editor's document; without a QTextEdit view, empty bytes
    // are written.
    const QByteArray rtf = view ? document::WriteRtf(*view->document(), start, end, enc.threadAnsiCodePage) : QByteArray();
    ok = document::WriteFileBytes(path, rtf, mode, false, &error);
  } else {
    ok = document::WriteEncodedText(path, encoded, mode, &error);
  }
  access.restore();
  if (!ok) {
    ShowMessage(messages_, CatalogText(14, 10, {path}) + kCrLf + error, platform::MsgIcon::Error);
    finish();
    return;
  }
  // The file is remembered only after a successful write, and as the dialog returned it, before a
  // bare name is completed.
  if (chosen->path != dialogValues_.lastSelectionFile) {
    dialogValues_.lastSelectionFile = chosen->path;
    WriteSetupValue(process_.settings, QStringLiteral("SelFile"), chosen->path);
  }
  finish();
}

// ---------------------------------------------------------------- properties, rename and move

void Form1::PropertiesCommand() {
  // The box text is built inside this scope, so the busy cursor ends before the input box appears.
  QString box;
  {
    BusyCursor busy;
    if (!doc_.picture) {
      if (doc_.textLoaded == 0 && !doc_.isNew) {
        // A web document shown without its text: read it now to measure it.
        SetLCaption(CatalogText(1, 0, {doc_.fullPath}));
        LoadText(false);
        doc_.textLoaded = 1;
        // When doc_.state is 0, the change state is reset after the load.
        if (doc_.state == 0) ResetChange();
        SetLCaption(QString());
      }
      const qint64 length = TextCmd_->TextLength(true);
      const qint64 characters = TextCmd_->Mirror().size();
      box += CatalogEntry(8, 0) + groupedNumber(length) + kCrLf;
      box += CatalogEntry(8, 1) + groupedNumber(characters) + kCrLf;
      // Length - characters + 1: for a length of 120 and 100 characters, the line shows 21.
      box += CatalogEntry(8, 2) + groupedNumber(length - characters + 1) + kCrLf;
      box += kCrLf;
    }
    // A line whose facts cannot be had is left out.
    const QFileInfo info(doc_.fullPath);
    // File facts are shown only for a saved document whose file still exists.
    const bool onDisk = !doc_.isNew && info.exists();
    if (onDisk) box += CatalogEntry(8, 3) + document::SizeText(info.size()) + kCrLf;
    if (doc_.isNew) box += CatalogEntry(8, 5) + kCrLf;
    else if (onDisk) box += CatalogEntry(8, 4) + info.lastModified().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) + kCrLf;
    if (onDisk) {
      const QStringList attributes = AttributeNames(info);
      // An empty attribute list shows catalog entry (8, 6) instead.
      box += CatalogEntry(8, 7) + (attributes.isEmpty() ? CatalogEntry(8, 6) : attributes.join(QStringLiteral(", "))) + kCrLf;
    }
    box += kCrLf + CatalogEntry(8, 8) + kCrLf;
  }

  platform::InputBoxRequest request;
  request.title = CatalogEntry(8, 9);
  request.prompt = box;
  request.text = doc_.fullPath;
  const std::optional<QString> answer = messages_.dialogs->inputBox(request);
  // Renames only for a non-empty answer that differs from the current path; cancelling does
  // nothing.
  if (answer && !answer->isEmpty() && *answer != doc_.fullPath) RenameDocument(*answer);
  SetFocusCur();
}

// Asks for confirmation with No as the default, then offers to save: answer 0 cancels and answer 1
// saves. A document still modified or never saved is not moved.
bool Form1::RenameDocument(const QString& newPath) {
  const QString oldPath = doc_.fullPath;
  const QString question = CatalogEntry(8, 10) + kCrLf + kCrLf + CatalogEntry(8, 11) + oldPath + kCrLf +
                           CatalogEntry(8, 12) + newPath + kCrLf + kCrLf + CatalogEntry(8, 13);
  if (ShowMessage(messages_, question, platform::MsgIcon::Question, platform::MsgButtons::YesNo, QString(),
                  platform::MsgResult::No) != platform::MsgResult::Yes)
    return false;
  const int answer = AskSaveChanges();
  if (answer == 0) return false;
  if (answer == 1) SaveCommand();
  // A declined or failed save leaves the document modified, and the move stops here.
  if (IsModified() || doc_.isNew) {
    ShowMessage(messages_, CatalogEntry(8, 14), platform::MsgIcon::Warning);
    return false;
  }

  const QString source = doc_.fullPath;
  // A bare name (or any relative path) is taken from the document's folder.
  const QString target = QDir::cleanPath(QDir(doc_.folder).absoluteFilePath(newPath));
  const QString moveTitle = CatalogEntry(14, 11);
  const auto fail = [this] {
    ShowMessage(messages_, CatalogEntry(8, 15), platform::MsgIcon::Warning);
    return false;
  };

  // The symlink test also catches a dangling link, for which exists() is false.
  if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
    if (ShowMessage(messages_, CatalogText(14, 2, {target}), platform::MsgIcon::Question, platform::MsgButtons::YesNo,
                    QString(), platform::MsgResult::No) != platform::MsgResult::Yes)
      return fail();
  } else {
    // The target's folders are made one by one, so that the first that cannot be is named.
    const QString folder = platform::folderOf(target);
    QString made;
    // For /a/b the loop visits /a, then /a/b, skipping folders that already exist; target is
    // absolute, so starting at the root is correct.
    for (const QString& part : folder.split(u'/', Qt::SkipEmptyParts)) {
      made += u'/' + part;
      if (QFileInfo(made).isDir()) continue;
      if (!QDir().mkdir(made)) {
        ShowMessage(messages_, CatalogText(14, 3, {made}), platform::MsgIcon::Warning);
        return fail();
      }
    }
  }

  switch (moveFile(source, target)) {
    case MoveResult::Moved: break;
    case MoveResult::SameFile:
      ShowMessage(messages_, CatalogText(10, 8, {source}), platform::MsgIcon::Warning, platform::MsgButtons::Ok,
                  moveTitle);
      return fail();
    case MoveResult::CopyFailed:
      ShowMessage(messages_, CatalogEntry(14, 12), platform::MsgIcon::Warning, platform::MsgButtons::Ok, moveTitle);
      return fail();
    case MoveResult::DeleteFailed:
      ShowMessage(messages_, CatalogEntry(14, 13), platform::MsgIcon::Warning, platform::MsgButtons::Ok, moveTitle);
      return fail();
  }

  // The document now lives at the new path: open it from there, where the user was.
  int start = 0, end = 0;
  TextCmd_->GetSelection(start, end);
  // The file is reopened with the current encoding, and the selection held before the move is
  // restored; a failed open returns false without the move warning.
  if (!OpenDocument(target, process_.encoding.currentEncoding)) return false;
  TextCmd_->SetSelection(start, end);
  process_.restarting = false;
  return true;
}

}  // namespace tvx::shell
