// The life of the main window: load sequence, start-up on the first activation,
// settings switches and the close sequence.
#include <QAction>
#include <QCheckBox>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QScreen>

#include "document/HSRichEdit.h"
#include "encodings/Detection.h"
#include "platform/PathNames.h"
#include "search/SearchBar.h"
#include "shell/Catalogs.h"
#include "shell/Form1.h"
#include "shell/IniValues.h"

namespace tvx::shell {

void Form1::LoadSequence() {
  // The settings file name is fixed by main(); choose the current file among the groups.
  ChooseSettingsFile(process_.settings, process_.commandLine);
  process_.restarting = false;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    process_.colourDepth = screen->depth();
    ApplyScreenMetrics(process_, screen->logicalDotsPerInchX());
  }
  // Until stored placements come with the program-windows feature: the default size,
  // grown to most of today's screens so that the toolbars fit on their rows.
  QSize first(process_.defaultWidth, process_.defaultHeight);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    first = first.expandedTo(screen->availableSize() * 3 / 4);
  resize(first);
  process_.threadLocale = platform::DetectThreadLocale();
  fileMenu_->setTitle(CatalogEntry(1, 17));
  workMenu_->setTitle(CatalogEntry(1, 18));
  viewMenu_->setTitle(CatalogEntry(1, 19));
  windowMenu_->setTitle(CatalogEntry(1, 20));
}

void Form1::FirstActivation() {
  if (process_.startupDone || activationSeen_) return;
  activationSeen_ = true;
  QCoreApplication::processEvents();
  TextCmd_->SetMaxLength(-1);
  RunStartup();
}

void Form1::RunStartup() {
  const bool firstRun = !process_.restarting;
  const SettingsFiles& files = process_.settings;
  setUpdatesEnabled(false);

  if (firstRun) TextCmd_->SetReadOnly(true);
  ReadDisplaySetup(files, setup_);
  wrapModeRead_ = setup_.wrapMode;

  // Decide the document from the command line.
  bool pathTaken = false;
  QString path;
  if (process_.restarting) {
    // The current document stays; only its mode is applied again.
  } else {
    const platform::CommandLine& cl = process_.commandLine;
    switch (cl.kind) {
      case platform::CommandKind::Empty: break;
      case platform::CommandKind::Path: {
        pathTaken = true;
        path = cl.path;
        const bool web = ListContains(setup_.ieList, platform::extensionOf(path));
        SetEditMode(web ? setup_.isLoadWeb : setup_.isLoadEdit);
        break;
      }
      case platform::CommandKind::Edit:
      case platform::CommandKind::List:
        pathTaken = true;
        path = cl.path;
        SetEditMode(cl.kind == platform::CommandKind::Edit);
        break;
      case platform::CommandKind::Report: reportMode_ = true; break;
      case platform::CommandKind::WrongSwitch:
        ShowMessage(messages_, CatalogEntry(4, 4), platform::MsgIcon::Error);
        pathTaken = true;  // the program goes on as for a taken, empty path
        break;
    }
  }

  if (firstRun) setup_.maxLineAudit = ReadSetupNumber(files, QStringLiteral("MaxLineAudit"));
  setup_.openLastPos = setup_.openLastPosRead = ReadSetupNumber(files, QStringLiteral("OpenLastPos"));
  setup_.loadTextAll = ReadSetupFlag(files, QStringLiteral("LoadTextAll"));
  setup_.scanCode = ReadSetupFlag(files, QStringLiteral("ScanCode"));
  LoadEncodingSettings();
  setup_.scanDOSt = ReadSetupFlag(files, QStringLiteral("ScanDOSt"));
  setup_.isQuickFiles = ReadSetupFlag(files, QStringLiteral("IsQuickFiles"));

  if (firstRun) {
    TextCmd_->SetText(QString());
    TextCmd_->SetTextOnly(false);
    TextCmd_->SetUNDOLIMIT(100000);
    // After a wrong switch the path is empty: a new document, without a second message.
    if (pathTaken && !path.isEmpty()) OpenStartupDocument(path);
    else {
      if (reportMode_) {
        setup_.lastExtRead = QStringLiteral("txt");
      } else {
        setup_.lastKeysRead = true;
        setup_.lastExtRead = ReadSetupRaw(files, QStringLiteral("LastExt"));
        setup_.lastDirRead = ReadSetupRaw(files, QStringLiteral("LastDir"));
        if (!setup_.lastDirRead.isEmpty()) QDir::setCurrent(setup_.lastDirRead);
      }
      NewDocument();
    }
  }

  setup_.listCase = ReadSetupNumber(files, QStringLiteral("ListCase"));
  setup_.listSort = ReadSetupNumber(files, QStringLiteral("ListSort"));
  setup_.isAlwaysSave = ReadSetupFlag(files, QStringLiteral("IsAlwaysSave"));
  setup_.isSaveBak = ReadSetupFlag(files, QStringLiteral("IsSaveBak"));
  setup_.isWinStClose = ReadSetupFlag(files, QStringLiteral("IsWinStClose"));

  LoadSearchSettings();
  // The toolbar arrangement of the (possibly new) settings file, for this document.
  if (kindApplied_) TearDownToolbars();
  kindApplied_ = false;
  ApplyDocKind(CurrentDocKind());

  TextCmd_->setFocusPolicy(Qt::ClickFocus);  // out of the window's tab order

  if (firstRun) BuildGroupMenu();
  TextCmd_->SetModified(false);
  RefreshEditStates(TextCmd_->CanCopy(), TextCmd_->CanPaste(), TextCmd_->ReadOnly());
  RefreshUndoStates(TextCmd_->CanUndo(), TextCmd_->CanRedo());

  setUpdatesEnabled(true);
  process_.startupDone = true;
}

DocKind Form1::CurrentDocKind() const {
  const bool web = doc_.editMode ? doc_.webEdit : doc_.webView;
  if (!web) return DocKind::Text;
  return doc_.picture ? DocKind::Picture : DocKind::Web;
}

void Form1::SetEditMode(bool edit) {
  doc_.editMode = edit;
  if (QAction* item = menuItem(QStringLiteral("mnu_Edit"))) {
    item->setCheckable(true);
    item->setChecked(edit);
  }
  if (process_.startupDone) {
    if (edit && kind_ != DocKind::Text && !doc_.webEdit) {
      // A page or picture shown by the web view is edited as text: its text is read now
      // unless the editor already holds it.
      ApplyDocKind(DocKind::Text);
      if (doc_.textLoaded == 0 &&
          !OpenDocument(doc_.fullPath, encodings::kRowAutomatic, {.forModeSwitch = true})) {
        // Unreadable: back to the view, never another document's text in the editor.
        doc_.editMode = false;
        ApplyDocKind(CurrentDocKind());
        SetEditMode(false);
        return;
      }
      doc_.textLoaded = 1;
    } else if (!edit && kind_ == DocKind::Text && doc_.webView) {
      // The editor's text stays with the document, so saving it still saves this text.
      ApplyDocKind(CurrentDocKind());
    }
  }
  TextCmd_->SetReadOnly(!edit);
  for (const char* name : {"mnu_Orfo", "mnu_Gram", "mnu_ReplFind", "mnu_ConvCode", "mnu_Str", "mnu_EdS(0)",
                           "mnu_MultiRepl", "mnu_PasteAuto(0)", "mnu_PasteAuto(1)", "mnu_Other"})
    if (QAction* item = menuItem(QString::fromLatin1(name))) item->setEnabled(edit);
  // Nothing is replaced in a text the user only views.
  if (QCheckBox* replace = searchBar_->option(search::kOptReplace)) {
    replace->setEnabled(edit);
    if (!edit && replace->isChecked()) {
      searchBar_->setOption(search::kOptReplace, false);
      searchBar_->setReplaceMode(false);
      search::ReadSearchOptions(searchState_, searchBar_->optionValues());
    }
  }
  // The colour items name the mode whose colours they set.
  for (int i = 0; i < 2; ++i)
    if (QAction* item = menuItem(QStringLiteral("mnu_bColorM(%1)").arg(i)))
      item->setText(MenuText(CatalogEntry(2, (edit ? 1 : 3) + i)));
  if (process_.startupDone) {
    RefreshCaption();
    RefreshEditStates(TextCmd_->CanCopy(), TextCmd_->CanPaste(), TextCmd_->ReadOnly());
  }
}

bool Form1::WriteSessionSettings(QStringList* failures) {
  const SettingsFiles& files = process_.settings;
  const auto write = [&](const QString& key, const QString& value) {
    QString error;
    if (!WriteSetupValue(files, key, value, &error))
      failures->append(CatalogText(14, 10, {SetupFileFor(files, key)}) + QStringLiteral("\r\n") + error);
  };
  if (setup_.openLastPos != setup_.openLastPosRead)
    write(QStringLiteral("OpenLastPos"), QString::number(setup_.openLastPos));
  if (doc_.extension.compare(setup_.lastExtRead, Qt::CaseInsensitive) != 0)
    write(QStringLiteral("LastExt"), doc_.extension);
  if (doc_.folder.compare(setup_.lastDirRead, Qt::CaseInsensitive) != 0)
    write(QStringLiteral("LastDir"), doc_.folder);
  return failures->isEmpty();
}

void Form1::ReportWriteFailures(const QStringList& failures) {
  QStringList shown;
  for (const QString& f : failures) {
    if (shown.contains(f)) continue;  // one message per file and cause
    shown.append(f);
    ShowMessage(messages_, f, platform::MsgIcon::Error);
  }
}

bool Form1::CloseSequence() {
  bool cancelled = false;
  if (process_.busyWithSearch || !process_.documentReady) return true;
  if (!process_.restarting) {
    const int answer = AskSaveChanges();
    if (answer == 0) return true;
    // A failed or cancelled save keeps the window; the session settings are still written.
    if (answer == 1 && !SaveCommand()) cancelled = true;
  }

  QStringList failures;
  WriteSessionSettings(&failures);
  WriteSearchSettings(&failures);
  if (isVisible()) StoreToolbarArrangement();
  // A window that stays open (its save failed) keeps its toolbars.
  if (!cancelled) TearDownToolbars();
  if (process_.restarting) {
    ReportWriteFailures(failures);
    return cancelled;
  }

  if (!process_.settings.groups.isEmpty()) {
    QString error;
    if (!WriteLastGroup(process_.settings, &error))
      failures.append(CatalogText(14, 10, {process_.settings.mainPath()}) + QStringLiteral("\r\n") + error);
  }
  ReportWriteFailures(failures);
  return cancelled;
}

void Form1::ReloadSettings(bool saveFirst) {
  if (saveFirst) {
    process_.restarting = true;
    CloseSequence();
    return;
  }
  RunStartup();
}

void Form1::SwitchSettingsGroup(int itemIndex) {
  if (itemIndex < 0 || itemIndex >= int(groupItems_.size())) return;
  ReloadSettings(true);
  const GroupMenuItem& item = groupItems_[size_t(itemIndex)];
  // The item knows its group: items of groups without a text or file are left out,
  // so the item index is not the group number.
  process_.settings.currentGroup = item.groupNumber;
  process_.settings.currentPath = platform::ResolveSettingsFile(process_.settings.paths, item.file);
  const QList<QAction*> actions = groupActions_->actions();
  if (itemIndex < actions.size()) actions[itemIndex]->setChecked(true);
  curIniMenu_->menuAction()->setText(GroupMenuCaption(groupItems_, process_.settings.currentGroup));
  ReloadSettings(false);
  process_.restarting = false;
}

}  // namespace tvx::shell
