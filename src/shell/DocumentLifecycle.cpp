// The current document from opening to saving: OpenDocument, NewDocument, the save
// question, Save and Save As, modification tracking, dropped files.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTextDocument>

#include "document/HSRichEdit.h"
#include "document/PathResolution.h"
#include "encodings/EncodingMenus.h"
#include "encodings/EncodingNames.h"
#include "search/SearchBar.h"
#include "platform/FileAccess.h"
#include "platform/KeyState.h"
#include "platform/PathNames.h"
#include "shell/BusyCursor.h"
#include "shell/Catalogs.h"
#include "shell/Form1.h"
#include "shell/IniValues.h"
#include "shell/WriteAccess.h"

namespace tvx::shell {
namespace {

QString characterText(char32_t c) {
  // This turns one code point into text for the message about a character the code page cannot
  // hold.
  return QString::fromUcs4(&c, 1);
}

}  // namespace

void Form1::ShowError(const QString& text, platform::MsgIcon icon) {
  ShowMessage(messages_, text, icon);
}

// The loaders get these hooks: progress goes to the status line, escapePressed pumps events so a
// key press can be seen during a long read, and loadInterrupted clears the busy flag before asking
// its question.
document::StreamHooks Form1::StreamHooksForLoad() {
  document::StreamHooks hooks;
  hooks.scanDosT = setup_.scanDOSt;
  // A preview in the Open dialog shows the head of the file, never reads all of it.
  hooks.previewOnly = dialogValues_.mode == 1;
  hooks.progress = [this](qint64 amount, qint64 total) { ShowProgress(amount, total, statusCaption()); };
  hooks.escapePressed = [] {
    QCoreApplication::processEvents();
    return platform::KeyState::instance().escapePressed();
  };
  hooks.loadInterrupted = [this] {
    platform::KeyState::instance().setBusy(false);
    ShowMessage(messages_, CatalogEntry(13, 0) + QStringLiteral("\r\n\r\n") + CatalogEntry(13, 1),
                platform::MsgIcon::Question, platform::MsgButtons::YesNo);
  };
  return hooks;
}

bool Form1::IsModified() const {
  // State 2 counts as modified whatever the editor says. State 1 leaves the decision to the
  // editor's own flag, and state 0 is never modified.
  return doc_.state == 2 || (doc_.state == 1 && TextCmd_->Modified());
}

void Form1::SetChangeText() {
  // State 1 is kept, so the editor's flag goes on deciding. Any other state becomes 2.
  if (doc_.state != 1) doc_.state = 2;
  RefreshCaption();
  RefreshSaveState(true);
}

void Form1::ResetChange() {
  // doc_.state is left as it is, so a state-2 document stays modified. OpenDocument and SaveToPath
  // also set the state to 0 around this call.
  TextCmd_->SetModified(false);
  RefreshSaveState(false);
  doc_.changeSeen = false;
}

int Form1::AskSaveChanges() {
  // Returns 1 to save first, 2 to go on without saving, and 0 to cancel. With isAlwaysSave, 1
  // comes back without a question; any dialog result other than Yes or No gives 0.
  if (!IsModified()) return 2;
  if (setup_.isAlwaysSave) return 1;
  switch (ShowMessage(messages_, CatalogText(4, 1, {doc_.fullPath}), platform::MsgIcon::Question,
                      platform::MsgButtons::YesNoCancel)) {
    case platform::MsgResult::Yes: return 1;
    case platform::MsgResult::No: return 2;
    default: return 0;
  }
}

bool Form1::LoadText(bool duringStartup) {
  encodings::EncodingState& enc = process_.encoding;
  // Link detection is off during the read. It is turned back on below only when the whole text is
  // in the editor.
  TextCmd_->SetAutoURLDetect(false);
  ApplyWrapSetting();
  streaming_ = true;
  platform::KeyState::instance().setBusy(true);
  document::StreamHooks hooks = StreamHooksForLoad();
  document::LoadResult r;
  if (enc.currentEncoding != encodings::kRowRtf) {
    r = document::LoadFromFile(*TextCmd_, doc_.fullPath, enc, encodings::ProcessDetectionTables(), hooks);
    // The first block named another code page: read the file again with it.
    if (r.ok && r.reloadNeeded && enc.currentEncoding != encodings::kRowRtf)
      r = document::LoadFromFile(*TextCmd_, doc_.fullPath, enc, encodings::ProcessDetectionTables(), hooks,
                                 /*userChoseEncoding=*/true);
  }
  // The RTF reader runs whenever the row is the RTF row at this point, whether it was set before
  // or changed by the plain load above.
  if (enc.currentEncoding == encodings::kRowRtf)
    r = document::LoadRtfFromFile(*TextCmd_, doc_.fullPath, enc.threadAnsiCodePage, hooks);
  platform::KeyState::instance().setBusy(false);
  streaming_ = false;
  ClearProgress();
  doc_.lineEnds = r.lineEnds;
  doc_.utf8Mark = r.utf8Mark;
  // This flag later makes SaveToPath ask before the partial text overwrites its own file.
  doc_.incomplete = r.interrupted || r.damaged || !r.ok;
  if (!r.ok) {
    ShowError(LoadErrorText(doc_.fullPath, r.error, r.errorNumber));
    // During startup a failed load stops here, before the code page is shown. OpenDocument then
    // also returns false, and OpenStartupDocument makes a new document.
    if (duringStartup) return false;
  } else if (!r.warning.isEmpty()) {
    ShowMessage(messages_, r.warning, platform::MsgIcon::Warning);
  }
  // With loadTextAll, the whole text is taken into the editor at once.
  if (setup_.loadTextAll) TextCmd_->TextLength(true);
  if (TextCmd_->IsLoadAllText()) TextCmd_->SetAutoURLDetect(!setup_.notHLinks);
  SetTextCode(enc.currentEncoding);
  return r.ok;
}

QString Form1::LoadErrorText(const QString& path, const QString& error, int errorNumber) const {
  // Example: error "Access denied" with number 5 gives the path line, then a break, then "Access
  // denied (5).". With an empty error the number is not shown.
  QString text = CatalogText(4, 10, {path});
  if (!error.isEmpty()) {
    text += QStringLiteral("\r\n") + error;
    if (errorNumber != 0) text += QStringLiteral(" (%1).").arg(errorNumber);
  }
  return text;
}

void Form1::SwitchFromStartOn() {
  // The search state and the search bar's option are set together so that they agree.
  searchState_.fromStart = true;
  searchBar_->setOption(search::kOptFromStart, true);
}

bool Form1::OpenDocument(const QString& path, int encoding, OpenFlags flags) {
  const document::ResolvedPath resolved = document::ResolveDocumentPath(path);
  // The warning comes first, but the save question below is still asked before the false return.
  // Changes can then be saved even when the new path is unusable.
  if (!resolved.ok) ShowMessage(messages_, CatalogText(7, 1, {path}), platform::MsgIcon::Warning);
  if (!flags.forModeSwitch) {
    const int answer = AskSaveChanges();
    // Yes followed by a failed save stops the opening, as Cancel does.
    if (answer == 1 && !SaveCommand()) return false;
    if (answer == 0) return false;
  }
  if (!resolved.ok) return false;
  // A file that cannot be read at all leaves the current document as it was: its text
  // must never stand under the other file's name.
  {
    QString error;
    int errorNumber = 0;
    if (!document::CanOpenForLoad(resolved.fullPath, &error, &errorNumber)) {
      ShowError(LoadErrorText(resolved.fullPath, error, errorNumber));
      return false;
    }
  }
  // textLoaded is reset only for a different file, so reopening the same file keeps it until the
  // branches below set it.
  if (resolved.fullPath != doc_.fullPath) doc_.textLoaded = 0;
  doc_.fullPath = resolved.fullPath;
  doc_.folder = resolved.folder;
  doc_.fileName = resolved.fileName;
  doc_.extension = resolved.extension;
  doc_.webAnchor = resolved.anchor;

  // The settings group can follow the document only after startup, since at start
  // ChooseSettingsFile has already picked the group. ReloadSettings(true) runs while the old group
  // is current, and ReloadSettings(false) runs after the new group and path are set.
  if (process_.startupDone) {
    if (const auto choice = ChooseSettingsFileForOpen(process_.settings, doc_.extension)) {
      ReloadSettings(true);
      process_.settings.currentGroup = choice->groupNumber;
      process_.settings.currentPath = choice->path;
      const QList<QAction*> actions = groupActions_->actions();
      // Actions and groupItems_ are paired by position. Items beyond the action count are left
      // out.
      for (size_t i = 0; i < groupItems_.size(); ++i)
        if (int(i) < actions.size()) actions[int(i)]->setChecked(groupItems_[i].groupNumber == choice->groupNumber);
      if (curIniMenu_)
        curIniMenu_->menuAction()->setText(MenuText(GroupMenuCaption(groupItems_, process_.settings.currentGroup)));
      ReloadSettings(false);
    }
  }

  BusyCursor busy;
  process_.documentReady = false;
  // These flags come from setup_, which the reload above has already refreshed if the group
  // changed. fitWidth and fitHeight only apply to pictures.
  doc_.webView = ListContains(setup_.ieList, doc_.extension);
  doc_.webEdit = ListContains(setup_.ieEdit, doc_.extension);
  doc_.picture = ListContains(setup_.iePicters, doc_.extension);
  doc_.fitWidth = doc_.picture && ListContains(setup_.ieToWidth, doc_.extension);
  doc_.fitHeight = doc_.picture && ListContains(setup_.ieToHeight, doc_.extension);
  doc_.state = 0;
  SwitchFromStartOn();

  bool ok = true;
  // No text is read for a web page or picture, so textLoaded stays as it was set above.
  if (CurrentDocKind() != DocKind::Text) {
    // Web documents take the web layout; the page itself is shown by the web view.
    ApplyDocKind(CurrentDocKind());
    RefreshCaption();
    SetLCaption(CatalogText(1, 0, {doc_.fullPath}));
  } else {
    encodings::EncodingState& enc = process_.encoding;
    int row = encoding;
    if (encoding == encodings::kRowAutomatic) {
      // Detection runs when scanCode is set or the caller asked for it. Otherwise the current row
      // is kept, and the RTF extension rule may still change either choice.
      const bool detect = setup_.scanCode || flags.detect;
      row = detect ? encodings::kRowAutomatic : enc.currentEncoding;
      row = encodings::ApplyRtfExtensionRule(rtfMemory_, doc_.extension, row, enc.lastRow, detect);
    }
    enc.currentEncoding = row;
    doc_.textLoaded = 0;
    if (!flags.forModeSwitch) ApplyDocKind(DocKind::Text);
    RefreshCaption();
    SetLCaption(CatalogText(1, 0, {doc_.fullPath}));
    // The duringStartup argument is true until startup is done.
    ok = LoadText(!process_.startupDone);
    // textLoaded is set to 1 even when the load failed, because the editor's content now stands
    // for this file.
    doc_.textLoaded = 1;
    doc_.encoding = enc.currentEncoding;
  }
  doc_.isNew = false;
  doc_.state = 0;
  ResetChange();
  SetEditMode(doc_.editMode);
  RefreshCaption();
  SetLCaption(QString());
  if (CurrentDocKind() == DocKind::Text) TextCmd_->SetFocus();
  if (!flags.forModeSwitch) process_.documentReady = true;
  // After startup this is always true, so callers treat the document as opened even after a load
  // error.
  return ok || process_.startupDone;
}

void Form1::FileOpen(const QString& path, int encoding, OpenFlags flags) {
  OpenDocument(path, encoding, flags);
  // restarting is cleared whatever the opening gave.
  process_.restarting = false;
}

void Form1::NewDocument() {
  process_.documentReady = false;
  TextCmd_->SetText(QString());
  TextCmd_->SetAutoURLDetect(!setup_.notHLinks);
  // A new document keeps the extension of the new document before it. Otherwise it uses the last
  // extension read, and "txt" when that is empty too.
  QString ext = doc_.isNew && !doc_.extension.isEmpty() ? doc_.extension : setup_.lastExtRead;
  if (ext.isEmpty()) ext = QStringLiteral("txt");  // no file-type filter yet
  document::NameNewDocument(doc_, QDir::currentPath(), ext);
  doc_.webView = ListContains(setup_.ieList, ext);
  doc_.webEdit = ListContains(setup_.ieEdit, ext);
  doc_.picture = ListContains(setup_.iePicters, ext);
  doc_.lineEnds = document::LineEnds::Lf;
  doc_.utf8Mark = false;
  doc_.incomplete = false;
  doc_.textLoaded = 1;
  SwitchFromStartOn();
  if (process_.startupDone) ApplyDocKind(DocKind::Text);
  RefreshCaption();
  SetEditMode(true);
  ApplyWrapSetting();
  int row = encodings::ApplyRtfExtensionRule(rtfMemory_, ext, process_.encoding.currentEncoding,
                                             process_.encoding.lastRow, setup_.scanCode);
  // A new document never keeps the automatic row; it takes the last row used instead.
  if (row == encodings::kRowAutomatic) row = process_.encoding.lastRow;
  SetTextCode(row);
  ResetChange();
  // The empty text is the whole text, so the editor is marked as holding all of it.
  TextCmd_->SetIsLoadAllText(true);
  TextCmd_->SetFocus();
  process_.documentReady = true;
  SetLCaption(QString());
}

void Form1::OpenStartupDocument(const QString& path) {
  QString full = path;
  // A bare name is completed with the current folder. Example: "notes.txt" becomes "<current
  // folder>/notes.txt".
  if (platform::isBareName(full)) full = QDir::currentPath() + u'/' + full;
  // NewDocument switches to edit mode, so list mode has to be remembered here and restored
  // afterwards.
  const bool edit = doc_.editMode;
  if (OpenDocument(full, process_.encoding.currentEncoding)) return;
  NewDocument();
  if (!edit) SetEditMode(false);
}

void Form1::NewCommand() {
  const int answer = AskSaveChanges();
  // This is the same save guard that OpenDocument uses.
  if (answer == 0 || (answer == 1 && !SaveCommand())) return;
  NewDocument();
}

QStringList Form1::EncodingBoxEntries(bool withAutomatic) {
  QStringList entries;
  // With the automatic entry at index 0, every encoding row moves up one place in the box, so box
  // index = row + 1.
  if (withAutomatic) entries << CatalogEntry(2, 7);
  for (const encodings::EncodingMenuItem& item : encodings::BuildEncodingMenu(process_.encoding))
    entries << (item.separator ? QStringLiteral("-") : item.caption);
  return entries;
}

void Form1::OpenCommand() {
  platform::FileDialogRequest request;
  request.title = CatalogEntry(7, 4);
  request.folder = doc_.folder;
  request.fileName = doc_.isNew ? QString() : doc_.fileName;
  request.filter = QStringLiteral("Все файлы|*.*");
  request.defaultSuffix = doc_.extension;
  // The box starts at the last open encoding with detection on, else at the document's.
  request.encodings = EncodingBoxEntries(true);
  const int start = setup_.scanCode ? dialogValues_.openEncoding : doc_.encoding;
  // Example: a start row of 3 selects box entry 4 because of the automatic entry in front.
  request.encodingIndex = start + 1;
  request.showPreview = true;
  request.previewOn = dialogValues_.previewOn;
  // Entry 0 is "Авто-определение": choosing it asks for detection.
  request.preview = [this](const QString& path, int index) { FileOpen(path, index - 1, {.detect = index == 0}); };
  // Mode 1 makes StreamHooksForLoad set previewOnly for loads made from the dialog. It is reset as
  // soon as the dialog closes.
  dialogValues_.mode = 1;
  const auto chosen = messages_.dialogs->fileDialog(request);
  dialogValues_.mode = 0;
  if (!chosen) return;
  dialogValues_.openEncoding = chosen->encodingIndex - 1;
  dialogValues_.previewOn = chosen->previewOn;
  if (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) {
    // Shift: the file opens in a window of its own once the key is let go.
    while (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) QCoreApplication::processEvents();
    QProcess::startDetached(QCoreApplication::applicationFilePath(),
                            {doc_.editMode ? QStringLiteral("/edit") : QStringLiteral("/list"), chosen->path});
    return;
  }
  // Detection is asked for exactly when the chosen row is the automatic row.
  FileOpen(chosen->path, dialogValues_.openEncoding, {.detect = dialogValues_.openEncoding == encodings::kRowAutomatic});
}

void Form1::ReopenCommand() {
  if (doc_.isNew) return;
  const int remembered = process_.encoding.currentEncoding;
  // The file is read again with the row it has now rather than by detection. The save question is
  // still asked.
  OpenDocument(doc_.fullPath, remembered);
  process_.restarting = false;
}

void Form1::EditModeToggle() {
  process_.documentReady = false;
  // The whole mode change is grouped as one undo step.
  TextCmd_->BeginUndoGroup();
  SetEditMode(!doc_.editMode);
  TextCmd_->EndUndoGroup();
  process_.documentReady = true;
  SetLCaption(QString());
}

bool Form1::SaveCommand() {
  // A new document has no file yet, so it goes through Save As to get a name.
  if (doc_.isNew) return SaveAsCommand();
  return SaveToPath(doc_.fullPath);
}

bool Form1::SaveToPath(const QString& path) {
  doc_.saveFailed = false;
  // Both paths are made absolute before comparing, so a relative and a full name of the same file
  // match.
  const bool samePath = QFileInfo(path).absoluteFilePath() == QFileInfo(doc_.fullPath).absoluteFilePath();
  // Save of an unchanged document has nothing to do; under a save dialog the user asked
  // for this file, perhaps in another encoding, and it is written.
  if (samePath && !IsModified() && !doc_.isNew && dialogValues_.mode == 0) return false;
  // A picture shown as a picture is not in the editor, so there is no text to write.
  if (doc_.picture && CurrentDocKind() != DocKind::Text) {
    ShowMessage(messages_, CatalogText(10, 4, {path}), platform::MsgIcon::Warning);
    doc_.saveFailed = true;
    return false;
  }

  const QFileInfo info(path);
  if (!ConfirmAttributes(path)) {
    doc_.saveFailed = true;
    return false;
  }
  // A text read only in part would replace the whole file with that part.
  if (samePath && doc_.incomplete) {
    const QString question = QStringLiteral("Текст файла '%1' загружен не полностью или с ошибками!||"
                                            "Сохранение заменит содержимое файла на диске.||Все равно сохранить?")
                                 .arg(path)
                                 .replace(u'|', QStringLiteral("\r\n"));
    if (ShowMessage(messages_, question, platform::MsgIcon::Warning, platform::MsgButtons::YesNo,
                    QString(), platform::MsgResult::No) != platform::MsgResult::Yes) {
      doc_.saveFailed = true;
      return false;
    }
  }

  BusyCursor busy;
  SetLCaption(CatalogText(9, 8, {path}));
  // restore() is called before every return from here on, and original() is used to give the
  // backup the file's permissions.
  TemporaryWriteAccess access(path);

  if (setup_.isSaveBak && info.exists()) {
    // A copy, not a rename: the file stays in place until the new one replaces it.
    const QString bak = path + QStringLiteral(".bak");
    // QFile::copy does not overwrite an existing file, so the old backup is removed first.
    QFile::remove(bak);
    QFile source(path);
    if (!source.copy(bak)) {
      const QString why = source.errorString();
      // A Yes answer stops the save. Any other answer goes on without a backup.
      if (ShowMessage(messages_, CatalogText(10, 5, {path, why}), platform::MsgIcon::Question,
                      platform::MsgButtons::YesNo) == platform::MsgResult::Yes) {
        access.restore();
        SetLCaption(QString());
        return false;
      }
    } else {
      QFile::setPermissions(bak, access.original());
    }
  }

  document::StreamHooks hooks;
  hooks.progress = [this, path](qint64 amount, qint64 total) { ShowProgress(amount, total, CatalogText(9, 8, {path})); };
  // The RTF row uses the RTF writer with the thread's ANSI code page, without hooks and without
  // the lossy retry below.
  document::SaveResult r =
      process_.encoding.currentEncoding == encodings::kRowRtf
          ? document::SaveRtfToFile(*TextCmd_, path, process_.encoding.threadAnsiCodePage)
          : document::SaveToFile(*TextCmd_, path, process_.encoding, {doc_.lineEnds, doc_.utf8Mark}, hooks);
  if (!r.ok && r.lossy) {
    // The code page cannot hold the text: nothing was written yet.
    if (ConfirmLossyWrite(process_.encoding.currentEncoding, r.firstLost))
      r = document::SaveToFile(*TextCmd_, path, process_.encoding, {doc_.lineEnds, doc_.utf8Mark}, hooks,
                               /*allowLoss=*/true);
    else {
      access.restore();
      ClearProgress();
      SetLCaption(QString());
      doc_.saveFailed = true;
      return false;
    }
  }
  access.restore();
  ClearProgress();
  if (!r.ok) {
    ShowError(CatalogText(4, 11, {path}) + (r.error.isEmpty() ? QString() : QStringLiteral("\r\n") + r.error));
    SetLCaption(QString());
    return false;
  }
  // Written to its own file, the file now holds the whole editor text.
  if (samePath) doc_.incomplete = false;
  if (process_.encoding.currentEncoding != encodings::kRowUtf8) doc_.utf8Mark = false;  // this file has none now
  ResetChange();
  doc_.isNew = false;
  doc_.state = 0;
  RefreshCaption();
  SetLCaption(QString());
  return true;
}

// At most two names can be listed: not writable by the user, and a name starting with a dot. A
// file that does not exist lists none, so a new file is never questioned.
QStringList Form1::AttributeNames(const QFileInfo& info) {
  QStringList attributes;
  if (!info.exists()) return attributes;
  if (!platform::IsWritableByUser(info.filePath())) attributes << CatalogEntry(14, 5);
  if (info.fileName().startsWith(u'.')) attributes << CatalogEntry(14, 6);
  return attributes;
}

bool Form1::ConfirmAttributes(const QString& path) {
  const QStringList attributes = AttributeNames(QFileInfo(path));
  if (attributes.isEmpty()) return true;
  // The lead-in entry depends on whether one name or two are listed.
  const QString named = CatalogEntry(10, attributes.size() > 1 ? 1 : 0) + attributes.join(QStringLiteral(", "));
  return ShowMessage(messages_, CatalogText(10, 2, {path, named}), platform::MsgIcon::Question,
                     platform::MsgButtons::YesNo) == platform::MsgResult::Yes;
}

// The code is written in hex with at least four digits. For example, U+E9 shows as "00E9" and
// U+20AC as "20AC".
bool Form1::ConfirmLossyWrite(int row, char32_t firstLost) {
  const QString question =
      QStringLiteral("Кодировка '%1' не может передать символ '%2' (U+%3) и, возможно, другие символы текста!||"
                     "Сохранить, заменив их знаком '?'?")
          .arg(encodings::EncodingName(process_.encoding, row, false), characterText(firstLost),
               QString::number(uint(firstLost), 16).toUpper().rightJustified(4, u'0'))
          .replace(u'|', QStringLiteral("\r\n"));
  return ShowMessage(messages_, question, platform::MsgIcon::Warning, platform::MsgButtons::YesNo, QString(),
                     platform::MsgResult::No) == platform::MsgResult::Yes;
}

bool Form1::SaveAsCommand() {
  platform::FileDialogRequest request;
  request.save = true;
  request.title = CatalogEntry(10, 9);
  request.folder = doc_.folder;
  request.fileName = doc_.fileName;
  request.filter = QStringLiteral("Все файлы|*.*");
  request.defaultSuffix = doc_.extension;
  request.encodings = EncodingBoxEntries(false);
  // The box has no automatic entry here, so the box index equals the row. A negative row starts
  // the box at its first entry.
  request.encodingIndex = std::max(0, process_.encoding.currentEncoding);
  // The encoding can only be chosen when the editor holds the document's text.
  request.encodingEnabled = doc_.textLoaded == 1;
  // The dialog counts as active until the save is over: it always writes.
  dialogValues_.mode = 2;
  // ModeReset sets the mode back to 0 on every return, the early ones included. While the mode is
  // 2, SaveToPath writes even an unchanged file.
  struct ModeReset {
    int& mode;
    ~ModeReset() { mode = 0; }
  } modeReset{dialogValues_.mode};
  const auto chosen = messages_.dialogs->fileDialog(request);
  if (!chosen || chosen->path.isEmpty()) return false;
  QString path = chosen->path;
  if (platform::isBareName(path)) path = QDir::currentPath() + u'/' + path;
  const bool own = QFileInfo(path).absoluteFilePath() == QFileInfo(doc_.fullPath).absoluteFilePath();
  // In list mode, the document cannot be saved over its own file.
  if (!doc_.editMode && own) {
    ShowMessage(messages_, CatalogEntry(10, 6), platform::MsgIcon::Warning);
    return false;
  }
  // The overwrite question is asked only for another file that already exists.
  if (QFileInfo::exists(path) && !own &&
      ShowMessage(messages_, CatalogText(10, 7, {path}), platform::MsgIcon::Question, platform::MsgButtons::YesNo) !=
          platform::MsgResult::Yes)
    return false;
  // The editor does not hold this document's text (a page or picture shown as such):
  // what is saved is the file itself.
  if (doc_.textLoaded == 0 || (doc_.picture && !IsModified())) return CopyDocumentTo(path);
  // A text saved under an ".rtf" name becomes Rich Text Format; otherwise the encoding
  // chosen in the dialog applies.
  const int previousEncoding = process_.encoding.currentEncoding;
  const int chosenRow = chosen->encodingIndex;
  // The chosen row is taken only when it is a real table row, not the separator.
  if (!request.encodings.isEmpty() && chosenRow >= 0 && chosenRow != encodings::kRowSeparator &&
      chosenRow < int(process_.encoding.table.size()))
    process_.encoding.currentEncoding = chosenRow;
  // Example: plain text saved as "a.rtf" is switched to the RTF row. A document already in RTF
  // keeps its row.
  if (previousEncoding != encodings::kRowRtf && platform::extensionOf(path).compare(u"rtf", Qt::CaseInsensitive) == 0)
    process_.encoding.currentEncoding = encodings::kRowRtf;
  if (!SaveToPath(path)) {
    // On failure the row goes back to what it was, so the document's encoding is unchanged.
    process_.encoding.currentEncoding = previousEncoding;
    return false;
  }
  SetTextCode(process_.encoding.currentEncoding);
  if ((previousEncoding == encodings::kRowRtf) != (process_.encoding.currentEncoding == encodings::kRowRtf)) {
    // Between RTF and plain text the document is read again from its new file.
    doc_.state = 0;
    ResetChange();
    OpenDocument(path, process_.encoding.currentEncoding);
    return true;
  }
  // Otherwise only the names change. The editor keeps its text and now stands for the new file.
  doc_.fullPath = QFileInfo(path).absoluteFilePath();
  doc_.folder = platform::folderOf(doc_.fullPath);
  doc_.fileName = platform::fileNameOf(doc_.fullPath);
  doc_.extension = platform::extensionOf(doc_.fullPath);
  doc_.isNew = false;
  doc_.incomplete = false;
  RefreshCaption();
  ApplyWrapSetting();
  process_.restarting = false;
  return true;
}

bool Form1::CopyDocumentTo(const QString& path) {
  // Copying a file onto itself is refused, since the source is the document's own file.
  if (QFileInfo(path).absoluteFilePath() == QFileInfo(doc_.fullPath).absoluteFilePath()) {
    ShowMessage(messages_, CatalogText(10, 8, {path}), platform::MsgIcon::Warning);
    return false;
  }
  // The source must be a regular file that exists, because its bytes are what gets copied.
  if (!QFileInfo(doc_.fullPath).isFile()) {
    ShowMessage(messages_, CatalogText(10, 3, {doc_.fullPath, path}), platform::MsgIcon::Warning);
    return false;
  }
  if (!ConfirmAttributes(path)) {
    doc_.saveFailed = true;
    return false;
  }
  QString error;
  bool copied = false;
  {
    BusyCursor busy;
    SetLCaption(CatalogText(9, 8, {path}));
    TemporaryWriteAccess access(path);
    const QFileDevice::Permissions kept = access.original();
    copied = platform::CopyFileReplacing(doc_.fullPath, path, &error);
    access.restore();
    // An existing target keeps its own attributes.
    if (copied && kept != QFileDevice::Permissions()) QFile::setPermissions(path, kept);
    SetLCaption(QString());
  }
  if (!copied) {
    ShowError(CatalogText(4, 11, {error + QStringLiteral("\r\n\r\n") + path}));
    return false;
  }
  // The copy becomes the current document and is read with the automatic row.
  FileOpen(path, encodings::kRowAutomatic);
  return true;
}

void Form1::DropFiles(const QStringList& paths) {
  if (paths.isEmpty()) return;
  // The first file opens in this window, and restarting is cleared only when that opening
  // succeeds.
  if (OpenDocument(paths.first(), encodings::kRowAutomatic)) process_.restarting = false;
  // Every further file opens in a window of its own.
  for (qsizetype i = 1; i < paths.size(); ++i) {
    // Events are handled between starts. The loop stops at the first window that fails to start.
    QCoreApplication::processEvents();
    if (!QProcess::startDetached(QCoreApplication::applicationFilePath(),
                                 {doc_.editMode ? QStringLiteral("/edit") : QStringLiteral("/list"), paths[i]}))
      break;
  }
}

// The whole text is measured and takes its normal background again, which wipes the
// search trace. Text colours of its own (a rich text's) stay.
void Form1::RefreshText() {
  // documentReady goes back to its earlier value rather than to true.
  const bool wasReady = process_.documentReady;
  process_.documentReady = false;
  {
    BusyCursor busy;
    SetLCaption(CatalogEntry(4, 9));
    TextCmd_->TextLength(true);
    RepaintSearchMarks(false);
  }
  SetLCaption(QString());
  process_.documentReady = wasReady;
}

}  // namespace tvx::shell
