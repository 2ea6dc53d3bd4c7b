// The current document from opening to saving: OpenDocument, NewDocument, the save
// question, Save and Save As, modification tracking, dropped files, the edit mode.
#include "document/DocumentCommands.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextDocument>

#include "document/HSRichEdit.h"
#include "document/PathResolution.h"
#include "document/WriteQuestions.h"
#include "encodings/EncodingMenus.h"
#include "encodings/EncodingNames.h"
#include "host/StatusStrip.h"
#include "messages/Catalogs.h"
#include "platform/BusyCursor.h"
#include "platform/FileAccess.h"
#include "platform/KeyState.h"
#include "platform/PathNames.h"
#include "platform/RegularFile.h"
#include "platform/WriteAccess.h"
#include "settings/IniValues.h"
#include "settings/Settings.h"
#include "settings/SettingsGroups.h"

namespace tvx::document {

using messages::CatalogEntry;
using messages::CatalogText;
using messages::ShowMessage;

DocumentCommands::DocumentCommands(host::WindowContext& context) : FeatureModule(context) {
  HSRichEdit& edit = TextCmd();
  if (QTextDocument* text = edit.findChild<QTextDocument*>())
    connect(text, &QTextDocument::modificationChanged, this,
            [this](bool m) { RefreshSaveState(m || doc().state == 2); });
  // Every change of the text marks the document modified: the user's, a command's, an
  // Undo's. Not a file being read in, nor what opening, a new document or a mode switch
  // do while the document is not ready. A search run also clears readiness, to keep
  // other commands out, but its replacements are changes like any other.
  connect(&edit, &HSRichEdit::Change, this, [this] {
    if (streaming_) return;
    const bool searchRun = process().busyWithSearch;
    if (!searchRun && (!process().documentReady || !doc().editMode)) return;
    // Checked before the document's own flag is set: every text change counts.
    if (!doc().changeSeen) {
      doc().changeSeen = true;
      SetChangeText();
    }
  });
  connect(&edit, &HSRichEdit::DropFile, this, [this](const QStringList& paths) { DropFiles(paths); });

  OnMenu(QStringLiteral("mnu_New"), [this] { NewCommand(); });
  OnMenu(QStringLiteral("mnu_Open"), [this] { OpenCommand(); });
  OnMenu(QStringLiteral("mnu_ReLoadIni"), [this] { ReopenCommand(); });
  OnMenu(QStringLiteral("mnu_Save"), [this] { SaveCommand(); });
  OnMenu(QStringLiteral("mnu_SaveAs"), [this] { SaveAsCommand(); });
  OnMenu(QStringLiteral("mnu_Edit"), [this] { EditModeToggle(); });
  OnMenu(QStringLiteral("mnu_FontSetDef"), [this] {
    if (ShownKind(doc()) == DocKind::Text) RefreshText();
  });
  OnMenu(QStringLiteral("mnu_WrapText"), [this] { WrapTextCommand(); });
}

void DocumentCommands::ShowError(const QString& text, platform::MsgIcon icon) {
  ShowMessage(ctx_.messages(), text, icon);
}

StreamHooks DocumentCommands::StreamHooksForLoad() {
  StreamHooks hooks;
  hooks.scanDosT = setup().scanDOSt;
  // A preview in the Open dialog shows the head of the file, never reads all of it.
  hooks.previewOnly = ctx_.fileDialogs().mode == 1;
  hooks.progress = [this](qint64 amount, qint64 total) {
    ctx_.status().ShowProgress(amount, total, ctx_.status().statusCaption());
  };
  hooks.escapePressed = [] {
    QCoreApplication::processEvents();
    return platform::KeyState::instance().escapePressed();
  };
  hooks.loadInterrupted = [this] {
    platform::KeyState::instance().setBusy(false);
    ShowMessage(ctx_.messages(), CatalogEntry(13, 0) + QStringLiteral("\r\n\r\n") + CatalogEntry(13, 1),
                platform::MsgIcon::Question, platform::MsgButtons::YesNo);
  };
  return hooks;
}

bool DocumentCommands::IsModified() const { return doc().state == 2 || (doc().state == 1 && TextCmd().Modified()); }

void DocumentCommands::SetChangeText() {
  if (doc().state != 1) doc().state = 2;
  RefreshCaption();
  RefreshSaveState(true);
}

void DocumentCommands::ResetChange() {
  TextCmd().SetModified(false);
  RefreshSaveState(false);
  doc().changeSeen = false;
}

int DocumentCommands::AskSaveChanges() {
  int answer = 2;
  if (IsModified()) {
    if (setup().isAlwaysSave) {
      answer = 1;
    } else {
      switch (ShowMessage(ctx_.messages(), CatalogText(4, 1, {doc().fullPath}), platform::MsgIcon::Question,
                          platform::MsgButtons::YesNoCancel)) {
        case platform::MsgResult::Yes:
          answer = 1;
          break;
        case platform::MsgResult::No:
          answer = 2;
          break;
        default:
          return 0;
      }
    }
  }
  // The document is about to be left: its item in the recent list keeps where the user was.
  ctx_.history().Save_LastedPos();
  return answer;
}

bool DocumentCommands::LoadText(bool duringStartup, encodings::EncodingOrigin origin) {
  encodings::EncodingState& enc = process().encoding;
  if (origin == encodings::EncodingOrigin::Inherited && enc.currentEncoding >= 0) {
    // The last document's encoding is no reason to read this file as what it plainly is not.
    QByteArray head;
    int err = 0;
    platform::ReadRegularFileHead(doc().fullPath, encodings::kInheritedCheckBytes, head, err);
    enc.currentEncoding = encodings::InheritedEncoding(enc, head, enc.currentEncoding);
  }
  const bool userChoseEncoding = origin == encodings::EncodingOrigin::ChosenByUser;
  TextCmd().SetAutoURLDetect(false);
  ApplyWrapSetting();
  streaming_ = true;
  process().loading = true;
  // What is shown while the rest streams in can be scrolled, not edited.
  const bool readOnly = TextCmd().ReadOnly();
  TextCmd().SetReadOnly(true);
  platform::KeyState::instance().setBusy(true);
  StreamHooks hooks = StreamHooksForLoad();
  LoadResult r;
  if (enc.currentEncoding != encodings::kRowRtf) {
    r = LoadFromFile(TextCmd(), doc().fullPath, enc, encodings::ProcessDetectionTables(), hooks, userChoseEncoding);
    // The first block named another code page: read the file again with it.
    if (r.ok && r.reloadNeeded && enc.currentEncoding != encodings::kRowRtf)
      r = LoadFromFile(TextCmd(), doc().fullPath, enc, encodings::ProcessDetectionTables(), hooks,
                       /*userChoseEncoding=*/true);
  }
  if (enc.currentEncoding == encodings::kRowRtf)
    r = LoadRtfFromFile(TextCmd(), doc().fullPath, enc.threadAnsiCodePage, hooks);
  platform::KeyState::instance().setBusy(false);
  TextCmd().SetReadOnly(readOnly);
  process().loading = false;
  streaming_ = false;
  ctx_.status().ClearProgress();
  doc().lineEnds = r.lineEnds;
  doc().utf8Mark = r.utf8Mark;
  doc().incomplete = r.interrupted || r.damaged || !r.ok;
  if (!r.ok) {
    ShowError(LoadErrorText(doc().fullPath, r.error, r.errorNumber));
    if (duringStartup) return false;
  } else if (!r.warning.isEmpty()) {
    ShowMessage(ctx_.messages(), r.warning, platform::MsgIcon::Warning);
  }
  if (setup().loadTextAll) TextCmd().TextLength(true);
  if (TextCmd().IsLoadAllText()) TextCmd().SetAutoURLDetect(!setup().notHLinks);
  ctx_.encodings().SetTextCode(enc.currentEncoding);
  return r.ok;
}

QString DocumentCommands::LoadErrorText(const QString& path, const QString& error, int errorNumber) const {
  QString text = CatalogText(4, 10, {path});
  if (!error.isEmpty()) {
    text += QStringLiteral("\r\n") + error;
    if (errorNumber != 0) text += QStringLiteral(" (%1).").arg(errorNumber);
  }
  return text;
}

bool DocumentCommands::OpenDocument(const QString& path, int encoding, host::OpenFlags flags) {
  const ResolvedPath resolved = ResolveDocumentPath(path);
  if (!resolved.ok && !flags.quietIfMissing)
    ShowMessage(ctx_.messages(), CatalogText(7, 1, {path}), platform::MsgIcon::Warning);
  int answer = 1;
  if (!flags.forModeSwitch) {
    answer = AskSaveChanges();
    if (answer == 1 && !SaveCommand()) return false;
    if (answer == 0) return false;
  }
  if (!resolved.ok) return false;
  // A file that cannot be read at all leaves the current document as it was: its text
  // must never stand under the other file's name.
  {
    QString error;
    int errorNumber = 0;
    if (!CanOpenForLoad(resolved.fullPath, &error, &errorNumber)) {
      // A pipe or a device met while stepping through a list is passed over as a missing
      // file is; opened by name, it is refused with the reason.
      if (!flags.quietIfMissing || QFileInfo(resolved.fullPath).isFile())
        ShowError(LoadErrorText(resolved.fullPath, error, errorNumber));
      return false;
    }
  }
  if (answer == 2) ctx_.webView().DocumentLeftUnsaved();
  if (resolved.fullPath != doc().fullPath) doc().textLoaded = 0;
  doc().fullPath = resolved.fullPath;
  doc().folder = resolved.folder;
  doc().fileName = resolved.fileName;
  doc().extension = resolved.extension;
  doc().webAnchor = resolved.anchor;

  if (process().startupDone) ctx_.SwitchSettingsForDocument(doc().extension);

  platform::BusyCursor busy;
  process().documentReady = false;
  doc().webView = settings::ListContains(setup().ieList, doc().extension);
  doc().webEdit = settings::ListContains(setup().ieEdit, doc().extension);
  doc().picture = settings::ListContains(setup().iePicters, doc().extension);
  doc().fitWidth = doc().picture && settings::ListContains(setup().ieToWidth, doc().extension);
  doc().fitHeight = doc().picture && settings::ListContains(setup().ieToHeight, doc().extension);
  doc().state = 0;
  ctx_.search().SwitchFromStartOn();

  bool ok = true;
  if (ShownKind(doc()) != DocKind::Text) {
    // Web documents take the web layout; the page itself is shown by the web view.
    ctx_.ApplyDocKind(ShownKind(doc()));
    RefreshCaption();
    ctx_.status().SetLCaption(CatalogText(1, 0, {doc().fullPath}));
  } else {
    encodings::EncodingState& enc = process().encoding;
    int row = encoding;
    using encodings::EncodingOrigin;
    EncodingOrigin origin = flags.userChoseEncoding  ? EncodingOrigin::ChosenByUser
                            : flags.inheritedEncoding ? EncodingOrigin::Inherited
                                                      : EncodingOrigin::Given;
    if (encoding == encodings::kRowAutomatic) {
      const bool detect = setup().scanCode || flags.detect;
      row = detect ? encodings::kRowAutomatic : enc.currentEncoding;
      if (!detect) origin = EncodingOrigin::Inherited;
      row = encodings::ApplyRtfExtensionRule(rtfMemory_, doc().extension, row, enc.lastRow, detect);
      // An ".rtf" name asks for Rich Text Format itself.
      if (row == encodings::kRowRtf && doc().extension.compare(u"rtf", Qt::CaseInsensitive) == 0)
        origin = EncodingOrigin::Given;
    }
    enc.currentEncoding = row;
    doc().textLoaded = 0;
    if (!flags.forModeSwitch) ctx_.ApplyDocKind(DocKind::Text);
    RefreshCaption();
    ctx_.status().SetLCaption(CatalogText(1, 0, {doc().fullPath}));
    ok = LoadText(!process().startupDone, origin);
    doc().textLoaded = 1;
    doc().encoding = enc.currentEncoding;
  }
  doc().isNew = false;
  doc().state = 0;
  ResetChange();
  ctx_.fileLists().FollowExtension(doc().extension);
  SetEditMode(doc().editMode);
  RefreshCaption();
  ctx_.status().SetLCaption(QString());
  if (ShownKind(doc()) == DocKind::Text) TextCmd().SetFocus();
  if (!flags.forModeSwitch) process().documentReady = true;
  return ok || process().startupDone;
}

bool DocumentCommands::FileOpen(const QString& path, int encoding, host::OpenFlags flags) {
  const bool opened = OpenDocument(path, encoding, flags);
  if (opened) RecordOpened();
  process().restarting = false;
  return opened;
}

void DocumentCommands::RecordOpened() {
  ctx_.fileLists().MarkStale(true);
  ctx_.history().Fill_FileLasted(doc().fullPath + doc().webAnchor);
}

void DocumentCommands::NewDocument() {
  process().documentReady = false;
  TextCmd().SetText(QString());
  TextCmd().SetAutoURLDetect(!setup().notHLinks);
  QString ext = doc().isNew && !doc().extension.isEmpty() ? doc().extension : setup().lastExtRead;
  if (ext.isEmpty()) ext = ctx_.fileLists().DefaultExtension();
  NameNewDocument(doc(), QDir::currentPath(), ext);
  doc().webView = settings::ListContains(setup().ieList, ext);
  doc().webEdit = settings::ListContains(setup().ieEdit, ext);
  doc().picture = settings::ListContains(setup().iePicters, ext);
  doc().lineEnds = LineEnds::Lf;
  doc().utf8Mark = false;
  doc().incomplete = false;
  doc().textLoaded = 1;
  ctx_.search().SwitchFromStartOn();
  if (process().startupDone) ctx_.ApplyDocKind(DocKind::Text);
  RefreshCaption();
  SetEditMode(true);
  ApplyWrapSetting();
  int row = encodings::ApplyRtfExtensionRule(rtfMemory_, ext, process().encoding.currentEncoding,
                                             process().encoding.lastRow, setup().scanCode);
  if (row == encodings::kRowAutomatic) row = process().encoding.lastRow;
  ctx_.encodings().SetTextCode(row);
  ResetChange();
  TextCmd().SetIsLoadAllText(true);
  TextCmd().SetFocus();
  ctx_.fileLists().FollowExtension(doc().extension);
  if (process().startupDone) ctx_.fileLists().MarkStale(false);
  process().documentReady = true;
  ctx_.status().SetLCaption(QString());
}

void DocumentCommands::OpenStartupDocument(const QString& path) {
  QString full = path;
  if (platform::isBareName(full)) full = QDir::currentPath() + u'/' + full;
  const bool edit = doc().editMode;
  if (OpenDocument(full, process().encoding.currentEncoding)) {
    ctx_.history().Fill_FileLasted(doc().fullPath + doc().webAnchor);
    return;
  }
  NewDocument();
  if (!edit) SetEditMode(false);
}

void DocumentCommands::NewCommand() {
  const int answer = AskSaveChanges();
  if (answer == 0 || (answer == 1 && !SaveCommand())) return;
  if (answer == 2) ctx_.webView().DocumentLeftUnsaved();
  NewDocument();
  ctx_.history().NewDocumentStarted();
}

void DocumentCommands::OpenCommand() {
  platform::FileDialogRequest request;
  request.title = CatalogEntry(7, 4);
  request.folder = doc().folder;
  request.fileName = doc().isNew ? QString() : doc().fileName;
  request.filter = ctx_.fileLists().DialogFilter(&request.filterIndex);
  request.defaultSuffix = doc().extension;
  // The box starts at the last open encoding with detection on, else at the document's.
  request.encodings = ctx_.encodings().EncodingBoxEntries(true);
  const int start = setup().scanCode ? ctx_.fileDialogs().openEncoding : doc().encoding;
  request.encodingIndex = start + 1;
  request.showPreview = true;
  request.previewOn = ctx_.fileDialogs().previewOn;
  // Entry 0 is "Авто-определение": choosing it asks for detection. A box left where it
  // started names no encoding for this file.
  const int startIndex = request.encodingIndex;
  request.preview = [this, startIndex](const QString& path, int index) {
    FileOpen(path, index - 1, {.detect = index == 0, .inheritedEncoding = index == startIndex});
  };
  ctx_.fileDialogs().mode = 1;
  const auto chosen = ctx_.messages().dialogs->fileDialog(request);
  ctx_.fileDialogs().mode = 0;
  if (!chosen) return;
  ctx_.fileDialogs().openEncoding = chosen->encodingIndex - 1;
  const bool boxLeftAsItWas = chosen->encodingIndex == startIndex;
  ctx_.fileDialogs().previewOn = chosen->previewOn;
  ctx_.fileLists().SetCurrentFilter(chosen->filterIndex);
  if (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) {
    // Shift: the file opens in a window of its own once the key is let go.
    ctx_.programWindows().OpenInNewWindow(chosen->path, doc().editMode);
    return;
  }
  FileOpen(chosen->path, ctx_.fileDialogs().openEncoding,
           {.detect = ctx_.fileDialogs().openEncoding == encodings::kRowAutomatic,
            .inheritedEncoding = boxLeftAsItWas});
}

void DocumentCommands::ReopenCommand() {
  if (doc().isNew) return;
  const int remembered = process().encoding.currentEncoding;
  OpenDocument(doc().fullPath, remembered);
  if (setup().openLastPos & 1) {
    ctx_.history().Save_AuditText();
    ctx_.history().Find_AuditPos();
  }
  process().restarting = false;
}

void DocumentCommands::EditModeToggle() {
  process().documentReady = false;
  TextCmd().BeginUndoGroup();
  SetEditMode(!doc().editMode);
  TextCmd().EndUndoGroup();
  process().documentReady = true;
  ctx_.status().SetLCaption(QString());
}

bool DocumentCommands::SaveCommand() {
  if (doc().isNew) return SaveAsCommand();
  if (!SaveToPath(doc().fullPath)) return false;
  // The page of the file is no longer what the web view showed of it.
  ctx_.webView().DocumentSaved();
  return true;
}

bool DocumentCommands::SaveToPath(const QString& path) {
  doc().saveFailed = false;
  const bool samePath = QFileInfo(path).absoluteFilePath() == QFileInfo(doc().fullPath).absoluteFilePath();
  // Save of an unchanged document has nothing to do; under a save dialog the user asked
  // for this file, perhaps in another encoding, and it is written.
  if (samePath && !IsModified() && !doc().isNew && ctx_.fileDialogs().mode == 0) return false;
  // A picture's text in the editor is no picture: written back, it would ruin the file.
  if (doc().picture) {
    ShowMessage(ctx_.messages(), CatalogText(10, 4, {path}), platform::MsgIcon::Warning);
    doc().saveFailed = true;
    return false;
  }

  const QFileInfo info(path);
  if (!ConfirmAttributes(ctx_.messages(), path)) {
    doc().saveFailed = true;
    return false;
  }
  // A text read only in part would replace the whole file with that part.
  if (samePath && doc().incomplete) {
    const QString question = QStringLiteral(
                                 "Текст файла '%1' загружен не полностью или с ошибками!||"
                                 "Сохранение заменит содержимое файла на диске.||Все равно сохранить?")
                                 .arg(path)
                                 .replace(u'|', QStringLiteral("\r\n"));
    if (ShowMessage(ctx_.messages(), question, platform::MsgIcon::Warning, platform::MsgButtons::YesNo, QString(),
                    platform::MsgResult::No) != platform::MsgResult::Yes) {
      doc().saveFailed = true;
      return false;
    }
  }

  platform::BusyCursor busy;
  ctx_.status().SetLCaption(CatalogText(9, 8, {path}));
  platform::TemporaryWriteAccess access(path);

  if (setup().isSaveBak && info.exists()) {
    // A copy, not a rename: the file stays in place until the new one replaces it.
    const QString bak = path + QStringLiteral(".bak");
    QFile::remove(bak);
    QFile source(path);
    if (!source.copy(bak)) {
      const QString why = source.errorString();
      if (ShowMessage(ctx_.messages(), CatalogText(10, 5, {path, why}), platform::MsgIcon::Question,
                      platform::MsgButtons::YesNo) == platform::MsgResult::Yes) {
        access.restore();
        ctx_.status().SetLCaption(QString());
        return false;
      }
    } else {
      QFile::setPermissions(bak, access.original());
    }
  }

  StreamHooks hooks;
  hooks.progress = [this, path](qint64 amount, qint64 total) {
    ctx_.status().ShowProgress(amount, total, CatalogText(9, 8, {path}));
  };
  SaveResult r = process().encoding.currentEncoding == encodings::kRowRtf
                     ? SaveRtfToFile(TextCmd(), path, process().encoding.threadAnsiCodePage)
                     : SaveToFile(TextCmd(), path, process().encoding, {doc().lineEnds, doc().utf8Mark}, hooks);
  if (!r.ok && r.lossy) {
    // The code page cannot hold the text: nothing was written yet.
    if (ConfirmLossyWrite(ctx_.messages(), process().encoding, process().encoding.currentEncoding, r.firstLost))
      r = SaveToFile(TextCmd(), path, process().encoding, {doc().lineEnds, doc().utf8Mark}, hooks,
                     /*allowLoss=*/true);
    else {
      access.restore();
      ctx_.status().ClearProgress();
      ctx_.status().SetLCaption(QString());
      doc().saveFailed = true;
      return false;
    }
  }
  access.restore();
  ctx_.status().ClearProgress();
  if (!r.ok) {
    ShowError(CatalogText(4, 11, {path}) + (r.error.isEmpty() ? QString() : QStringLiteral("\r\n") + r.error));
    ctx_.status().SetLCaption(QString());
    return false;
  }
  if (samePath) doc().incomplete = false;
  if (process().encoding.currentEncoding != encodings::kRowUtf8) doc().utf8Mark = false;  // this file has none now
  ResetChange();
  doc().isNew = false;
  doc().state = 0;
  RefreshCaption();
  ctx_.status().SetLCaption(QString());
  return true;
}

bool DocumentCommands::SaveTextCopy(const QString& path, QString* error) {
  // A copy to look at: a character the code page cannot hold does not stop it.
  const SaveResult r = process().encoding.currentEncoding == encodings::kRowRtf
                           ? SaveRtfToFile(TextCmd(), path, process().encoding.threadAnsiCodePage)
                           : SaveToFile(TextCmd(), path, process().encoding, {doc().lineEnds, doc().utf8Mark}, {},
                                        /*allowLoss=*/true);
  if (!r.ok && error) *error = r.error;
  return r.ok;
}

bool DocumentCommands::SaveAsCommand() {
  platform::FileDialogRequest request;
  request.save = true;
  request.title = CatalogEntry(10, 9);
  request.folder = doc().folder;
  request.fileName = doc().fileName;
  request.filter = ctx_.fileLists().DialogFilter(&request.filterIndex);
  request.defaultSuffix = doc().extension;
  request.encodings = ctx_.encodings().EncodingBoxEntries(false);
  request.encodingIndex = std::max(0, process().encoding.currentEncoding);
  request.encodingEnabled = doc().textLoaded == 1;
  // The dialog counts as active until the save is over: it always writes.
  ctx_.fileDialogs().mode = 2;
  struct ModeReset {
    int& mode;
    ~ModeReset() { mode = 0; }
  } modeReset{ctx_.fileDialogs().mode};
  const auto chosen = ctx_.messages().dialogs->fileDialog(request);
  if (!chosen || chosen->path.isEmpty()) return false;
  QString path = chosen->path;
  if (platform::isBareName(path)) path = QDir::currentPath() + u'/' + path;
  const bool own = QFileInfo(path).absoluteFilePath() == QFileInfo(doc().fullPath).absoluteFilePath();
  if (!doc().editMode && own) {
    ShowMessage(ctx_.messages(), CatalogEntry(10, 6), platform::MsgIcon::Warning);
    return false;
  }
  if (QFileInfo::exists(path) && !own &&
      ShowMessage(ctx_.messages(), CatalogText(10, 7, {path}), platform::MsgIcon::Question,
                  platform::MsgButtons::YesNo) != platform::MsgResult::Yes)
    return false;
  // The editor does not hold this document's text (a page or picture shown as such):
  // what is saved is the file itself.
  if (doc().textLoaded == 0 || (doc().picture && !IsModified())) return CopyDocumentTo(path);
  // A text saved under an ".rtf" name becomes Rich Text Format; otherwise the encoding
  // chosen in the dialog applies.
  const int previousEncoding = process().encoding.currentEncoding;
  const int chosenRow = chosen->encodingIndex;
  if (!request.encodings.isEmpty() && chosenRow >= 0 && chosenRow != encodings::kRowSeparator &&
      chosenRow < int(process().encoding.table.size()))
    process().encoding.currentEncoding = chosenRow;
  if (previousEncoding != encodings::kRowRtf && platform::extensionOf(path).compare(u"rtf", Qt::CaseInsensitive) == 0)
    process().encoding.currentEncoding = encodings::kRowRtf;
  if (!SaveToPath(path)) {
    process().encoding.currentEncoding = previousEncoding;
    return false;
  }
  ctx_.encodings().SetTextCode(process().encoding.currentEncoding);
  if ((previousEncoding == encodings::kRowRtf) != (process().encoding.currentEncoding == encodings::kRowRtf)) {
    // Between RTF and plain text the document is read again from its new file.
    doc().state = 0;
    ResetChange();
    if (OpenDocument(path, process().encoding.currentEncoding)) RecordOpened();
    return true;
  }
  doc().fullPath = QFileInfo(path).absoluteFilePath();
  doc().folder = platform::folderOf(doc().fullPath);
  doc().fileName = platform::fileNameOf(doc().fullPath);
  doc().extension = platform::extensionOf(doc().fullPath);
  doc().isNew = false;
  doc().incomplete = false;
  RefreshCaption();
  ApplyWrapSetting();
  ctx_.fileLists().FollowExtension(doc().extension);
  RecordOpened();
  process().restarting = false;
  return true;
}

bool DocumentCommands::CopyDocumentTo(const QString& path) {
  if (QFileInfo(path).absoluteFilePath() == QFileInfo(doc().fullPath).absoluteFilePath()) {
    ShowMessage(ctx_.messages(), CatalogText(10, 8, {path}), platform::MsgIcon::Warning);
    return false;
  }
  if (!QFileInfo(doc().fullPath).isFile()) {
    ShowMessage(ctx_.messages(), CatalogText(10, 3, {doc().fullPath, path}), platform::MsgIcon::Warning);
    return false;
  }
  if (!ConfirmAttributes(ctx_.messages(), path)) {
    doc().saveFailed = true;
    return false;
  }
  QString error;
  bool copied = false;
  {
    platform::BusyCursor busy;
    ctx_.status().SetLCaption(CatalogText(9, 8, {path}));
    platform::TemporaryWriteAccess access(path);
    const QFileDevice::Permissions kept = access.original();
    copied = platform::CopyFileReplacing(doc().fullPath, path, &error);
    access.restore();
    // An existing target keeps its own attributes.
    if (copied && kept != QFileDevice::Permissions()) QFile::setPermissions(path, kept);
    ctx_.status().SetLCaption(QString());
  }
  if (!copied) {
    ShowError(CatalogText(4, 11, {error + QStringLiteral("\r\n\r\n") + path}));
    return false;
  }
  FileOpen(path, encodings::kRowAutomatic);
  return true;
}

void DocumentCommands::DropFiles(const QStringList& paths) {
  if (paths.isEmpty()) return;
  if (OpenDocument(paths.first(), encodings::kRowAutomatic)) {
    RecordOpened();
    ctx_.fileLists().FilterForOpenedFile(doc().extension);
    process().restarting = false;
  }
  // Every further file opens in a window of its own.
  for (qsizetype i = 1; i < paths.size(); ++i) {
    QCoreApplication::processEvents();
    if (!ctx_.programWindows().StartProgram(
            {doc().editMode ? QStringLiteral("/edit") : QStringLiteral("/list"), paths[i]}))
      break;
  }
}

// The whole text is measured and takes the colours of the current mode again, which
// wipes the search trace. Text colours of its own (a rich text's) stay.
void DocumentCommands::RefreshText() {
  const bool wasReady = process().documentReady;
  process().documentReady = false;
  {
    platform::BusyCursor busy;
    ctx_.status().SetLCaption(CatalogEntry(4, 9));
    TextCmd().TextLength(true);
    ctx_.appearance().Set_BackColor();
  }
  ctx_.status().SetLCaption(QString());
  process().documentReady = wasReady;
}

void DocumentCommands::SetEditMode(bool edit) {
  doc().editMode = edit;
  if (QAction* item = ctx_.menuItem(QStringLiteral("mnu_Edit"))) {
    item->setCheckable(true);
    item->setChecked(edit);
  }
  if (process().startupDone) {
    if (edit && ctx_.docKind() != DocKind::Text && !doc().webEdit) {
      // A page or picture shown by the web view is edited as text: its text is read now
      // unless the editor already holds it.
      ctx_.ApplyDocKind(DocKind::Text);
      if (doc().textLoaded == 0 && !OpenDocument(doc().fullPath, encodings::kRowAutomatic, {.forModeSwitch = true})) {
        // Unreadable: back to the view, never another document's text in the editor.
        doc().editMode = false;
        ctx_.ApplyDocKind(ShownKind(doc()));
        SetEditMode(false);
        return;
      }
      doc().textLoaded = 1;
    } else if (!edit && ctx_.docKind() == DocKind::Text && doc().webView) {
      // The editor's text stays with the document, so saving it still saves this text.
      ctx_.ApplyDocKind(ShownKind(doc()));
    }
  }
  TextCmd().SetReadOnly(!edit);
  for (const char* name : {"mnu_Orfo", "mnu_Gram", "mnu_ReplFind", "mnu_ConvCode", "mnu_Str", "mnu_EdS(0)",
                           "mnu_MultiRepl", "mnu_PasteAuto(0)", "mnu_PasteAuto(1)", "mnu_Other"})
    if (QAction* item = ctx_.menuItem(QString::fromLatin1(name))) item->setEnabled(edit);
  // The colour items name the mode whose colours they set.
  for (int i = 0; i < 2; ++i)
    if (QAction* item = ctx_.menuItem(QStringLiteral("mnu_bColorM(%1)").arg(i)))
      item->setText(host::MenuText(CatalogEntry(2, (edit ? 1 : 3) + i)));
  ctx_.EditModeChanged(edit);
  if (process().startupDone) RefreshCaption();
}

void DocumentCommands::ReadSettings() { wrapModeRead_ = setup().wrapMode; }

void DocumentCommands::WriteSettings(QStringList* failures) {
  if (setup().openLastPos != setup().openLastPosRead)
    WriteSetting(QStringLiteral("OpenLastPos"), QString::number(setup().openLastPos), failures);
  if (doc().extension.compare(setup().lastExtRead, Qt::CaseInsensitive) != 0)
    WriteSetting(QStringLiteral("LastExt"), doc().extension, failures);
  if (doc().folder.compare(setup().lastDirRead, Qt::CaseInsensitive) != 0)
    WriteSetting(QStringLiteral("LastDir"), doc().folder, failures);
}

void DocumentCommands::ApplyWrapSetting() {
  switch (setup().wrapTextMode) {
    case 1:
      wrapping_ = false;
      break;
    case 2:
      wrapping_ = true;
      break;
    default:
      wrapping_ = settings::ListContains(setup().wrapMode, doc().extension);
      break;
  }
  if (QAction* item = ctx_.menuItem(QStringLiteral("mnu_WrapText"))) {
    item->setCheckable(true);
    item->setChecked(wrapping_);
  }
  TextCmd().SetViewMode(wrapping_ ? 1 : 0);
}

void DocumentCommands::WrapTextCommand() {
  wrapping_ = !wrapping_;
  if (QAction* item = ctx_.menuItem(QStringLiteral("mnu_WrapText"))) {
    item->setCheckable(true);
    item->setChecked(wrapping_);
  }
  TextCmd().SetViewMode(wrapping_ ? 1 : 0);

  if (setup().wrapTextMode != 0) {
    setup().wrapTextMode = wrapping_ ? 2 : 1;
    settings::WriteSetupValue(process().settings, QStringLiteral("WrapTextMode"),
                              QString::number(setup().wrapTextMode));
    return;
  }
  // Wrapping by file type: the extension joins or leaves "WrapMode".
  QStringList items = setup().wrapMode.isEmpty() ? QStringList() : setup().wrapMode.split(u';');
  if (wrapping_) {
    if (!settings::ListContains(setup().wrapMode, doc().extension)) items.append(doc().extension);
  } else {
    items.removeIf([this](const QString& item) { return item.compare(doc().extension, Qt::CaseInsensitive) == 0; });
  }
  setup().wrapMode = items.join(u';');
  if (setup().wrapMode != wrapModeRead_)
    settings::WriteSetupValue(process().settings, QStringLiteral("WrapMode"), setup().wrapMode);
}

void DocumentCommands::RefreshCaption() {
  QString title = WindowCaption(doc());
  // "[*]" is Qt's placeholder for the modified mark; a literal one is written doubled.
  title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  ctx_.window()->setWindowTitle(title);
}

void DocumentCommands::RefreshSaveState(bool modified) {
  if (QAction* a = ctx_.menuItem(QStringLiteral("mnu_Save"))) a->setEnabled(modified);
}

}  // namespace tvx::document
