#pragma once
// The program's one editor control. Every text operation of the program goes through it:
// positions and lines, selection, search, formatting, undo and the clipboard.
//
// Engine: a QTextDocument shown by one of two Qt views (EditView.h), kept behind this
// class: plain text in a QPlainTextEdit, which lays out only what is shown, rich text in
// a QTextEdit, which draws paragraph formats but lays out the whole document.
//
// Text model: a position counts characters, each paragraph end counting one (read back as
// "\r"); the text as a whole goes out with "\r\n". A line is a display line. Characters
// that would take a position without ending a paragraph (U+2028, U+FDD0, U+FDD1, U+FFFC)
// are kept out: a line separator becomes a paragraph end, the others are dropped.
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "document/PagedText.h"
#include "document/UndoGroups.h"

class QAbstractScrollArea;
class QPrinter;
class QTextCharFormat;
class QTextDocument;
class QTimer;
class QMimeData;

namespace tvx::platform {
class Dialogs;
}

namespace tvx::document {

class DisplayLines;
class EditViewApi;
class TextMirror;

class HSRichEdit : public QWidget {
  Q_OBJECT

 public:
  // Attribute bits of Set_TextColor's mask.
  static constexpr int kMaskColor = 0x40000000;
  static constexpr int kMaskBackColor = 0x04000000;
  // RichEditOption bits the control knows.
  static constexpr int kOptionReadOnly = 0x800;

  explicit HSRichEdit(QWidget* parent = nullptr);
  ~HSRichEdit() override;

  // Window.
  QWidget* hwnd() { return this; }
  QWidget* RichEdithWnd() const;  // the view that shows the text
  // The view for rich text lays out the whole document and draws paragraph formats; the
  // plain one lays out only what it shows. A switch keeps the text as plain text and
  // drops the undo steps; loads switch before they put their text in.
  bool RichView() const;
  void SetRichView(bool rich);
  // The document the view shows, for readers and writers of formatted text.
  QTextDocument* Document() const;
  bool OverwriteMode() const;
  void SetOverwriteMode(bool on);
  void SetFocus();
  bool Enabled() const;
  void SetEnabled(bool enabled);
  bool Border() const { return border_; }
  void SetBorder(bool border);
  bool Locked() const { return locked_; }
  void SetLocked(bool locked);
  int LinesScroll() const { return FirstVisibleLine(); }
  void SetLinesScroll(int lines);
  int FirstVisibleLine() const;
  void RefreshMe();

  // Selection.
  void GetSelection(int& start, int& end) const;
  void SetSelection(int start, int end);  // start = anchor, end = caret; -1 = text end
  void SelectAll() { SetSelection(0, -1); }
  int SelStart() const;                   // CR-LF-counted
  int SelLength() const;
  void SetSelLength(int length);
  bool SelBack() const { return selBack_; }
  int CurrentLine() const;
  int CurrentLines() const;
  // The document line count the caret-position display recorded; -1 = none.
  void SetRecordedLineCount(int count) { recordedLineCount_ = count; }

  // Display lines.
  int LineCount() const;
  int LineIndex(int pos) const;
  int LineForCharacterIndex(int pos) const { return LineIndex(pos); }
  int LineForCharacter(int pos) const { return LineIndex(pos); }
  int LineStart(int line) const;
  int LineLength(int pos) const;
  QString Get_Line(int line) const;
  int Get_EndLine() const;  // CR-LF-counted

  // Paragraphs and text.
  int tGet_BeginStr(int pos) const;
  int tGet_EndStr(int pos) const;
  int Get_BeginStr() const;
  int Get_EndStr() const;
  void Get_MinMaxStr(int& start, int& end) const;
  QString Get_Str() const;
  QString TextInRange(int start, int end) const;
  int TextLength(bool refresh);
  void SetStoredTextLength(int length) { storedLength_ = length; }
  bool IsLoadAllText() const { return isLoadAllText_; }
  void SetIsLoadAllText(bool all) { isLoadAllText_ = all; }
  int CharFromPos(int x, int y) const;
  // Pixels of the view for a distance in twips, as the mouse events report them.
  int PixelsFromTwips(int twips) const;
  void GetPosFromChar(int pos, int& x, int& y) const;
  // The caret's rectangle on the screen, where pop-ups at the caret go.
  QRect CaretScreenRect() const;

  // flags: 1 forwards (the match ends by max, -1 = text end), otherwise backwards from min
  // (the match ends by min); 2 whole word; 4 match case.
  int FindText(const QString& text, int flags, int min, int max);
  QString LastFindText() const { return lastFindText_; }
  int LastFindMode() const { return lastFindMode_; }

  // Whole text and selection, plain. Text and SelText come with "\r\n" line ends; SetText
  // and SetSelText take CR LF, LF or CR. SetSelText is one undo step.
  QString Text() const;
  void SetText(const QString& text);
  // A file read in pieces: BeginAppend empties the document, Append takes a piece for the
  // end (any line ends, also a CR LF split between two pieces), AppendStep puts the next
  // part of what was taken into the document, without undo steps or change notices, and
  // EndAppend makes the text an ordinary one. expectedLength is a hint.
  //
  // The view lays a changed paragraph out again in full, and one long paragraph can take
  // minutes: a paragraph goes in in steps that double what it already holds, so that the
  // reader can show progress and listen for Esc between them. Whole paragraphs after it
  // go in at once.
  static constexpr qsizetype kLongLineStep = qsizetype(1) << 16;
  void BeginAppend(qsizetype expectedLength);
  void Append(QStringView piece);
  // false: nothing is due until more text comes (or, with all, nothing is left).
  bool AppendStep(bool all);
  bool AppendStepDue(bool all) const { return appendStepLength(all) > 0; }
  // Characters taken by Append and not yet in the document.
  qsizetype AppendPending() const { return appendHeld_.size(); }
  // dropPending: what is not in the document yet stays out (the load was stopped).
  void EndAppend(bool dropPending = false);
  QString SelText() const;
  void SetSelText(const QString& text);
  // Replaces [start, end) with text in mirror form (one CR per paragraph end, nothing the
  // editor keeps out) as one edit; the inserted text takes the format at start. The mirror
  // takes the text as given instead of reading the document back.
  void ReplaceRange(int start, int end, const QString& text);

  // Clipboard and undo.
  void Cut();
  void Copy();
  // The clipboard in the best form the view takes: a rich view takes formats (RTF, then
  // HTML), a plain one the text.
  void Paste();
  void PasteSpecial(int format);  // 0 best, as Paste; 1 the text alone
  void Undo();
  void Redo();
  bool CanPaste() const;
  bool CanUndo() const;
  bool CanRedo() const;
  bool CanCopy() const;
  // What the next Undo or Redo takes back or does again: 0 unknown (the program's own
  // changes), 1 typing, 2 delete, 3 drag and drop, 4 cut, 5 paste.
  enum UndoKind { kUndoUnknown = 0, kUndoTyping = 1, kUndoDelete = 2, kUndoDragDrop = 3, kUndoCut = 4, kUndoPaste = 5 };
  int UndoType() const;
  int RedoType() const;
  // At most limit steps can be taken back (0: none); steps older than that are out of reach.
  void SetUNDOLIMIT(int limit);
  int UndoLimit() const { return undoLimit_; }
  void StopGroupUndo();
  void BeginUndoGroup();
  void EndUndoGroup();
  // True while Undo or Redo replays a group step by step.
  bool InUndoReplay() const { return replaying_; }

  // State.
  bool Modified() const;
  void SetModified(bool modified);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);
  // The most characters typing, pasting, dropping and SetSelText may make the text; -1 no
  // limit. Loading and SetText are not limited.
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int length) { maxLength_ = length < 0 ? -1 : length; }
  bool TextOnly() const { return textOnly_; }
  void SetTextOnly(bool textOnly);
  bool AutoURLDetect() const { return autoUrl_; }
  void SetAutoURLDetect(bool on);
  int ViewMode() const { return viewMode_; }
  void SetViewMode(int mode);
  // Width of the printed page's text in twips, for ViewMode 2: the paper of the printer
  // the source gives, less the margins (A4 without a source).
  int PageTextWidthTwips() const { return pageTextWidthTwips_; }
  void SetPageTextWidthTwips(int twips);
  void SetPrinterSource(std::function<QPrinter*()> source) { printerSource_ = std::move(source); }
  // The printer's paper may have changed: wrapping as printed follows it.
  void PrinterChanged();
  bool RichEditOption(int option) const;
  void SetRichEditOption(int option, bool on);
  int UseVersion() const { return useVersion_; }
  void SetUseVersion(int version) { useVersion_ = version; }

  // Formatting. Range 1 = selection, 4 = whole text.
  int CharFormatRange() const { return charFormatRange_; }
  void SetCharFormatRange(int range) { charFormatRange_ = (range == 4) ? 4 : 1; }
  QFont Font() const;
  void SetFont(const QFont& font);
  QColor ForeColor() const { return foreColor_; }
  void SetForeColor(const QColor& colour);
  QColor BackColor() const { return backColor_; }
  void SetBackColor(const QColor& colour);
  QColor SelColor() const;
  void SetSelColor(const QColor& colour);
  QColor SelBackColor() const;
  void SetSelBackColor(const QColor& colour);
  void Set_TextColor(bool selectionOnly, int mask, const QColor& foreColor, const QColor& backColor);
  // The colour of text without a colour of its own, and the background: the view's
  // colours, so the document is neither changed nor given an undo step.
  void SetDefaultColours(const QColor& text, const QColor& back);
  // kind 1 raised, 2 lowered, 0 normal.
  void SetFont(const QFont& font, const QColor& colour, int kind, bool link, int range);
  QFont GetFont(bool forSelection, QColor& colour, bool& link, int& kind) const;

  // Marks the program lays over the text (misspelt words), [start, end) in order: drawn
  // in red, no part of the document, its undo steps or its modified state. An edit drops
  // the marks it touches and moves those after it; a new text drops them all.
  void SetProgramMarks(std::vector<std::pair<int, int>> marks);
  const std::vector<std::pair<int, int>>& ProgramMarks() const { return programMarks_; }
  // Raised whenever a new text (or view) drops every mark at once.
  int MarksGeneration() const { return marksGeneration_; }

  // Live modifier state for SelBack and the mouse events; tests put their own in.
  void SetModifierSource(std::function<Qt::KeyboardModifiers()> source);
  // The search mirror, for checks that it follows the document.
  const TextMirror& Mirror() const { return *mirror_; }

 Q_SIGNALS:
  void SelectionChange(int start, int end, int selectionType);
  void LinkOver(int message, int start, int end);
  // The handler may change the code; a changed code drops the key.
  void KeyDown(int* keyCode, int* shift);
  void KeyPress(int* charCode);
  void KeyUp(int* keyCode, int* shift);
  void DblClick(int* x, int* y);
  void MouseDown(int* button, int* shift, int* x, int* y);
  void MouseMove(int button, int shift, int x, int y);
  void MouseUp(int button, int shift, int x, int y);
  void ModifyProtected(bool* allow, int start, int end);
  void VScroll();
  void HScroll();
  void Change();
  // Whether Undo or Redo can be done may have changed.
  void UndoStateChanged();
  void GotMyFocus();
  void LostMyFocus();
  void GotFormFocus();
  void LostFormFocus();
  void DropFile(const QStringList& paths);
  // Ctrl+I in a writable editor: the keyboard-layout inversion command.
  void InvertLayoutRequested();
  // SetSelection with -1: the window refreshes its caret-position display.
  void PositionDisplayRefresh();

 public:
  // ---- Printing (HSRichEditPrint.cpp). What is printed is the selection, or the whole
  // text when nothing is selected.
  enum class PrintResult { Printed, Cancelled, NoRoom, JobFailed, Stopped };
  // The print dialog on printer, then every page printed on it.
  PrintResult PrintDoc(const QString& title, platform::Dialogs& dialogs, QPrinter& printer);
  // Lays the text out on printer's pages and prints pages firstPage to lastPage (from 1;
  // out of range: the first or last page there is).
  PrintResult PrintDocDC(QPrinter& printer, const QString& title, int firstPage, int lastPage);
  // The printer-setup dialog; true when accepted.
  bool PrintSetup(platform::Dialogs& dialogs, QPrinter& printer);
  // Page margins in twips.
  void SetPageMargins(int left, int top, int right, int bottom);
  void GetPageMargins(int& left, int& top, int& right, int& bottom) const;
  int LeftMargin() const { return margins_.left; }
  int TopMargin() const { return margins_.top; }
  int RightMargin() const { return margins_.right; }
  int BottomMargin() const { return margins_.bottom; }
  void SetLeftMargin(int twips) { SetPageMargins(twips, margins_.top, margins_.right, margins_.bottom); }
  void SetTopMargin(int twips) { SetPageMargins(margins_.left, twips, margins_.right, margins_.bottom); }
  void SetRightMargin(int twips) { SetPageMargins(margins_.left, margins_.top, twips, margins_.bottom); }
  void SetBottomMargin(int twips) { SetPageMargins(margins_.left, margins_.top, margins_.right, twips); }
  // 3 from the start of a print until PrintDoc is done with it, else 0.
  int ProgressType() const { return progressType_; }
  // Called while a print runs (from ProgressStatus): no further page is printed.
  void StopPrinting() { stopPrinting_ = true; }
  // The pages the last print measured.
  const std::vector<PrintPage>& LastPrintPages() const { return lastPrintPages_; }

 Q_SIGNALS:
  // While printing: (-1, -1) before the first page, then the position each page reached
  // and the text's length, and (length, length) at the end. While Undo or Redo takes a
  // step of many changes: (-1, count) first, then the changes done so far.
  void ProgressStatus(int amount, int total);

 protected:
  bool event(QEvent* event) override;

 private:
  template <class>
  friend class EditView;
  class FormatScope;

  // Called by the view.
  bool viewShortcutOverride(QKeyEvent* event);
  void viewKeyPress(QKeyEvent* event);
  void viewKeyRelease(QKeyEvent* event);
  void viewMousePress(QMouseEvent* event);
  void viewMouseRelease(QMouseEvent* event);
  void viewMouseDoubleClick(QMouseEvent* event);
  void viewMouseMove(QMouseEvent* event);
  bool viewDrag(QDropEvent* event, bool drop);
  void viewInsert(const QMimeData* source);
  bool viewCanInsert(const QMimeData* source) const;
  QMimeData* viewMimeData() const;
  void viewUndo() { Undo(); }
  void viewRedo() { Redo(); }
  void viewGeometryChanged();
  void viewFocusIn() { Q_EMIT GotMyFocus(); }
  // A drop of text runs between these two.
  void viewTextDropBegins() { pendingKind_ = kUndoDragDrop; }
  void viewTextDropEnds() { pendingKind_ = kUndoUnknown; }

  void onContentsChange(int pos, int removed, int added);
  void onCursorMoved();
  void onUndoCommandAdded();
  void runUrlPass();
  void scheduleUrlPass();

  int textEnd() const;
  int positionAt(QPointF point, bool exact) const;
  int clampPos(int pos) const;
  int twips(qreal pixels) const;
  int liveShift() const;
  void passKeyToView(QKeyEvent* event);
  void insertPlain(const QString& text);
  void applyFormat(const QTextCharFormat& format, int range);
  static QFont WithoutShaping(QFont font);
  void applyDefaults(const QFont* font, const QColor* text);
  bool syncMirror(int pos, int removed, int added);
  void resyncMirror();
  QString documentRange(int pos, int length) const;
  void applyViewMode();
  int pageTextWidthPixels() const;
  void createView(bool rich);
  void dropView();
  void insertAtEnd(const QString& text);
  qsizetype appendStepLength(bool all) const;
  void replaySteps(int target, bool undo);
  // Characters that may still go in where replaced characters go out; -1 no limit.
  qsizetype roomFor(int replaced) const;
  class KindScope;

  EditViewApi* view_ = nullptr;
  QAbstractScrollArea* area_ = nullptr;  // the same view as a widget
  QTextDocument* doc_ = nullptr;
  std::unique_ptr<TextMirror> mirror_;
  std::unique_ptr<DisplayLines> lines_;
  UndoGroups groups_;
  std::function<Qt::KeyboardModifiers()> modifierSource_;
  std::function<QPrinter*()> printerSource_;
  QTimer* urlTimer_ = nullptr;

  bool border_ = true;
  bool locked_ = false;
  bool readOnly_ = false;
  bool textOnly_ = false;
  bool autoUrl_ = false;
  bool isLoadAllText_ = false;
  bool selBack_ = false;
  bool formToggle_ = false;
  bool replaying_ = false;
  bool breakTypingMerge_ = false;
  bool hasCharFormats_ = false;
  bool plainPaste_ = false;  // the paste under way takes the clipboard's text alone
  int settingText_ = 0;
  int formatting_ = 0;
  const QString* incomingText_ = nullptr;  // what ReplaceRange is putting in
  int viewMode_ = 0;
  int charFormatRange_ = 1;
  int maxLength_ = -1;
  int undoLimit_ = 100;
  int undoFloor_ = 0;             // undo items up to this count are out of reach
  std::vector<int> undoKinds_;    // the kind of each undo item, in the document's order
  int pendingKind_ = kUndoUnknown;  // the kind of the user's change under way
  int storedLength_ = 0;
  int useVersion_ = 1;
  int options_ = 0;
  int recordedLineCount_ = -1;
  int pageTextWidthTwips_ = 0;
  int prevStart_ = 0;
  int prevEnd_ = 0;
  int lastAnchor_ = -1;
  int lastCaret_ = -1;
  int lastBlockCount_ = 1;
  int lastFindMode_ = 0;
  QString lastFindText_;
  QFont font_;  // the control's stored font
  QColor foreColor_;
  QColor backColor_;
  bool urlMarks_ = false;
  bool appending_ = false;
  bool appendAfterCr_ = false;  // the last piece ended in CR: an LF opening the next is its pair
  QString appendHeld_;          // the unfinished last paragraph of what was appended
  std::vector<std::pair<int, int>> programMarks_;
  int marksGeneration_ = 0;
  void shiftProgramMarks(int pos, int removed, int added);

  // ---- Printing
  MarginsTwips margins_{1134, 850, 850, 850};
  int progressType_ = 0;
  bool stopPrinting_ = false;
  std::vector<PrintPage> lastPrintPages_;
};

}  // namespace tvx::document
