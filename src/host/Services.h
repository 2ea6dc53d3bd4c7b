#pragma once
// What the feature modules offer one another. A module that needs another feature calls
// it through one of these, never through the other module's class.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <Qt>

#include <functional>
#include <optional>
#include <vector>

#include "encodings/Detection.h"

namespace tvx::host {

// How an open of a document came about.
struct OpenFlags {
  bool forModeSwitch = false;  // the switch to edit mode reads the text: layout and readiness stay
  bool detect = false;         // "Авто-определение" chosen by the user: detect whatever "ScanCode" says
  bool userChoseEncoding = false;  // the encoding was just picked for this file: a byte-order mark does not override it
  bool quietIfMissing = false;  // a missing file is not reported: the caller stepping through a list speaks instead
  // The encoding given is the document before's, not one chosen for this file (an encoding
  // box left as it was): a text plainly in another is read in that one.
  bool inheritedEncoding = false;
};

// Values the file dialogs keep for the life of the window.
struct FileDialogValues {
  int mode = 0;  // the dialog that is open: 0 none, 1 open, 2 save as, 3 insert, 4 save selection
  int openEncoding = -1;
  int insertEncoding = -1;
  int saveSelectionEncoding = 0;
  int saveAsEncoding = 0;
  bool previewOn = false;
  QString lastSelectionFile;
};

// The current document: opening, reading, saving, its mode.
class DocumentService {
 public:
  virtual ~DocumentService() = default;
  virtual bool OpenDocument(const QString& path, int encoding, OpenFlags flags = {}) = 0;
  // An open the user asked for (a dialog, a link): once open, the document joins the recent
  // list and the file list no longer matches it.
  virtual bool FileOpen(const QString& path, int encoding, OpenFlags flags = {}) = 0;
  virtual void NewDocument() = 0;
  // The document named on the command line; a new document when it cannot be opened.
  virtual void OpenStartupDocument(const QString& path) = 0;
  // Reads the document's file into the editor with the current encoding.
  virtual bool LoadText(bool duringStartup,
                        encodings::EncodingOrigin origin = encodings::EncodingOrigin::Given) = 0;
  virtual bool IsModified() const = 0;
  // 0 cancel, 1 save, 2 go on without saving.
  virtual int AskSaveChanges() = 0;
  // Save (F2): Save As for a new document.
  virtual bool SaveCommand() = 0;
  virtual void ResetChange() = 0;
  // Edit mode (true) or view mode (false) for the current document.
  virtual void SetEditMode(bool edit) = 0;
  virtual void RefreshCaption() = 0;
  // Writes the editor's text as it stands to path, in the document's encoding and line
  // ends, without making it the document's file (a preview copy). False with the reason.
  virtual bool SaveTextCopy(const QString& path, QString* error) = 0;
  // Files dropped on the document: the first opens here, the others in windows of their own.
  virtual void DropFiles(const QStringList& paths) = 0;
};

// The encoding of the text.
class EncodingService {
 public:
  virtual ~EncodingService() = default;
  // Language groups, "TextLoc" and "TextCode" from the settings.
  virtual void LoadEncodingSettings() = 0;
  // Makes row the document's encoding and shows its name in the status strip.
  virtual void SetTextCode(int row) = 0;
  // Entries of a file dialog's encoding box: "Авто-определение" (optional) and the rows.
  virtual QStringList EncodingBoxEntries(bool withAutomatic) = 0;
};

// Search and replace.
class SearchService {
 public:
  virtual ~SearchService() = default;
  // Searches start from the top of a document that has just been opened or made.
  virtual void SwitchFromStartOn() = 0;
  // Wipes the search trace; with markFragment the selection is marked as the fragment.
  virtual void RepaintSearchMarks(bool markFragment) = 0;
  virtual bool BarVisible() const = 0;
  // The keyboard into the bar's field that is in use.
  virtual void FocusField() = 0;
  // The field that had the keyboard last: 0 find, 1 replace.
  virtual int LastField() const = 0;
  virtual bool FieldVisible(int field) const = 0;
  virtual QString FieldText(int field) const = 0;
  // The field gets text, all of it selected.
  virtual void SetFieldText(int field, const QString& text) = 0;
  // The keyboard into that field.
  virtual void FocusFieldAt(int field) = 0;
  // op 0 copy, 1 cut, 2 paste on that field.
  virtual void FieldClipboard(int field, int op) = 0;
  // The keyboard into that field, and a key typed there (text: what the key gives).
  virtual void TypeInField(int field, int key, const QString& text) = 0;
};

// The input language while the program reads or searches the document's text: the
// document's language during the work, the user's own afterwards.
class KeyboardLayoutService {
 public:
  virtual ~KeyboardLayoutService() = default;
  // true: the layout of the document's language becomes active; false: the user's again.
  virtual void SwitchKeyboardLayout(bool document) = 0;
  // The active layout is taken as the user's.
  virtual void SampleKeyboardLayout() = 0;
};

// The user's snippets, whose aliases the macros of every typed text may name.
class SubstitutionListService {
 public:
  virtual ~SubstitutionListService() = default;
  // The text after the first "=" of the row whose alias this is (read from the settings
  // file on first use); nullopt when no row has it.
  virtual std::optional<QString> Get_IdStrList(const QString& alias) = 0;
  // Opens the list at the caret, or for the search field in use.
  virtual void SetPozList(Qt::KeyboardModifiers modifiers) = 0;
};

// The caret-position display of the status strip.
class PositionService {
 public:
  virtual ~PositionService() = default;
  // The fields show the caret's figures now.
  virtual void ShowLabelPozText() = 0;
  // While on, selection changes leave the fields alone (a long run moving the selection).
  virtual void SuspendPositionDisplay(bool on) = 0;
};

// The program's other windows, each a process of its own.
class ProgramWindowService {
 public:
  virtual ~ProgramWindowService() = default;
  // Starts another process of the program with these arguments (none: an empty window) in
  // folder (empty: this process's current folder); false when it could not start, error
  // then holds the system's reason.
  virtual bool StartProgram(const QStringList& arguments, const QString& folder = QString(),
                            QString* error = nullptr) = 0;
  // Opens path in a window of its own, in edit or view mode, once Shift, Ctrl and Alt are
  // let go (the key that asked for it must not reach the new window).
  virtual void OpenInNewWindow(const QString& path, bool edit) = 0;
};

// The documents opened in this window and the stored open history.
class HistoryService {
 public:
  virtual ~HistoryService() = default;
  // Records a document that has just been opened (its full path and "#anchor", if any).
  virtual void Fill_FileLasted(const QString& path) = 0;
  // The current item remembers the editor's selection and first visible line.
  virtual void Save_LastedPos() = 0;
  // The caret goes where the stored history last saw it in this document.
  virtual void Find_AuditPos() = 0;
  // Writes the stored history now (read again, merged, replaced under the file's lock).
  virtual void Save_AuditText() = 0;
  // The stored history with this window's list merged in, one line per opening.
  virtual QString Get_AuditText() = 0;
  // A new, unnamed document was started: Back leads to the last item again.
  virtual void NewDocumentStarted() = 0;
  // The shown document was moved to path: its item takes the new path and is opened from
  // there. False when there is no item (the caller opens the document itself).
  virtual bool RenameCurrent(const QString& path) = 0;

  // For the web view, whose own history follows the list: each item's path (with its
  // anchor) and web step, the current item, and the item the list is going to while it
  // steps (-1 when it does not).
  virtual QStringList itemPaths() const = 0;
  virtual std::vector<int> webSteps() const = 0;
  virtual void SetWebStep(int index, int step) = 0;
  virtual int currentIndex() const = 0;
  virtual int steppingTo() const = 0;
};

// One favorite as the favorites feature lists it for the file manager.
struct FavoriteEntry {
  QString path;
  int group = 0;
};

// The file manager's list: its filters, views and orders, and the list itself for the
// favorites and report features.
class FileListService {
 public:
  virtual ~FileListService() = default;
  // The list no longer matches the document; clearPosition: nor does its position.
  virtual void MarkStale(bool clearPosition) = 0;
  // Filter 0 follows the extension of the document now shown.
  virtual void FollowExtension(const QString& extension) = 0;
  // The first filter that lists this extension becomes current (none: it stays).
  virtual void FilterForOpenedFile(const QString& extension) = 0;
  // The filter chosen in a file dialog becomes current.
  virtual void SetCurrentFilter(int index) = 0;
  // Writes the chosen filter when it changed, so that another window reads it.
  virtual void StoreFilterChoice(QStringList* failures) = 0;
  // The extension of a new document under the current filter ("txt" without one).
  virtual QString DefaultExtension() = 0;
  // The Open and Save As dialogs' file types ("caption|masks|...") and the current one.
  virtual QString DialogFilter(int* currentIndex) = 0;

  // Rebuilds the list (force: even when it is up to date).
  virtual void Rebuild(bool force) = 0;
  // The list as built last: entries (folder view: file names; otherwise full paths),
  // the position of the shown document (-1 none), the view (0 folder, 1 history,
  // 2 favorites), the current filter's masks and caption, the order's caption.
  virtual const QStringList& entries() const = 0;
  // For the favorites view, the group of each entry.
  virtual const std::vector<int>& entryGroups() const = 0;
  virtual int position() const = 0;
  virtual int view() const = 0;
  virtual QString filterMasks() const = 0;
  virtual QString filterCaption() const = 0;
  virtual QString orderCaption() const = 0;
  virtual QString folder() const = 0;

  // The favorites feature: what the favorites view lists, and a call after every build.
  virtual void SetFavoritesSource(std::function<std::vector<FavoriteEntry>()> source) = 0;
  virtual void SetListBuiltHook(std::function<void()> hook) = 0;
};

// The preview copy of a changed document: what the web view and outside programs show
// before it is saved.
class PreviewService {
 public:
  virtual ~PreviewService() = default;
  // Writes the editor's text to the document's preview copy; the copy's path, or empty
  // once the failure has been shown. Preview mode is on afterwards.
  virtual QString WritePreviewCopy() = 0;
  virtual bool PreviewMode() const = 0;
  virtual void SetPreviewMode(bool on) = 0;
  // The document's own name where text names its preview copy.
  virtual QString MapPreviewName(const QString& text) const = 0;
  // The changes the preview showed were given up: preview mode ends and the copy the
  // last preview wrote is removed.
  virtual void RemovePreviewCopy() = 0;
};

// Handing the document or the selected text to other programs.
class ExecutionService {
 public:
  virtual ~ExecutionService() = default;
  // Runs the selected text (the current line when nothing is selected): mode 0 as a
  // command line, 1 as a file opened in a new window. A non-empty aliasSuffix ("_=" or
  // "*=") is added to the text, which then names a row of the substitution list.
  virtual void ExecSel(int mode, const QString& aliasSuffix = QString()) = 0;
  // Empty on success, else the message to show. Arguments are passed as they stand.
  virtual QString Shell_Open(const QString& file, const QStringList& arguments = {},
                             const QString& folder = QString()) = 0;
};

// ---- The text's font and colours
class AppearanceService {
 public:
  virtual ~AppearanceService() = default;
  // The document's encoding is now row: a text with pseudo-graphics (the DOS+ row) is
  // shown in a font that has the box-drawing glyphs, any other text in the user's font.
  virtual void ApplyEncodingFont(int row) = 0;
  // The whole text and the background take the colours of the current mode again, which
  // also wipes the search trace.
  virtual void Set_BackColor() = 0;
};

// The web view: its own history kept in step with the recent list.
class WebViewService {
 public:
  virtual ~WebViewService() = default;
  // The web step of the item the recent list records now for the page on show.
  virtual int NewItemWebStep(const QString& path) = 0;
  // The current item was renamed (its step is cleared next): the next visit loads anew.
  virtual void ItemRenamed() = 0;
  // The document was saved: its page is loaded anew on the next visit.
  virtual void DocumentSaved() = 0;
  // The document is left without saving its changes: a preview of them on show ends,
  // and the view goes back to the document's own page.
  virtual void DocumentLeftUnsaved() = 0;
  // A link followed outside the window: mail to the mail program, a remote address to
  // the browser, a local file to a read-only view of its own.
  virtual void FollowOutside(const QUrl& address) = 0;
};

}  // namespace tvx::host
