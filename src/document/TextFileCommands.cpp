/*
 * Three editor commands on the document's HSRichEdit: inserting a file's text or RTF at the
 * selection, saving or appending the selection in a chosen encoding, and a properties box whose
 * answer renames or moves the document's file. The constructor ties menu entries to them. Insert
 * and save share the remembered selection file in fileDialogs and the SelFile setting. Both set
 * fileDialogs().mode around their dialog, save until it finishes, and reset it to 0. Renaming
 * saves or refuses unsaved changes, moves the file with moveFile, then renames the history item or
 * reopens the document from its new path.
 */
#include "document/TextFileCommands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <cerrno>

#include "document/HSRichEdit.h"
#include "document/RtfReader.h"
#include "document/RtfWriter.h"
#include "document/TextFiles.h"
#include "document/TextMirror.h"
#include "document/WriteQuestions.h"
#include "encodings/EncodingNames.h"
#include "host/StatusStrip.h"
#include "messages/Catalogs.h"
#include "platform/BusyCursor.h"
#include "platform/FileAccess.h"
#include "platform/PathNames.h"
#include "platform/WriteAccess.h"
#include "settings/Settings.h"

namespace tvx::document {

using messages::CatalogEntry;
using messages::CatalogText;
using messages::ShowMessage;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The editor's view: RTF goes in and out through its document.

// "# ### ### ##0": digits in groups of three, separated by blanks.
QString groupedNumber(qint64 n) {
  // Blanks go in from the right every three digits: 1234567 gives 1 234 567.
  QString digits = QString::number(n < 0 ? -n : n);
  for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, u' ');
  return n < 0 ? QStringLiteral("-") + digits : digits;
}

enum class MoveResult { Moved, SameFile, CopyFailed, DeleteFailed };

// Stats the path in the file-system encoding; false when it cannot be examined.
bool statOf(const QString& path, struct stat& st) { return ::stat(QFile::encodeName(path).constData(), &st) == 0; }

// rename(); a copy and a deletion only when the two paths lie on different file systems.
// Never when they name the same file: a copy onto itself followed by the deletion of the
// source would lose it.
MoveResult moveFile(const QString& from, const QString& to) {
  struct stat source, target;
  const bool targetExisted = statOf(to, target);
  // Equal device and inode mean both paths reach one file, for instance through a hard link or
  // another spelling of the path.
  if (statOf(from, source) && targetExisted && source.st_dev == target.st_dev && source.st_ino == target.st_ino)
    return MoveResult::SameFile;
  if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return MoveResult::Moved;
  // Any failure other than crossing file systems is reported as a copy failure without copying.
  if (errno != EXDEV) return MoveResult::CopyFailed;
  if (!platform::CopyFileReplacing(from, to)) return MoveResult::CopyFailed;
  if (::unlink(QFile::encodeName(from).constData()) != 0) {
    // A target made by the copy is removed again so the file does not stay in two places; a target
    // that existed before is left as the copy made it.
    if (!targetExisted) QFile::remove(to);
    return MoveResult::DeleteFailed;
  }
  return MoveResult::Moved;
}

}  // namespace

// mnu_EdS(0) inserts a file, mnu_EdS(1) to (3) save the selection in the mode of their number, and
// mnu_Prop shows properties.
TextFileCommands::TextFileCommands(host::WindowContext& context) : FeatureModule(context) {
  OnMenu(QStringLiteral("mnu_EdS(0)"), [this] { InsertFromFileCommand(); });
  for (int mode = 1; mode <= 3; ++mode)
    OnMenu(QStringLiteral("mnu_EdS(%1)").arg(mode), [this, mode] { SaveSelectionCommand(mode); });
  OnMenu(QStringLiteral("mnu_Prop"), [this] { PropertiesCommand(); });
}

// ---------------------------------------------------------------- insert from a file

void TextFileCommands::InsertFromFileCommand() {
  // Inserting changes the text, so it is done only in edit mode.
  if (!doc().editMode) return;
  // The proposed file is the last selection file, then the SelFile setting, then the document
  // itself.
  QString proposed = ctx_.fileDialogs().lastSelectionFile;
  if (proposed.isEmpty()) proposed = settings::ReadSetupRaw(process().settings, QStringLiteral("SelFile"));
  if (proposed.isEmpty()) proposed = doc().fullPath;

  platform::FileDialogRequest request;
  request.title = CatalogEntry(12, 4);
  request.folder = platform::folderOf(proposed);
  if (request.folder.isEmpty()) request.folder = doc().folder;
  request.fileName = platform::fileNameOf(proposed);
  request.filter = ctx_.fileLists().DialogFilter(&request.filterIndex);
  request.defaultSuffix = platform::extensionOf(proposed);
  request.encodings = ctx_.encodings().EncodingBoxEntries(true);  // entry 0: "Авто-определение", -1
  // Dialog rows are one ahead of insertEncoding, so row 0 stands for -1.
  request.encodingIndex = ctx_.fileDialogs().insertEncoding + 1;
  request.showPreview = true;
  request.previewOn = ctx_.fileDialogs().previewOn;
  // Previewing inserts the file into the document in the previewed encoding through the same
  // PasteFromFile as the final insert.
  request.preview = [this](const QString& path, int index) {
    ctx_.fileDialogs().insertEncoding = index - 1;
    PasteFromFile(path);
  };
  ctx_.fileDialogs().mode = 3;
  const auto chosen = ctx_.messages().dialogs->fileDialog(request);
  ctx_.fileDialogs().mode = 0;

  QString name;
  if (chosen) {
    name = chosen->path;
    ctx_.fileDialogs().insertEncoding = chosen->encodingIndex - 1;
    ctx_.fileDialogs().previewOn = chosen->previewOn;
  }
  // A cancelled dialog forgets the file as well.
  if (name != ctx_.fileDialogs().lastSelectionFile) {
    ctx_.fileDialogs().lastSelectionFile = name;
    settings::WriteSetupValue(process().settings, QStringLiteral("SelFile"), name);
  }
  // After a cancelled dialog the remembered name is empty and nothing is inserted.
  if (!ctx_.fileDialogs().lastSelectionFile.isEmpty()) PasteFromFile(ctx_.fileDialogs().lastSelectionFile);
  ctx_.fileLists().MarkStale(false);  // the file may be new in the listed folder
  ctx_.SetFocusCur();
}

// Replaces the selection with the file's text or RTF as one undo group and selects what was
// inserted; returns false, after a message, only when reading or decoding fails.
bool TextFileCommands::PasteFromFile(const QString& path) {
  encodings::EncodingState& enc = process().encoding;
  QString error;
  bool read = false;
  const QByteArray bytes = ReadFileBytes(path, &error, &read);
  QString text;
  int row = ctx_.fileDialogs().insertEncoding;
  bool rtf = row == encodings::kRowRtf;
  if (read && !rtf) {
    if (!DecodeFileText(bytes, row, enc, text, nullptr, /*forInsert=*/true)) {
      read = false;
      error = QStringLiteral("Кодировка текста недоступна (%1).").arg(EINVAL);
    }
    // row is read again: with automatic detection, RTF is taken only when decoding left row at the
    // RTF row.
    rtf = ctx_.fileDialogs().insertEncoding == encodings::kRowAutomatic && row == encodings::kRowRtf;
  }
  if (!read) {
    ShowMessage(ctx_.messages(), CatalogText(14, 9, {path}) + kCrLf + error, platform::MsgIcon::Error);
    return false;
  }
  // Bytes that only claimed to be RTF go in as the text they are.
  if (rtf && !bytes.startsWith("{\\rtf") && !bytes.startsWith("{\\RTF")) {
    rtf = false;
    // Such bytes are decoded through the Windows-kind row instead.
    row = encodings::FindRowByKind(enc, encodings::kKindWin);
    DecodeFileText(bytes, row, enc, text);
  }

  int start = 0, end = 0;
  TextCmd().GetSelection(start, end);
  TextCmd().BeginUndoGroup();
  if (rtf) {
    QTextCursor cursor(TextCmd().Document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    // ReadRtf replaces the cursor's selection and leaves the cursor after the insertion, which
    // ends the new selection.
    ReadRtf(bytes, cursor, enc.threadAnsiCodePage);
    const int after = cursor.position();
    TextCmd().SetSelection(start, after);
    if (enc.currentEncoding != encodings::kRowRtf) {
      // A plain document: the inserted text takes the document's font.
      const int range = TextCmd().CharFormatRange();
      // The font is read with the format range at 4, the former range comes back, and that font
      // and the fore colour are applied to the inserted text.
      TextCmd().SetCharFormatRange(4);
      const QFont font = TextCmd().Font();
      TextCmd().SetCharFormatRange(range);
      TextCmd().SetFont(font, TextCmd().ForeColor(), 0, false, 1);
    }
  } else {
    ctx_.status().SetLCaption(CatalogEntry(9, 12));
    // The former lock state is kept so that it comes back after the insertion, whatever it was.
    const bool wasLocked = TextCmd().Locked();
    TextCmd().SetLocked(true);
    TextCmd().SetSelText(text);
    int caret = 0, unused = 0;
    // After SetSelText, the selection's end is the caret behind the inserted text.
    TextCmd().GetSelection(unused, caret);
    TextCmd().SetLocked(wasLocked);
    // Exactly the inserted text is selected.
    TextCmd().SetSelection(start, caret);
    ctx_.status().SetLCaption(QString());
  }
  TextCmd().EndUndoGroup();
  return true;
}

// ---------------------------------------------------------------- save or append the selection

void TextFileCommands::SaveSelectionCommand(int mode) {
  // Mode 1 replaces a file and asks first when it exists; other modes outside 1 to 3 do nothing.
  if (mode < 1 || mode > 3) return;
  encodings::EncodingState& enc = process().encoding;
  ctx_.fileDialogs().saveSelectionEncoding = ctx_.fileDialogs().saveAsEncoding;

  int start = 0, end = 0;
  TextCmd().GetSelection(start, end);
  // With nothing selected the user may save the whole text instead; any answer but Yes ends the
  // command.
  if (start == end) {
    if (ShowMessage(ctx_.messages(), CatalogEntry(5, 3), platform::MsgIcon::Question, platform::MsgButtons::YesNo) !=
        platform::MsgResult::Yes)
      return;
    TextCmd().SelectAll();
    TextCmd().GetSelection(start, end);
  }

  QString proposed = ctx_.fileDialogs().lastSelectionFile;
  if (proposed.isEmpty()) proposed = settings::ReadSetupRaw(process().settings, QStringLiteral("SelFile"));
  if (proposed.isEmpty()) proposed = doc().fullPath;
  platform::FileDialogRequest request;
  request.save = true;
  request.title = CatalogEntry(12, 4 + mode);
  request.folder = platform::folderOf(proposed);
  if (request.folder.isEmpty()) request.folder = doc().folder;
  request.fileName = platform::fileNameOf(proposed);
  request.filter = ctx_.fileLists().DialogFilter(&request.filterIndex);
  request.defaultSuffix = platform::extensionOf(proposed);
  request.encodings = ctx_.encodings().EncodingBoxEntries(false);
  // The dialog starts on the current encoding, else the document's, else the Windows-kind row,
  // else row 0.
  int startRow = enc.currentEncoding >= 0 ? enc.currentEncoding : doc().encoding;
  if (startRow < 0) startRow = std::max(0, encodings::FindRowByKind(enc, encodings::kKindWin));
  request.encodingIndex = startRow;
  ctx_.fileDialogs().mode = 4;
  const auto chosen = ctx_.messages().dialogs->fileDialog(request);
  if (!chosen || chosen->path.isEmpty()) {
    ctx_.fileDialogs().mode = 0;
    return;
  }
  int row = chosen->encodingIndex;
  // A row outside the table or on a separator falls back to the starting row.
  if (row < 0 || row >= int(enc.table.size()) || enc.table[size_t(row)].kind == encodings::kKindSeparator)
    row = startRow;
  ctx_.fileDialogs().saveSelectionEncoding = row;
  QString path = chosen->path;
  // A bare file name goes to the process's current folder.
  if (platform::isBareName(path)) path = QDir::currentPath() + u'/' + path;

  // Every exit after the dialog goes through finish, clearing the status and the mode set above.
  const auto finish = [this] {
    ctx_.status().ClearProgress();
    ctx_.status().SetLCaption(QString());
    ctx_.fileDialogs().mode = 0;
  };

  // Replacing an existing file asks first; appending to one is what was asked for.
  const QFileInfo info(path);
  if (mode == 1 && info.exists() &&
      ShowMessage(ctx_.messages(), CatalogText(10, 7, {path}), platform::MsgIcon::Question,
                  platform::MsgButtons::YesNo) != platform::MsgResult::Yes) {
    finish();
    return;
  }
  if (!ConfirmAttributes(ctx_.messages(), path)) {
    finish();
    return;
  }

  const encodings::EncodingRow& encoding = enc.table[size_t(row)];
  const bool asRtf = row == encodings::kRowRtf;
  // A row without its own conversion code page writes in the thread's ANSI page.
  int codePage = encodings::ConversionCodePage(enc, row);
  if (codePage <= 0) codePage = enc.threadAnsiCodePage;
  // Lines take the form of the file they join, so that it never mixes two; a new file
  // takes the document's. Mac text always ends its lines with CR.
  LineEnds ends = doc().lineEnds;
  if (encoding.kind == encodings::kKindMac) ends = LineEnds::Cr;
  else if (!asRtf && mode != kWriteReplaceSelection)
    if (const std::optional<LineEnds> own = FileLineEnds(path, codePage)) ends = *own;
  EncodedText encoded;
  QString error;
  if (!asRtf) {
    // Encoding happens before any write, so an encoding error or a refused lossy write leaves the
    // file untouched.
    if (!EncodeText(TextCmd().SelText(), ends, codePage, encoded, &error)) {
      ShowMessage(ctx_.messages(), CatalogText(14, 10, {path}) + kCrLf + error, platform::MsgIcon::Error);
      finish();
      return;
    }
    if (encoded.firstLost && !ConfirmLossyWrite(ctx_.messages(), enc, row, encoded.firstLost)) {
      finish();
      return;
    }
  }

  platform::BusyCursor busy;
  ctx_.status().SetLCaption(CatalogText(9, 8, {path}));
  // Write access is taken only for the write and given back by restore() before any message.
  platform::TemporaryWriteAccess access(path);

  bool ok = false;
  if (asRtf) {
    // RTF comes from the document over start to end with piece false, so a selection of the whole
    // text ends its last paragraph with \par.
    const QByteArray rtf = WriteRtf(*TextCmd().Document(), start, end, enc.threadAnsiCodePage);
    ok = WriteFileBytes(path, rtf, mode, false, &error);
  } else {
    ok = WriteEncodedText(path, encoded, mode, &error);
  }
  access.restore();
  if (!ok) {
    ShowMessage(ctx_.messages(), CatalogText(14, 10, {path}) + kCrLf + error, platform::MsgIcon::Error);
    finish();
    return;
  }
  // The remembered file changes only after a successful write.
  if (chosen->path != ctx_.fileDialogs().lastSelectionFile) {
    ctx_.fileDialogs().lastSelectionFile = chosen->path;
    settings::WriteSetupValue(process().settings, QStringLiteral("SelFile"), chosen->path);
  }
  finish();
}

// ---------------------------------------------------------------- properties, rename and move

void TextFileCommands::PropertiesCommand() {
  QString box;
  {
    // The busy cursor lasts only while the text is gathered, ending before the input box opens.
    platform::BusyCursor busy;
    if (!doc().picture) {
      if (doc().textLoaded == 0 && !doc().isNew) {
        // A web document shown without its text: read it now to measure it.
        ctx_.status().SetLCaption(CatalogText(1, 0, {doc().fullPath}));
        ctx_.documents().LoadText(false, encodings::EncodingOrigin::Inherited);
        doc().textLoaded = 1;
        if (doc().state == 0) ctx_.documents().ResetChange();
        ctx_.status().SetLCaption(QString());
      }
      const qint64 length = TextCmd().TextLength(true);
      const qint64 characters = TextCmd().Mirror().size();
      box += CatalogEntry(8, 0) + groupedNumber(length) + kCrLf;
      box += CatalogEntry(8, 1) + groupedNumber(characters) + kCrLf;
      // The third line is length minus characters plus one: 1000 and 980 give 21.
      box += CatalogEntry(8, 2) + groupedNumber(length - characters + 1) + kCrLf;
      box += kCrLf;
    }
    // A line whose facts cannot be had is left out.
    const QFileInfo info(doc().fullPath);
    // A new document reports no file facts even if something exists at its path.
    const bool onDisk = !doc().isNew && info.exists();
    if (onDisk) box += CatalogEntry(8, 3) + SizeText(info.size()) + kCrLf;
    if (doc().isNew)
      box += CatalogEntry(8, 5) + kCrLf;
    else if (onDisk)
      box += CatalogEntry(8, 4) + info.lastModified().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) + kCrLf;
    if (onDisk) {
      const QStringList attributes = AttributeNames(info);
      box += CatalogEntry(8, 7) + (attributes.isEmpty() ? CatalogEntry(8, 6) : attributes.join(QStringLiteral(", "))) +
             kCrLf;
    }
    box += kCrLf + CatalogEntry(8, 8) + kCrLf;
  }

  platform::InputBoxRequest request;
  request.title = CatalogEntry(8, 9);
  request.prompt = box;
  request.text = doc().fullPath;
  const std::optional<QString> answer = ctx_.messages().dialogs->inputBox(request);
  // A cancelled box, an empty answer or the unchanged path renames nothing.
  if (answer && !answer->isEmpty() && *answer != doc().fullPath) RenameDocument(*answer);
  ctx_.SetFocusCur();
}

// Returns true only when the document ends up at the new path.
bool TextFileCommands::RenameDocument(const QString& newPath) {
  const QString oldPath = doc().fullPath;
  const QString question = CatalogEntry(8, 10) + kCrLf + kCrLf + CatalogEntry(8, 11) + oldPath + kCrLf +
                           CatalogEntry(8, 12) + newPath + kCrLf + kCrLf + CatalogEntry(8, 13);
  if (ShowMessage(ctx_.messages(), question, platform::MsgIcon::Question, platform::MsgButtons::YesNo, QString(),
                  platform::MsgResult::No) != platform::MsgResult::Yes)
    return false;
  const int answer = ctx_.documents().AskSaveChanges();
  // 0 cancels and 1 saves first; with any answer, the check below refuses a document still
  // modified or never saved, since the file moves as it stands on disk.
  if (answer == 0) return false;
  if (answer == 1) ctx_.documents().SaveCommand();
  if (ctx_.documents().IsModified() || doc().isNew) {
    ShowMessage(ctx_.messages(), CatalogEntry(8, 14), platform::MsgIcon::Warning);
    return false;
  }

  const QString source = doc().fullPath;
  // A bare name (or any relative path) is taken from the document's folder.
  const QString target = QDir::cleanPath(QDir(doc().folder).absoluteFilePath(newPath));
  const QString moveTitle = CatalogEntry(14, 11);
  const auto fail = [this] {
    ShowMessage(ctx_.messages(), CatalogEntry(8, 15), platform::MsgIcon::Warning);
    return false;
  };

  // exists() follows links, so a link whose target is gone is caught by isSymLink and counts as
  // existing too.
  if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
    if (ShowMessage(ctx_.messages(), CatalogText(14, 2, {target}), platform::MsgIcon::Question,
                    platform::MsgButtons::YesNo, QString(), platform::MsgResult::No) != platform::MsgResult::Yes)
      return fail();
  } else {
    // The target's folders are made one by one, so that the first that cannot be is named.
    const QString folder = platform::folderOf(target);
    QString made;
    // Each prefix from the root is checked and made in turn: for /a/b/c.txt, first /a, then /a/b.
    for (const QString& part : folder.split(u'/', Qt::SkipEmptyParts)) {
      made += u'/' + part;
      if (QFileInfo(made).isDir()) continue;
      if (!QDir().mkdir(made)) {
        ShowMessage(ctx_.messages(), CatalogText(14, 3, {made}), platform::MsgIcon::Warning);
        return fail();
      }
    }
  }

  switch (moveFile(source, target)) {
    case MoveResult::Moved:
      break;
    case MoveResult::SameFile:
      ShowMessage(ctx_.messages(), CatalogText(10, 8, {source}), platform::MsgIcon::Warning, platform::MsgButtons::Ok,
                  moveTitle);
      return fail();
    case MoveResult::CopyFailed:
      ShowMessage(ctx_.messages(), CatalogEntry(14, 12), platform::MsgIcon::Warning, platform::MsgButtons::Ok,
                  moveTitle);
      return fail();
    case MoveResult::DeleteFailed:
      ShowMessage(ctx_.messages(), CatalogEntry(14, 13), platform::MsgIcon::Warning, platform::MsgButtons::Ok,
                  moveTitle);
      return fail();
  }

  // The document now lives at the new path: its item in the recent list follows and it
  // opens from there, where the user was.
  if (ctx_.history().RenameCurrent(target)) return doc().fullPath == target;
  int start = 0, end = 0;
  TextCmd().GetSelection(start, end);
  if (!ctx_.documents().OpenDocument(target, process().encoding.currentEncoding)) return false;
  TextCmd().SetSelection(start, end);
  process().restarting = false;
  return true;
}

}  // namespace tvx::document
