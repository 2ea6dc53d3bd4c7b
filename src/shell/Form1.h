#pragma once
// The main window: one per process, holding one document.
#include <QFileInfo>
#include <QMainWindow>
#include <vector>

#include "document/DocumentState.h"
#include "document/TextStreaming.h"
#include "platform/Dialogs.h"
#include "encodings/Detection.h"
#include "search/SearchEngine.h"
#include "shell/MenuBar.h"
#include "shell/MessageBox.h"
#include "shell/ProcessState.h"
#include "shell/SettingsGroups.h"
#include "shell/SetupState.h"
#include "shell/ToolbarLayout.h"

class QMenu;
class QAction;
class QActionGroup;
class QLabel;
class QProgressBar;
class QStackedWidget;
class QTimer;
class QToolBar;
class QToolButton;

namespace tvx::document {
class HSRichEdit;
}
namespace tvx::search {
class SearchBar;
}

namespace tvx::shell {

// How an open of a document came about.
struct OpenFlags {
  bool forModeSwitch = false;  // the switch to edit mode reads the text: layout and readiness stay
  bool detect = false;         // "Авто-определение" chosen by the user: detect whatever "ScanCode" says
};

class Form1 : public QMainWindow {
  Q_OBJECT

 public:
  // Runs the load sequence; the heavy start-up follows on the first activation.
  Form1(ProcessState& process, platform::Dialogs& dialogs, QWidget* parent = nullptr);
  ~Form1() override;

  // The first activation: runs RunStartup once per process.
  void FirstActivation();
  void RunStartup();
  // The close sequence. Returns true when the close is cancelled.
  bool CloseSequence();
  // True: save the session into the current settings file and stop before the
  // per-process steps. False: read everything again from the (new) current file.
  void ReloadSettings(bool saveFirst);
  // The settings group chosen from the group submenu (item index).
  void SwitchSettingsGroup(int itemIndex);

  ProcessState& process() { return process_; }
  const SetupState& setup() const { return setup_; }
  const document::DocumentState& document() const { return doc_; }
  const MessageHost& messages() const { return messages_; }
  bool reportMode() const { return reportMode_; }
  void RefreshCaption();
  // Edit mode (True) or view mode (False) for the current document.
  void SetEditMode(bool edit);

  // The editor: every text command goes through it.
  document::HSRichEdit* TextCmd() const { return TextCmd_; }
  // "Выделить все": the whole text, caret at the start.
  void SelectAllCommand();
  // "Перенос строк текста": wrapping on or off for this document, remembered by type.
  void WrapTextCommand();
  // Wrapping as the settings say for this document's extension.
  void ApplyWrapSetting();
  bool wrapping() const { return wrapping_; }

  // ---- The document: open, new, save ----
  bool OpenDocument(const QString& path, int encoding, OpenFlags flags = {});
  void FileOpen(const QString& path, int encoding, OpenFlags flags = {});
  void NewDocument();
  // 0 cancel, 1 save, 2 go on without saving.
  int AskSaveChanges();
  bool IsModified() const;
  void SetChangeText();
  void ResetChange();
  // Save (F2): Save As for a new document.
  bool SaveCommand();
  bool SaveAsCommand();
  void RefreshText();
  // Writes the whole document to path; false when nothing was written.
  bool SaveToPath(const QString& path);
  void OpenCommand();
  void NewCommand();
  void ReopenCommand();
  void EditModeToggle();
  void DropFiles(const QStringList& paths);
  // Entries of a file dialog's encoding box: "Авто-определение" (optional) and the rows.
  QStringList EncodingBoxEntries(bool withAutomatic);

  // ---- Text-file operations (menu "Файловые операции") and the properties box ----
  void InsertFromFileCommand();
  // 1 replace the file, 2 append, 3 append on a new line.
  void SaveSelectionCommand(int mode);
  bool PasteFromFile(const QString& path);
  void PropertiesCommand();
  bool RenameDocument(const QString& newPath);
  // The question before writing over a read-only or hidden file; true to go on.
  // "только чтение", "скрытый" of an existing file: not writable for the user, a leading dot.
  static QStringList AttributeNames(const QFileInfo& info);
  bool ConfirmAttributes(const QString& path);
  // The question before writing text the encoding of row cannot hold; true to go on.
  bool ConfirmLossyWrite(int row, char32_t firstLost);

  // ---- The search bar ----
  search::SearchBar* searchBar() const { return searchBar_; }
  // Shows or hides the find/replace toolbar (the fields take their stored texts the
  // first time; a selection within one line becomes the search text).
  void ShowSearchBar(bool show);
  // "Найти ..." (Ctrl+F) and "Заменить ..." (Ctrl+H).
  void OpenSearchBar(bool replaceMode);
  void OnSearchOptionClicked(int index);
  void RepaintSearchMarks(bool markFragment);
  // A run from the bar: its buttons, or Enter in a field.
  void RunSearchFromBar(bool replace, Qt::KeyboardModifiers modifiers);
  void FindingCommand(int index);  // mnu_Finding(0..3)
  int iFocusCur() const { return iFocusCur_; }
  search::SearchState& searchState() { return searchState_; }
  search::SearchContext MakeSearchContext();

  // ---- Encodings ----
  // Language groups, "TextLoc" and "TextCode" from the settings.
  void LoadEncodingSettings();
  // The encoding menu's items, made anew when the table changed.
  void RebuildEncodingMenu();
  // An encoding chosen from the menu.
  void ChooseEncodingRow(int row);
  // A language group chosen from the group submenu (-1: all code pages).
  void ChooseLanguageGroup(int group);
  // "Авто-определить кодировку": the document is read again with detection.
  void AutoDetectCommand();
  // Makes row the document's encoding and shows its name in the status field.
  void SetTextCode(int row);

  // Menu items are found by their names (mnu_...).
  QAction* menuItem(const QString& name) const;
  QMenu* menu(const QString& name) const;

  // ---- Layout, toolbars and the status strip ----
  DocKind docKind() const { return kind_; }
  // The kind the current document is shown as (a web document in the web view).
  DocKind CurrentDocKind() const;
  // Takes the text or web layout and builds the toolbars that go with it.
  void ApplyDocKind(DocKind kind);
  // Shows or hides toolbar `index` (menu "Панели инструментов").
  void ToggleToolbar(int index);
  QToolBar* toolbar(int index) const { return bars_[index]; }
  // Busy text and progress in the status strip; amount -1 starts a new progress.
  void ShowProgress(qint64 amount, qint64 total, const QString& text);
  void ClearProgress();
  // The status text; an empty text shows the document's state. icon -1: by document kind.
  void SetLCaption(const QString& text, int icon = -1);
  QString statusCaption() const;
  // Keyboard focus back to the current view after a command.
  void SetFocusCur();
  void SetFocusCurAll();
  // Command states.
  void RefreshUndoStates(bool canUndo, bool canRedo);
  void RefreshEditStates(bool canCopy, bool canPaste, bool readOnly);
  void RefreshSaveState(bool modified);
  void ApplyWebMenuState(bool web);

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  QMenu* createPopupMenu() override;

 private:
  void LoadSequence();
  void BuildMenus();
  void BuildGroupMenu();
  void OpenStartupDocument(const QString& path);
  bool LoadText(bool duringStartup);
  // "Ошибка при открытии файла ..." with the system's reason and its number.
  QString LoadErrorText(const QString& path, const QString& error, int errorNumber) const;
  // Save As of a document whose text is not in the editor: the file itself is copied.
  bool CopyDocumentTo(const QString& path);
  // Searches start from the top of a document that has just been opened or made.
  void SwitchFromStartOn();
  // The stored "FindStr" and "ReplStr" go into the fields the first time the bar is shown.
  void FillSearchFieldsOnce();
  document::StreamHooks StreamHooksForLoad();
  void ShowError(const QString& text, platform::MsgIcon icon = platform::MsgIcon::Error);
  bool WriteSessionSettings(QStringList* failures);
  void BuildLayout();
  void BuildToolbars();
  void TearDownToolbars();
  QToolBar* BuildStandardBar(bool web);
  QToolBar* BuildStatusBar();
  QToolButton* AddCommandButton(QToolBar* bar, const QString& item, const QString& icon, const QString& glyph);
  // Writes "Tlbars" when the arrangement on screen differs from the stored one.
  void StoreToolbarArrangement();
  void RefreshToolbarMenu();
  void ReportWriteFailures(const QStringList& failures);

  ProcessState& process_;
  MessageHost messages_;
  SetupState setup_;
  document::DocumentState doc_;
  bool reportMode_ = false;
  bool activationSeen_ = false;
  bool closing_ = false;

  QMenu* fileMenu_ = nullptr;
  QMenu* workMenu_ = nullptr;
  QMenu* viewMenu_ = nullptr;
  QMenu* windowMenu_ = nullptr;
  MenuBarItems menus_;
  QMenu* curIniMenu_ = nullptr;
  QActionGroup* groupActions_ = nullptr;
  std::vector<GroupMenuItem> groupItems_;

  document::HSRichEdit* TextCmd_ = nullptr;
  bool wrapping_ = false;
  QString wrapModeRead_;  // "WrapMode" as read, to write it only when it changed
  QStackedWidget* views_ = nullptr;   // the editor, or the web view
  QWidget* textPage_ = nullptr;
  QWidget* webPage_ = nullptr;
  DocKind kind_ = DocKind::Text;
  bool kindApplied_ = false;
  ToolbarArrangement tlbars_;
  QString tlbarsWritten_;
  QToolBar* bars_[4] = {};
  QLabel* statusIcon_ = nullptr;
  QLabel* statusText_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QTimer* progressRedraw_ = nullptr;
  QToolButton* statusFields_[5] = {};
  int iFocusCur_ = 0;  // 1 while the search bar or its panel has the logical focus
  search::SearchBar* searchBar_ = nullptr;
  search::SearchState searchState_;
  // Runs the engine with the busy flag that refuses closing meanwhile.
  void RunEngine(bool upward, bool replace, bool all);
  bool searchBarShownOnce_ = false;
  int findSetupRead_ = 0;
  QString findStrRead_, replStrRead_;
  void LoadSearchSettings();
  void WriteSearchSettings(QStringList* failures);
  QList<QAction*> encodingItems_;  // made at run time, beside the menus' element 0
  QList<QAction*> groupItems2_;
  encodings::RtfExtensionMemory rtfMemory_;
  bool streaming_ = false;
  // Values the file dialogs keep for the life of the process.
  struct DialogValues {
    int mode = 0;             // 0 none, 1 open, 2 save as, 3 insert, 4 save selection
    int openEncoding = -1;
    int insertEncoding = -1;
    int saveSelectionEncoding = 0;
    int saveAsEncoding = 0;
    bool previewOn = false;
    QString lastSelectionFile;
  } dialogValues_;  // a file is being read into the editor: changes are not the user's  // which search field has the logical focus; 0: the document
};

}  // namespace tvx::shell
