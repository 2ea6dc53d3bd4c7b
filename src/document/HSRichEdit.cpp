/*
 * Wraps a Qt text view, plain or rich, in a widget that reports positions, lines, selection, text,
 * undo state and formats through its own methods and signals. Every document change goes through
 * onContentsChange, which keeps a search mirror in step with the document, moves the program's
 * marks and schedules a link pass. The mirror holds one CR per paragraph end and leaves out the
 * document's closing mark. A few flags and counters tell the handlers what kind of change is under
 * way: settingText_, formatting_, incomingText_ and pendingKind_, the last two set by the scope
 * helpers. Loading a file runs BeginAppend, then Append and AppendStep as often as needed, then
 * EndAppend; key, mouse and drag events of the view pass through the view* methods before the view
 * sees them.
 */
#include "document/HSRichEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "document/DisplayLines.h"
#include "document/EditView.h"
#include "document/EditorKeys.h"
#include "document/RichClipboard.h"
#include "document/TextMirror.h"
#include "document/UrlDetector.h"
#include "platform/LocaleInfo.h"

namespace tvx::document {

namespace {

// Creation styles of the engine, as its options report them.
constexpr int kDefaultOptions = 0x40 | 0x80 | 0x100 | 0x1000 | 0x8000 | 0x01000000;

// The set-cursor message that link hover is reported with.
constexpr int kLinkHoverMessage = 32;

// One button as a bit: left 1, right 2, middle 4. Any other button gives 0, which the mouse
// handlers take as a reason to drop the event.
int buttonBit(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

// The held buttons as an OR of the same bits, so left and middle held together give 5.
int buttonBits(Qt::MouseButtons buttons) {
  return ((buttons & Qt::LeftButton) ? 1 : 0) | ((buttons & Qt::RightButton) ? 2 : 0) |
         ((buttons & Qt::MiddleButton) ? 4 : 0);
}

}  // namespace

// Program formatting (colours, marks, fonts) must not mark the document modified, and its
// contents-change notice is not a change of the text.
class HSRichEdit::FormatScope {
 public:
  // The count of open scopes, not a flag, is what onContentsChange checks, so scopes may nest. The
  // modified flag is read before any formatting happens.
  explicit FormatScope(HSRichEdit* edit) : edit_(edit), wasModified_(edit->doc_->isModified()) {
    ++edit_->formatting_;
  }
  // The flag is cleared only when it was clear at the start, so a document the user had already
  // changed stays modified.
  ~FormatScope() {
    --edit_->formatting_;
    if (!wasModified_ && edit_->doc_->isModified()) edit_->doc_->setModified(false);
  }
  FormatScope(const FormatScope&) = delete;
  FormatScope& operator=(const FormatScope&) = delete;

 private:
  HSRichEdit* edit_;
  bool wasModified_;
};

// The kind of change the user is making, for the undo item it adds.
class HSRichEdit::KindScope {
 public:
  // The kind stays in force for every undo item that onUndoCommandAdded records while the scope
  // lives. The destructor puts back the earlier kind, so a scope opened inside another one unwinds
  // to the outer kind.
  KindScope(HSRichEdit* edit, int kind) : edit_(edit), before_(edit->pendingKind_) { edit_->pendingKind_ = kind; }
  ~KindScope() { edit_->pendingKind_ = before_; }
  KindScope(const KindScope&) = delete;
  KindScope& operator=(const KindScope&) = delete;

 private:
  HSRichEdit* edit_;
  int before_;
};

// The control starts with a plain view; SetRichView replaces it later, carrying the settings made
// here over to the new view.
HSRichEdit::HSRichEdit(QWidget* parent) : QWidget(parent), mirror_(std::make_unique<TextMirror>()) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  createView(false);

  area_->setFont(WithoutShaping(area_->font()));
  // The selection stays visible while the focus is elsewhere.
  QPalette palette = area_->palette();
  for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  area_->setPalette(palette);
  // These copies keep the view's starting colours and font for the colour and font getters that
  // read the stored values.
  foreColor_ = palette.color(QPalette::Text);
  backColor_ = palette.color(QPalette::Base);
  font_ = area_->font();

  // A4 is 210 mm wide, which gives 210 × 1440 / 25.4 = 11905.5, rounded to 11906 twips; the page
  // text width is that figure minus the left and right margins.
  const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
  pageTextWidthTwips_ = qRound(a4.width() * 1440.0 / 25.4) - margins_.left - margins_.right;
  options_ = kDefaultOptions;
  // By default the live keyboard state is read. SetModifierSource can replace the reader, and
  // liveShift and the selection direction test depend on whatever it returns.
  modifierSource_ = [] { return QGuiApplication::queryKeyboardModifiers(); };

  // A single-shot timer with a zero interval fires once the event loop is free again, so many
  // scheduleUrlPass calls made during one burst of edits lead to a single runUrlPass.
  urlTimer_ = new QTimer(this);
  urlTimer_->setSingleShot(true);
  urlTimer_->setInterval(0);
  connect(urlTimer_, &QTimer::timeout, this, &HSRichEdit::runUrlPass);
  SetBorder(true);
}

// The view goes before any member it reports to is destroyed.
HSRichEdit::~HSRichEdit() { dropView(); }

// The view and its document go first, while everything they report to still stands;
// their last notices are not answered.
void HSRichEdit::dropView() {
  // The early return makes a second call harmless, because the first call leaves view_ null.
  if (!view_) return;
  disconnect(doc_, nullptr, this, nullptr);
  disconnect(area_, nullptr, this, nullptr);
  disconnect(area_->verticalScrollBar(), nullptr, this, nullptr);
  disconnect(area_->horizontalScrollBar(), nullptr, this, nullptr);
  // Once this returns, area_, view_ and doc_ are null, and createView must run before anything
  // else uses them.
  delete area_;
  view_ = nullptr;
  area_ = nullptr;
  doc_ = nullptr;
}

// Builds a view and resets the state tied to the old document. lastAnchor_ and lastCaret_ are set
// to -1, so the first onCursorMoved always reports a selection. The marks generation counter moves
// on, and the undo kinds and floor start again from an empty stack.
void HSRichEdit::createView(bool rich) {
  view_ = MakeEditView(rich, this, this);
  area_ = view_->area();
  layout()->addWidget(area_);
  setFocusProxy(area_);
  doc_ = view_->document();
  lines_ = std::make_unique<DisplayLines>(doc_);
  lastBlockCount_ = doc_->blockCount();
  lastAnchor_ = lastCaret_ = -1;
  prevStart_ = prevEnd_ = 0;
  hasCharFormats_ = false;
  urlMarks_ = false;
  programMarks_.clear();
  ++marksGeneration_;
  groups_.reset();
  undoKinds_.clear();
  undoFloor_ = 0;

  // The mirror, line index and marks are kept in step through contentsChange; undoCommandAdded
  // feeds the kind list that UndoType and RedoType read.
  connect(doc_, &QTextDocument::contentsChange, this, &HSRichEdit::onContentsChange);
  connect(doc_, &QTextDocument::undoCommandAdded, this, &HSRichEdit::onUndoCommandAdded);
  // Both views have these signals, but not in a common base class.
  if (rich) {
    auto* view = static_cast<QTextEdit*>(area_);
    connect(view, &QTextEdit::cursorPositionChanged, this, &HSRichEdit::onCursorMoved);
    connect(view, &QTextEdit::selectionChanged, this, &HSRichEdit::onCursorMoved);
  } else {
    auto* view = static_cast<QPlainTextEdit*>(area_);
    connect(view, &QPlainTextEdit::cursorPositionChanged, this, &HSRichEdit::onCursorMoved);
    connect(view, &QPlainTextEdit::selectionChanged, this, &HSRichEdit::onCursorMoved);
  }
  // Scrolling changes which paragraphs are visible, and the link pass draws only those, so it has
  // to run again.
  connect(area_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    Q_EMIT VScroll();
    scheduleUrlPass();
  });
  connect(area_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    Q_EMIT HScroll();
    scheduleUrlPass();
  });
}

void HSRichEdit::SetRichView(bool rich) {
  if (!view_ || view_->isRich() == rich) return;
  // Everything the control set on the view goes over to the new one; the text goes over
  // as plain text, which is all the plain view shows.
  const QString text = doc_->isEmpty() ? QString() : mirror_->toString();
  // This state has to be read now, because dropView deletes the area it comes from.
  const bool modified = doc_->isModified();
  const bool hadFocus = area_->hasFocus();
  const QPalette palette = area_->palette();
  const QFont font = area_->font();
  const bool overwrite = view_->overwriteMode();
  const bool enabled = area_->isEnabled();
  dropView();
  createView(rich);
  area_->setPalette(palette);
  area_->setFont(font);
  area_->setEnabled(enabled);
  view_->setOverwriteMode(overwrite);
  // These setters run again on the new view because the flags they keep (border_, readOnly_,
  // textOnly_, viewMode_, locked_) are only members of this class until a view gets them.
  SetBorder(border_);
  SetReadOnly(readOnly_);
  SetTextOnly(textOnly_);
  view_->setWrap(viewMode_, pageTextWidthPixels());
  area_->setUpdatesEnabled(!locked_);
  if (area_->isVisible() || isVisible()) area_->show();
  if (!text.isEmpty()) SetText(text);
  else mirror_->clear();
  // The flag is restored after the text is loaded, so the swap leaves Modified as it was before.
  doc_->setModified(modified);
  if (hadFocus) area_->setFocus(Qt::OtherFocusReason);
}

bool HSRichEdit::RichView() const { return view_->isRich(); }

QTextDocument* HSRichEdit::Document() const { return doc_; }

bool HSRichEdit::OverwriteMode() const { return view_->overwriteMode(); }

void HSRichEdit::SetOverwriteMode(bool on) { view_->setOverwriteMode(on); }

// ---------------------------------------------------------------- window

QWidget* HSRichEdit::RichEdithWnd() const { return area_; }

void HSRichEdit::SetFocus() { area_->setFocus(Qt::OtherFocusReason); }

bool HSRichEdit::Enabled() const { return area_->isEnabled(); }

void HSRichEdit::SetEnabled(bool enabled) { area_->setEnabled(enabled); }

// The frame shadow is always Sunken; only the shape changes with the border flag.
void HSRichEdit::SetBorder(bool border) {
  border_ = border;
  area_->setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
  area_->setFrameShadow(QFrame::Sunken);
}

// Updates stay off while the control is locked; replaySteps uses this to keep many undo steps from
// each being painted.
void HSRichEdit::SetLocked(bool locked) {
  locked_ = locked;
  area_->setUpdatesEnabled(!locked);
}

int HSRichEdit::positionAt(QPointF point, bool exact) const { return view_->positionAt(point, exact); }

// A y of 0.5 falls in the first pixel row of the viewport, so the position found lies on the
// topmost visible line.
int HSRichEdit::FirstVisibleLine() const { return LineIndex(positionAt(QPointF(0, 0.5), false)); }

void HSRichEdit::SetLinesScroll(int lines) {
  const int target = std::max(0, FirstVisibleLine() + lines);
  if (target == 0) {
    area_->verticalScrollBar()->setValue(0);
    return;
  }
  int pos = LineStart(target);
  if (pos < 0) pos = LineStart(LineCount() - 1);
  view_->scrollToLineOf(pos);
}

// The repaint alone would not redraw links, because they are extra selections built by the link
// pass.
void HSRichEdit::RefreshMe() {
  area_->viewport()->update();
  scheduleUrlPass();
}

// Activation and deactivation of the window alike: the form focus events alternate without
// looking at which of the two it was.
bool HSRichEdit::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
    if (!formToggle_) Q_EMIT GotFormFocus();
    else Q_EMIT LostFormFocus();
    formToggle_ = !formToggle_;
  }
  return QWidget::event(event);
}

// ---------------------------------------------------------------- positions

int HSRichEdit::textEnd() const { return doc_->characterCount() - 1; }

// -1 and anything past the end give the text end; other negative values give 0. For example, on
// "abc" a pos of -1 gives 3 and a pos of -5 gives 0.
int HSRichEdit::clampPos(int pos) const {
  const int end = textEnd();
  if (pos == -1 || pos > end) return end;
  return std::max(pos, 0);
}

// start never exceeds end, whichever way the selection was made.
void HSRichEdit::GetSelection(int& start, int& end) const {
  const QTextCursor cursor = view_->textCursor();
  start = cursor.selectionStart();
  end = cursor.selectionEnd();
}

// Either end given as -1 means the text end. That case also marks the whole text as loaded and
// asks the program to refresh its position display.
void HSRichEdit::SetSelection(int start, int end) {
  const bool wholeText = start == -1 || end == -1;
  QTextCursor cursor(doc_);
  cursor.setPosition(clampPos(start));
  cursor.setPosition(clampPos(end), QTextCursor::KeepAnchor);
  view_->setTextCursor(cursor);
  if (wholeText) {
    isLoadAllText_ = true;
    Q_EMIT PositionDisplayRefresh();
  }
}

// The line index is added to the position, so in unwrapped mode each paragraph end before the
// caret counts as two characters. For example, position 10 at the start of the third paragraph is
// reported as 12.
int HSRichEdit::SelStart() const {
  int start = 0, end = 0;
  GetSelection(start, end);
  return start + LineIndex(start);
}

// Unlike SelStart, this is a plain document distance, in which each paragraph end counts once.
int HSRichEdit::SelLength() const {
  int start = 0, end = 0;
  GetSelection(start, end);
  return end - start;
}

// The selection start stays as the anchor. The new end is clamped to the text, so a negative
// length can select backwards down to 0 at most.
void HSRichEdit::SetSelLength(int length) {
  int start = 0, end = 0;
  GetSelection(start, end);
  QTextCursor cursor(doc_);
  cursor.setPosition(start);
  cursor.setPosition(std::clamp(start + length, 0, textEnd()), QTextCursor::KeepAnchor);
  view_->setTextCursor(cursor);
}

int HSRichEdit::CurrentLine() const {
  int start = 0, end = 0;
  GetSelection(start, end);
  return LineIndex(start);
}

int HSRichEdit::CurrentLines() const {
  int start = 0, end = 0;
  GetSelection(start, end);
  if (start == end) return 0;
  const int first = LineIndex(start);
  int last = LineIndex(end);
  if (recordedLineCount_ >= 0 && last + 1 == recordedLineCount_) {
    const int lineStart = LineStart(last);
    const int length = LineLength(lineStart);
    if ((length > 0 && end >= lineStart + length) || (length == 0 && lineStart < end)) ++last;
  }
  return last - first;
}

// Mode 0 counts paragraphs; the other modes count the wrapped display lines kept by DisplayLines.
int HSRichEdit::LineCount() const {
  if (viewMode_ == 0) return doc_->blockCount();
  return lines_->lineCount();
}

int HSRichEdit::LineIndex(int pos) const {
  const int p = clampPos(pos);
  if (viewMode_ == 0) return doc_->findBlock(p).blockNumber();
  return lines_->lineOfPosition(p);
}

// -1 stands for the caret's line. A line outside the text gives -1.
int HSRichEdit::LineStart(int line) const {
  if (line == -1) line = LineIndex(view_->textCursor().position());
  if (line < 0) return -1;
  if (viewMode_ == 0) {
    const QTextBlock block = doc_->findBlockByNumber(line);
    return block.isValid() ? block.position() : -1;
  }
  return lines_->lineStart(line);
}

// With pos = -1 the result is the number of characters on the touched lines that lie outside the
// selection. For example, on "hello world" with 3..8 selected, this is 3 before the selection plus
// 11 - 8 after it, so 6.
int HSRichEdit::LineLength(int pos) const {
  if (pos == -1) {
    // Characters of the touched lines that lie outside the selection.
    int start = 0, end = 0;
    GetSelection(start, end);
    const int firstStart = LineStart(LineIndex(start));
    const int lastStart = LineStart(LineIndex(end));
    const int lastEnd = lastStart + LineLength(lastStart);
    return std::max(0, (start - firstStart) + (lastEnd - end));
  }
  const int p = clampPos(pos);
  const QTextBlock block = doc_->findBlock(p);
  // In mode 0 the length of a whole paragraph is returned, without its paragraph mark.
  if (viewMode_ == 0) return block.length() - 1;
  lines_->lineOfPosition(p);  // the block is laid out from here on
  const QTextLine line = block.layout()->lineForTextPosition(p - block.position());
  // A position with no laid-out line falls back to the length of the whole paragraph.
  return line.isValid() ? line.textLength() : block.length() - 1;
}

// Takes the text from the mirror, so a line outside the text gives an empty string.
QString HSRichEdit::Get_Line(int line) const {
  const int start = LineStart(line);
  if (start < 0) return {};
  return TextInRange(start, start + LineLength(start));
}

// The end of the caret's line with the line index added, counted the same way as SelStart. In mode
// 0, next - 1 is the position of the paragraph mark that ends the line.
int HSRichEdit::Get_EndLine() const {
  const int line = CurrentLine();
  const int next = LineStart(line + 1);
  // The last line ends at the end of the text.
  const int end = next >= 0 ? next - 1 : textEnd();
  return end + line;
}

// Always uses paragraphs, whatever the view mode.
int HSRichEdit::tGet_BeginStr(int pos) const { return doc_->findBlock(clampPos(pos)).position(); }

// Returns the start of the next paragraph, which lies just past this paragraph's end. For the last
// paragraph the given position comes back unchanged.
int HSRichEdit::tGet_EndStr(int pos) const {
  const int p = clampPos(pos);
  const QTextBlock block = doc_->findBlock(p);
  if (!block.next().isValid()) return p;  // the last paragraph has no CR
  return block.position() + block.length();
}

int HSRichEdit::Get_BeginStr() const {
  int start = 0, end = 0;
  GetSelection(start, end);
  return tGet_BeginStr(start);
}

int HSRichEdit::Get_EndStr() const {
  int start = 0, end = 0;
  GetSelection(start, end);
  return tGet_EndStr(end);
}

// Widens start and end in place to the paragraph bounds, working on the values the caller passed
// in.
void HSRichEdit::Get_MinMaxStr(int& start, int& end) const {
  start = tGet_BeginStr(start);
  end = tGet_EndStr(end);
}

// Both bounds are taken from the selection start. For any paragraph but the last, the result is
// that whole paragraph, ending with its CR.
QString HSRichEdit::Get_Str() const {
  int start = 0, end = 0;
  GetSelection(start, end);
  int from = start, to = start;
  Get_MinMaxStr(from, to);
  return TextInRange(from, to);
}

// Read from the mirror, so paragraph ends come out as a single CR. A reversed or empty range gives
// an empty string.
QString HSRichEdit::TextInRange(int start, int end) const {
  const int from = clampPos(start);
  const int to = clampPos(end);
  if (to <= from) return {};
  return mirror_->mid(from, to - from);
}

// Gives the cached length unless asked to recount. For example, the paragraphs "ab" and "cd" give
// textEnd 5 plus 1 extra for the paragraph end, so 6, the length of "ab\r\ncd".
int HSRichEdit::TextLength(bool refresh) {
  if (refresh) {
    // Each paragraph end counts as the two characters it is written with.
    storedLength_ = textEnd() + (doc_->blockCount() - 1);
    isLoadAllText_ = true;
  }
  return storedLength_;
}

int HSRichEdit::CharFromPos(int x, int y) const { return positionAt(QPointF(x, y), false); }

// The top-left corner of the caret rectangle at that position, in viewport pixels.
void HSRichEdit::GetPosFromChar(int pos, int& x, int& y) const {
  QTextCursor cursor(doc_);
  cursor.setPosition(clampPos(pos));
  const QRect rect = view_->cursorRect(cursor);
  x = rect.left();
  y = rect.top();
}

// The caret rectangle moved into global screen coordinates, at the same size.
QRect HSRichEdit::CaretScreenRect() const {
  const QRect rect = view_->cursorRect(view_->textCursor());
  return QRect(area_->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

// Flag bits: 1 searches forward, 2 matches whole words only, 4 matches case. Without bit 1 the
// search runs backwards from min. The pattern and mode are kept even when the search returns -1.
int HSRichEdit::FindText(const QString& text, int flags, int min, int max) {
  lastFindText_ = text;
  lastFindMode_ = flags;
  // The mirror ends paragraphs with one CR, whichever line end the pattern was given with.
  QString needle = text;
  needle.replace(QLatin1String("\r\n"), QLatin1String("\r"));
  needle.replace(u'\n', u'\r');
  needle.replace(QChar::ParagraphSeparator, u'\r');
  // A pattern that is empty after conversion finds nothing.
  if (needle.isEmpty()) return -1;
  const Qt::CaseSensitivity cs = (flags & 4) ? Qt::CaseSensitive : Qt::CaseInsensitive;
  const bool wholeWord = flags & 2;
  if (flags & 1) {
    // A max of -1 means the text end.
    const int to = (max == -1) ? textEnd() : std::clamp(max, 0, textEnd());
    return int(mirror_->indexOf(needle, clampPos(min), to, cs, wholeWord));
  }
  return int(mirror_->lastIndexOf(needle, clampPos(min), cs, wholeWord));
}

// ---------------------------------------------------------------- text in and out

QString HSRichEdit::Text() const {
  QString out;
  out.reserve(textEnd() + doc_->blockCount());
  for (QTextBlock block = doc_->begin(); block.isValid(); block = block.next()) {
    if (block != doc_->begin()) out += QLatin1String("\r\n");
    out += block.text();
  }
  return out;
}

void HSRichEdit::SetText(const QString& text) {
  // The mirror is filled from the text itself: reading a big document back would cost as
  // much again.
  QString cleaned;
  const QString* source = &text;
  // When the mirror refuses the text, the kept-out characters are removed first, and both the
  // mirror and the view get the cleaned copy, so they hold the same string.
  if (!mirror_->assignText(text)) {
    cleaned = WithoutKeptOutChars(text);
    mirror_->assignText(cleaned);
    source = &cleaned;
  }
  if (hasCharFormats_) {
    // The new text takes the control's defaults, not the format at the old caret.
    view_->setTextCursor(QTextCursor(doc_));
    view_->setCurrentCharFormat(QTextCharFormat());
    hasCharFormats_ = false;
  }
  // While settingText_ is raised, onContentsChange leaves the mirror alone, because it was filled
  // above.
  ++settingText_;
  view_->setPlainText(*source);
  --settingText_;
  lastBlockCount_ = doc_->blockCount();
  // Any difference in length between mirror and document means the view changed the text while
  // loading it, so the mirror is rebuilt from the document.
  if (mirror_->size() != textEnd()) resyncMirror();
  // Marks and undo bookkeeping refer to the old text, so they are dropped.
  programMarks_.clear();
  ++marksGeneration_;
  groups_.reset();
  undoKinds_.clear();
  undoFloor_ = 0;
  breakTypingMerge_ = false;
  scheduleUrlPass();
  Q_EMIT Change();
}

// Starts a load: empties the control, reserves mirror space and turns undo off. Append then queues
// text, AppendStep moves pieces of it into the document, and EndAppend flushes the rest and turns
// undo on again.
void HSRichEdit::BeginAppend(qsizetype expectedLength) {
  SetText(QString());
  mirror_->reserve(expectedLength);
  // A file being read is not an edit to take back.
  doc_->setUndoRedoEnabled(false);
  appending_ = true;
  appendAfterCr_ = false;
}

// Nothing reaches the document here; the converted piece waits in appendHeld_ for AppendStep or
// EndAppend.
void HSRichEdit::Append(QStringView piece) {
  if (!appending_ || piece.isEmpty()) return;
  // The piece in mirror form: one CR per paragraph end, nothing the editor keeps out.
  QString text(piece.size(), Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(text.data());
  const char16_t* in = reinterpret_cast<const char16_t*>(piece.data());
  const qsizetype n = piece.size();
  qsizetype w = 0;
  // A CR that ended the previous piece and an LF that starts this one are one CR LF split across
  // the pieces, so the LF is dropped.
  qsizetype i = (appendAfterCr_ && in[0] == u'\n') ? 1 : 0;
  for (; i < n; ++i) {
    const char16_t u = in[i];
    // Characters between CR and U+2028 need no change. Line and paragraph separators become CR,
    // and of the rest only the three code points listed below are dropped.
    if (u > u'\r' && u < 0x2028) {
      out[w++] = u;
    } else if (u == u'\r') {
      out[w++] = u'\r';
      // A CR LF inside the piece becomes a single CR.
      if (i + 1 < n && in[i + 1] == u'\n') ++i;
    } else if (u == u'\n' || u == 0x2029 || u == 0x2028) {
      out[w++] = u'\r';
    } else if (u != 0xFDD0 && u != 0xFDD1 && u != 0xFFFC) {
      out[w++] = u;
    }
  }
  text.truncate(w);
  // Reading back() is fine here because empty pieces returned early.
  appendAfterCr_ = piece.back() == u'\r';
  appendHeld_ += text;
}

// Returns how many held characters the next step inserts, or 0 when nothing is ready. For example,
// with "ab\rcd\ref" held and lines shorter than kLongLineStep, the result is 6: the two whole
// paragraphs "ab\rcd\r" go in and "ef" waits. With all set, the result is 8.
qsizetype HSRichEdit::appendStepLength(bool all) const {
  if (!appending_ || appendHeld_.isEmpty()) return 0;
  // The paragraph being continued doubles at most; piece by piece a long one would cost
  // the square of its length, all at once it would leave no moment to stop.
  const qsizetype tail = doc_->lastBlock().length() - 1;
  // The last paragraph of the document may be continued by the held text. The step grows with that
  // paragraph's length.
  const qsizetype step = std::max(kLongLineStep, tail);
  const qsizetype firstEnd = appendHeld_.indexOf(u'\r');
  qsizetype n = 0;
  // The first paragraph end lies a step or more away, so only one step of that long paragraph goes
  // in.
  if (firstEnd >= step) {
    n = step;
  } else if (firstEnd >= 0) {
    // Whole paragraphs, up to a long one, which goes in by steps of its own; the
    // unfinished one at the end waits for the rest of it.
    qsizetype end = firstEnd;
    for (;;) {
      const qsizetype next = appendHeld_.indexOf(u'\r', end + 1);
      if ((next < 0 ? appendHeld_.size() : next) - end - 1 >= kLongLineStep) break;
      if (next < 0) {
        if (all) end = appendHeld_.size() - 1;
        break;
      }
      end = next;
    }
    n = end + 1;
  } else if (all || appendHeld_.size() >= step) {
    n = std::min(appendHeld_.size(), step);
  }
  // A surrogate pair is not split between two steps.
  if (n > 0 && n < appendHeld_.size() && appendHeld_[n - 1].isHighSurrogate()) ++n;
  return n;
}

// Returns false when nothing was ready, so a caller can loop until then.
bool HSRichEdit::AppendStep(bool all) {
  const qsizetype n = appendStepLength(all);
  if (n == 0) return false;
  insertAtEnd(appendHeld_.left(n));
  appendHeld_.remove(0, n);
  return true;
}

// Puts text at the document end without a change notice and appends the same text to the mirror
// directly.
void HSRichEdit::insertAtEnd(const QString& text) {
  if (text.isEmpty()) return;
  // The caret and the selection stay where they are (the first piece, put in where the
  // caret stands, would carry them to its end).
  const QTextCursor before = view_->textCursor();
  const int anchor = before.anchor();
  const int caret = before.position();
  ++settingText_;  // no change notice for a text being read
  QTextCursor cursor(doc_);
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text);
  --settingText_;
  QTextCursor after = view_->textCursor();
  if (after.anchor() != anchor || after.position() != caret) {
    after.setPosition(anchor);
    after.setPosition(caret, QTextCursor::KeepAnchor);
    view_->setTextCursor(after);
  }
  // settingText_ kept onContentsChange from syncing, so the mirror is extended here.
  mirror_->replace(mirror_->size(), 0, text);
}

// With dropPending set, the queued text is thrown away instead of inserted.
void HSRichEdit::EndAppend(bool dropPending) {
  if (!appending_) return;
  if (!dropPending) insertAtEnd(appendHeld_);
  appendHeld_.clear();
  appending_ = false;
  // Undo comes back on only now, so nothing from the load becomes an undo step.
  doc_->setUndoRedoEnabled(true);
  lastBlockCount_ = doc_->blockCount();
  if (mirror_->size() != textEnd()) resyncMirror();
  // Wrapped line counts are rebuilt once here, after the last piece is in.
  if (viewMode_ != 0) lines_->reset();
  groups_.reset();
  undoKinds_.clear();
  undoFloor_ = 0;
  breakTypingMerge_ = false;
  scheduleUrlPass();
  Q_EMIT Change();
}

// The cursor reports paragraph breaks as U+2029; the caller gets CR LF instead.
QString HSRichEdit::SelText() const {
  QString text = view_->textCursor().selectedText();
  text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
  return text;
}

void HSRichEdit::SetSelText(const QString& text) { insertPlain(text); }

// Replaces the selection with text converted to the mirror form and cut to fit the length limit.
void HSRichEdit::insertPlain(const QString& text) {
  QString cleaned = HasKeptOutChars(text) ? WithoutKeptOutChars(text) : text;
  // Paragraph ends as one CR, the form the search mirror keeps: it then takes the text as
  // it is instead of reading a big insertion back out of the document.
  if (cleaned.contains(u'\n') || cleaned.contains(QChar::ParagraphSeparator)) {
    cleaned.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    cleaned.replace(u'\n', u'\r');
    cleaned.replace(QChar::ParagraphSeparator, u'\r');
  }
  QTextCursor cursor = view_->textCursor();
  // The selected text gets replaced, so its length counts as free room. For example, with a limit
  // of 10, a text of 8 and 2 selected, 10 - 6 = 4 characters fit.
  const qsizetype room = roomFor(cursor.selectionEnd() - cursor.selectionStart());
  if (room >= 0 && cleaned.size() > room) {
    cleaned.truncate(room);
    // A CR LF pair is one paragraph end here already; a surrogate pair stays whole.
    if (!cleaned.isEmpty() && cleaned.back().isHighSurrogate()) cleaned.chop(1);
  }
  // With nothing to insert and nothing selected, no edit is made and no undo step is added.
  if (cleaned.isEmpty() && !cursor.hasSelection()) return;
  // One edit block: the replacement is one undo step, never merged with typing before it.
  cursor.beginEditBlock();
  // incomingText_ lets syncMirror copy this string instead of reading the insertion back out of
  // the document.
  incomingText_ = &cleaned;
  if (cleaned.isEmpty()) cursor.removeSelectedText();
  else cursor.insertText(cleaned);
  cursor.endEditBlock();
  incomingText_ = nullptr;
  view_->setTextCursor(cursor);
  // Typing after a program insertion starts a step of its own.
  breakTypingMerge_ = true;
}

// A document range in mirror form: the block texts, with a CR for each block end reached inside
// the range. For example, with the paragraphs "ab" and "cd", pos 1 and length 3 give "b\rc".
QString HSRichEdit::documentRange(int pos, int length) const {
  QString out;
  out.reserve(length);
  const int end = pos + length;
  int p = pos;
  for (QTextBlock block = doc_->findBlock(pos); block.isValid() && p < end; block = block.next()) {
    const int blockPos = block.position();
    const QString text = block.text();
    const int offset = p - blockPos;
    const int take = std::min<int>(int(text.size()) - offset, end - p);
    if (take > 0) {
      out += QStringView(text).mid(offset, take);
      p += take;
    }
    if (p < end && p == blockPos + text.size()) {
      out += u'\r';
      ++p;
    }
  }
  return out;
}

// Brings the mirror up to date after a change and returns whether the text changed. Only a change
// that touched formats alone returns false.
bool HSRichEdit::syncMirror(int pos, int removed, int added) {
  const qsizetype oldLength = mirror_->size();
  const qsizetype newLength = textEnd();
  // A position outside either text cannot be patched, so the whole mirror is rebuilt.
  if (pos < 0 || pos > oldLength || pos > newLength) {
    resyncMirror();
    return true;
  }
  // The document's closing paragraph mark is not in the mirror; a change that reaches it
  // counts it on both sides.
  const qsizetype r = std::clamp<qsizetype>(removed, 0, oldLength - pos);
  const qsizetype a = std::clamp<qsizetype>(added, 0, newLength - pos);
  // The lengths must agree: for example, a mirror of 5 with 1 removed and 3 added must give 7, the
  // new textEnd. If they do not, the mirror is rebuilt.
  if (oldLength - r + a != newLength) {
    resyncMirror();
    return true;
  }
  if (incomingText_ && incomingText_->size() == a) {
    mirror_->replace(pos, r, *incomingText_);
    return true;
  }
  const QString text = documentRange(pos, int(a));
  if (r == a && mirror_->matchesAt(pos, text)) return false;  // formats only
  mirror_->replace(pos, r, text);
  return true;
}

// The replacement is one undo step. The mirror takes the string directly only when its length
// matches what the document reports as added.
void HSRichEdit::ReplaceRange(int start, int end, const QString& text) {
  QTextCursor cursor(doc_);
  cursor.beginEditBlock();
  cursor.setPosition(clampPos(start));
  cursor.setPosition(clampPos(end), QTextCursor::KeepAnchor);
  incomingText_ = &text;
  cursor.insertText(text);
  cursor.endEditBlock();
  incomingText_ = nullptr;
}

// Rebuilding costs time in proportion to the whole text, so it is used only where patching cannot
// work.
void HSRichEdit::resyncMirror() {
  const QString text = documentRange(0, textEnd());
  mirror_->clear();
  mirror_->replace(0, 0, text);
}

// The block count from before the change goes to DisplayLines along with the change.
void HSRichEdit::onContentsChange(int pos, int removed, int added) {
  const int oldBlocks = lastBlockCount_;
  lastBlockCount_ = doc_->blockCount();
  if (settingText_) {
    // SetText has filled the mirror already; the line index starts again before anyone
    // can ask it about the new text.
    if (viewMode_ != 0) lines_->reset();
    return;
  }
  if (viewMode_ != 0) lines_->contentsChanged(pos, added, oldBlocks);
  // While program formatting is in progress, the mirror and marks are left alone and no Change is
  // emitted.
  const bool textChanged = formatting_ ? false : syncMirror(pos, removed, added);
  if (textChanged) shiftProgramMarks(pos, removed, added);
  scheduleUrlPass();
  if (textChanged) Q_EMIT Change();
}

// Both cursorPositionChanged and selectionChanged are connected, so one move can arrive twice. The
// anchor and caret check lets only the first one through.
void HSRichEdit::onCursorMoved() {
  const QTextCursor cursor = view_->textCursor();
  const int anchor = cursor.anchor();
  const int caret = cursor.position();
  if (anchor == lastAnchor_ && caret == lastCaret_) return;
  lastAnchor_ = anchor;
  lastCaret_ = caret;
  const int start = std::min(anchor, caret);
  const int end = std::max(anchor, caret);
  // Whether the caret stands at the start: judged from how the range moved while Shift
  // alone is held.
  const bool shiftOnly = liveShift() == kShiftBit;
  // The caret counts as standing at the start when, with Shift alone held, the start moved left
  // while the end stayed, or a collapsed caret moved left. For example, going from 5..8 to 4..8
  // sets it; a later move with the end unchanged keeps it.
  selBack_ = shiftOnly && ((end == prevEnd_ && (start < prevStart_ || selBack_)) ||
                           (start == end && start < prevStart_));
  prevStart_ = start;
  prevEnd_ = end;
  // The type is 0 for an empty selection, 1 for one character and 5 (1|4) for more.
  const int type = start == end ? 0 : (end - start > 1 ? 1 | 4 : 1);
  Q_EMIT SelectionChange(start, end, type);
}

// ---------------------------------------------------------------- clipboard and undo

void HSRichEdit::Cut() {
  const KindScope kind(this, kUndoCut);
  view_->cut();
}

void HSRichEdit::Copy() { view_->copy(); }

void HSRichEdit::Paste() {
  if (!readOnly_) view_->paste();
}

// Format 1 forces a plain-text paste. viewInsert reads the flag during the paste, and the flag is
// cleared right after.
void HSRichEdit::PasteSpecial(int format) {
  plainPaste_ = format == 1;
  Paste();
  plainPaste_ = false;
}

bool HSRichEdit::CanPaste() const { return !readOnly_ && view_->canPaste(); }

// Steps at or below undoFloor_ are past the undo limit, so they do not count as available.
bool HSRichEdit::CanUndo() const { return doc_->isUndoAvailable() && doc_->availableUndoSteps() > undoFloor_; }

bool HSRichEdit::CanRedo() const { return doc_->isRedoAvailable(); }

bool HSRichEdit::CanCopy() const { return view_->textCursor().hasSelection(); }

// Rich data is accepted only by a rich view that is not limited to text.
bool HSRichEdit::viewCanInsert(const QMimeData* source) const {
  if (source->hasText() && !source->text().isEmpty()) return true;
  return view_->isRich() && !textOnly_ && HasRichText(source);
}

// A rich offer is made only from a rich view that allows rich text. The thread locale's code page
// goes with the clipboard offer.
QMimeData* HSRichEdit::viewMimeData() const {
  return MakeClipboardOffer(view_->textCursor(), view_->isRich() && !textOnly_,
                            platform::DetectThreadLocale().ansiCodePage);
}

void HSRichEdit::viewInsert(const QMimeData* source) {
  if (readOnly_) return;
  // A drop has said so; anything else that brings data in is a paste.
  const KindScope kind(this, pendingKind_ == kUndoDragDrop ? kUndoDragDrop : kUndoPaste);
  // Rich insertion is tried first; when it fails, the plain text of the data is used.
  if (view_->isRich() && !textOnly_ && !plainPaste_) {
    QTextCursor cursor = view_->textCursor();
    if (InsertRichText(source, cursor, platform::DetectThreadLocale().ansiCodePage)) {
      view_->setTextCursor(cursor);
      breakTypingMerge_ = true;
      view_->ensureCursorVisible();
      return;
    }
  }
  if (!source->hasText()) return;
  insertPlain(source->text());
  view_->ensureCursorVisible();
}

// Undoes or redoes one step at a time until the available count reaches target, with painting off
// and progress reported. For example, going from 12 to 8 reports a total of 4 and then 1 to 4 as
// each step is done.
void HSRichEdit::replaySteps(int target, bool undo) {
  replaying_ = true;
  const bool wasLocked = locked_;
  SetLocked(true);
  const int start = doc_->availableUndoSteps();
  const int total = std::abs(target - start);
  Q_EMIT ProgressStatus(-1, total);
  for (;;) {
    const int before = doc_->availableUndoSteps();
    if (undo ? (before <= target || !doc_->isUndoAvailable())
             : (before >= target || !doc_->isRedoAvailable()))
      break;
    if (undo) view_->undo();
    else view_->redo();
    // A step that leaves the count unchanged ends the loop, so it cannot spin.
    if (doc_->availableUndoSteps() == before) break;
    Q_EMIT ProgressStatus(std::abs(doc_->availableUndoSteps() - start), total);
  }
  SetLocked(wasLocked);
  replaying_ = false;
}

void HSRichEdit::Undo() {
  if (!CanUndo()) return;
  // -1 means no group covers the next step, so a single step is undone.
  int target = groups_.undoTarget(doc_->availableUndoSteps());
  // A group reaching past the undo limit comes back as far as the limit allows.
  if (target >= 0) target = std::max(target, undoFloor_);
  if (target < 0) view_->undo();
  else replaySteps(target, true);
  // Tells the group tracker where the stack now stands, whichever path was taken.
  groups_.settled(doc_->availableUndoSteps());
  Q_EMIT UndoStateChanged();
}

void HSRichEdit::Redo() {
  if (!doc_->isRedoAvailable()) return;
  const int target = groups_.redoTarget(doc_->availableUndoSteps());
  if (target < 0) view_->redo();
  else replaySteps(target, false);
  groups_.settled(doc_->availableUndoSteps());
  Q_EMIT UndoStateChanged();
}

// undoKinds_[avail - 1] is the kind of the item that the next Undo takes back. For example, with 3
// steps available it is entry 2.
int HSRichEdit::UndoType() const {
  const int avail = doc_->availableUndoSteps();
  if (avail <= undoFloor_ || avail > int(undoKinds_.size())) return kUndoUnknown;
  return undoKinds_[size_t(avail - 1)];
}

// The next redo item sits right after the undo side, at index avail.
int HSRichEdit::RedoType() const {
  const int avail = doc_->availableUndoSteps();
  if (!doc_->isRedoAvailable() || avail < 0 || avail >= int(undoKinds_.size())) return kUndoUnknown;
  return undoKinds_[size_t(avail)];
}

// Steps beyond the limit stay in the document but can no longer be undone. For example, with 30
// steps and a limit of 20 the floor becomes 10. The floor never drops here.
void HSRichEdit::SetUNDOLIMIT(int limit) {
  undoLimit_ = std::max(limit, 0);
  undoFloor_ = std::max(undoFloor_, doc_->availableUndoSteps() - undoLimit_);
  Q_EMIT UndoStateChanged();
}

void HSRichEdit::StopGroupUndo() { breakTypingMerge_ = true; }

// Records the stack depth at which the group starts; EndUndoGroup records where it ends.
void HSRichEdit::BeginUndoGroup() {
  groups_.begin(doc_->availableUndoSteps());
  // Typing inside the group must not merge into the step before it.
  breakTypingMerge_ = true;
}

void HSRichEdit::EndUndoGroup() { groups_.end(doc_->availableUndoSteps()); }

void HSRichEdit::onUndoCommandAdded() {
  const int avail = doc_->availableUndoSteps();
  groups_.changeAdded(avail);
  breakTypingMerge_ = false;
  // The redo side went with the new item.
  undoKinds_.resize(size_t(std::max(avail - 1, 0)), kUndoUnknown);
  undoKinds_.push_back(pendingKind_);
  // The floor rises so that at most undoLimit_ steps stay undoable, and never goes above the stack
  // depth. For example, with a limit of 20, 25 steps and a floor of 3, the floor becomes 5.
  undoFloor_ = std::clamp(undoFloor_, avail - undoLimit_, avail);
  Q_EMIT UndoStateChanged();
}

// ---------------------------------------------------------------- state

bool HSRichEdit::Modified() const { return doc_->isModified(); }

void HSRichEdit::SetModified(bool modified) { doc_->setModified(modified); }

void HSRichEdit::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  view_->setReadOnly(readOnly);
  // A read-only view keeps its caret and keyboard selection.
  if (readOnly)
    view_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void HSRichEdit::SetTextOnly(bool textOnly) {
  textOnly_ = textOnly;
  view_->setAcceptRichText(!textOnly);
}

void HSRichEdit::SetAutoURLDetect(bool on) {
  autoUrl_ = on;
  scheduleUrlPass();
}

// The mode is clamped to 0..2. Mode 0 counts lines as paragraphs; modes 1 and 2 count display
// lines, and mode 2 wraps at the page text width.
void HSRichEdit::SetViewMode(int mode) {
  mode = std::clamp(mode, 0, 2);
  if (mode == viewMode_) return;
  viewMode_ = mode;
  applyViewMode();
}

void HSRichEdit::SetPageTextWidthTwips(int twips) {
  pageTextWidthTwips_ = std::max(twips, 1);
  if (viewMode_ == 2) applyViewMode();
}

// Twips to pixels at the view's logical DPI, never below 1. For example, 1440 twips at 96 DPI give
// 96 pixels.
int HSRichEdit::pageTextWidthPixels() const {
  return std::max(1, qRound(pageTextWidthTwips_ * area_->logicalDpiX() / 1440.0));
}

void HSRichEdit::PrinterChanged() {
  if (viewMode_ == 2) applyViewMode();
}

void HSRichEdit::applyViewMode() {
  if (viewMode_ == 2 && printerSource_) {
    if (const QPrinter* printer = printerSource_()) {
      // A point is 20 twips, so paper 595 points wide gives 11900 twips before the margins come
      // off.
      const qreal paper = printer->pageLayout().fullRect(QPageLayout::Point).width() * 20.0;
      pageTextWidthTwips_ = std::max(1, qRound(paper) - margins_.left - margins_.right);
    }
  }
  view_->setWrap(viewMode_, pageTextWidthPixels());
  if (viewMode_ != 0) lines_->reset();
  scheduleUrlPass();
}

// The read-only bit comes from readOnly_, not from options_. Every bit asked for must be set.
bool HSRichEdit::RichEditOption(int option) const {
  const int current = options_ | (readOnly_ ? kOptionReadOnly : 0);
  return (current & option) == option;
}

void HSRichEdit::SetRichEditOption(int option, bool on) {
  if (option & kOptionReadOnly) SetReadOnly(on);
  // The read-only bit is never stored in options_; SetReadOnly above keeps it.
  options_ = (on ? (options_ | option) : (options_ & ~option)) & ~kOptionReadOnly;
}

void HSRichEdit::SetModifierSource(std::function<Qt::KeyboardModifiers()> source) {
  modifierSource_ = std::move(source);
}

// Despite the name, this returns the whole modifier bit set: Shift 1, Ctrl 2, Alt 4.
int HSRichEdit::liveShift() const { return ModifierStateOf(modifierSource_()); }

// Pixels to twips, with the DPI kept at 1 or above. For example, 10 pixels at 96 DPI give 150.
int HSRichEdit::twips(qreal pixels) const {
  const int dpi = std::max(1, area_->logicalDpiX());
  return qRound(pixels * 1440.0 / dpi);
}

int HSRichEdit::PixelsFromTwips(int twips) const {
  const int dpi = std::max(1, area_->logicalDpiX());
  return qRound(twips * dpi / 1440.0);
}

// ---------------------------------------------------------------- formatting

// Kerning and ligatures are cosmetic for the scripts an editor mostly shows, and shaping
// is most of the cost of laying out a big text; scripts that need shaping still get it.
QFont HSRichEdit::WithoutShaping(QFont font) {
  font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
  return font;
}

// Sets the view's own font and text colour, which change neither the document nor its undo stack.
// An invalid colour is ignored.
void HSRichEdit::applyDefaults(const QFont* font, const QColor* text) {
  if (font) area_->setFont(WithoutShaping(*font));
  if (text && text->isValid()) {
    QPalette palette = area_->palette();
    palette.setColor(QPalette::Text, *text);
    area_->setPalette(palette);
  }
}

// Range 4 formats the whole document; any other range formats the selection, or the next typing
// when nothing is selected. hasCharFormats_ records that the text now carries formats of its own.
void HSRichEdit::applyFormat(const QTextCharFormat& format, int range) {
  FormatScope scope(this);
  if (range == 4) {
    QTextCursor cursor(doc_);
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(format);
    hasCharFormats_ = true;
  } else {
    // Without a selection this only sets the format of what is typed next.
    view_->mergeCurrentCharFormat(format);
    if (view_->textCursor().hasSelection()) hasCharFormats_ = true;
  }
}

QFont HSRichEdit::Font() const {
  // With whole-text formatting in use, the stored font is returned rather than the format at the
  // caret.
  if (charFormatRange_ == 4) return font_;
  QColor colour;
  bool link = false;
  int kind = 0;
  return GetFont(true, colour, link, kind);
}

void HSRichEdit::SetFont(const QFont& font) {
  font_ = font;
  // The text colour is the application palette's, not the stored fore colour.
  SetFont(font, QGuiApplication::palette().color(QPalette::Text), 0, false, charFormatRange_);
}

void HSRichEdit::SetForeColor(const QColor& colour) {
  foreColor_ = colour;
  SetFont(font_, colour, 0, false, 4);
}

void HSRichEdit::SetBackColor(const QColor& colour) {
  backColor_ = colour;
  // An invalid colour is still stored, but the palette is left unchanged.
  if (!colour.isValid()) return;
  QPalette palette = area_->palette();
  palette.setColor(QPalette::Base, colour);
  area_->setPalette(palette);
}

void HSRichEdit::SetFont(const QFont& font, const QColor& colour, int kind, bool link, int range) {
  const bool plain = kind == 0 && !link;
  if (range == 4) {
    font_ = font;
    // Text without formats of its own shows the view's font and colour: no change to the
    // document, no undo step.
    applyDefaults(&font, &colour);
    // The document is touched only if some text already has formats of its own, or the new format
    // carries a script or link.
    if (!hasCharFormats_ && plain) return;
  }
  QTextCharFormat format;
  format.setFont(font);
  if (colour.isValid()) format.setForeground(colour);
  // kind 1 raises the text by 50 and kind 2 lowers it by 50, as superscript and subscript.
  format.setBaselineOffset(kind == 1 ? 50 : kind == 2 ? -50 : 0);
  format.setAnchor(link);
  if (link) format.setFontUnderline(true);
  applyFormat(format, range);
}

// With forSelection false the format is empty, so the view's font and colour are what come back.
QFont HSRichEdit::GetFont(bool forSelection, QColor& colour, bool& link, int& kind) const {
  QTextCharFormat format;
  if (forSelection) {
    const QTextCursor cursor = view_->textCursor();
    if (cursor.hasSelection()) {
      QTextCursor first(doc_);
      first.setPosition(cursor.selectionStart() + 1);  // the format of the first selected character
      format = first.charFormat();
    } else {
      format = view_->currentCharFormat();
    }
  }
  // Properties the format leaves unset are taken from the view's font.
  const QFont font = format.font().resolve(area_->font());
  colour = format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color()
                                                            : area_->palette().color(QPalette::Text);
  link = format.isAnchor();
  const qreal offset = format.baselineOffset();
  kind = offset > 0 ? 1 : offset < 0 ? 2 : 0;
  // Formats that mark scripts by vertical alignment instead of baseline offset are read as the
  // same kinds.
  if (kind == 0 && format.verticalAlignment() == QTextCharFormat::AlignSuperScript) kind = 1;
  if (kind == 0 && format.verticalAlignment() == QTextCharFormat::AlignSubScript) kind = 2;
  return font;
}

QColor HSRichEdit::SelColor() const {
  QColor colour;
  bool link = false;
  int kind = 0;
  GetFont(charFormatRange_ == 1, colour, link, kind);
  return colour;
}

// With whole-text range and no formats of its own, the colour goes to the view's palette, with no
// document change.
void HSRichEdit::SetSelColor(const QColor& colour) {
  if (charFormatRange_ == 4 && !hasCharFormats_) {
    applyDefaults(nullptr, &colour);
    return;
  }
  QTextCharFormat format;
  format.setForeground(colour);
  applyFormat(format, charFormatRange_);
}

QColor HSRichEdit::SelBackColor() const {
  // Only the selection range reads a character background; otherwise the view's base colour is
  // returned.
  if (charFormatRange_ == 1) {
    const QTextCursor cursor = view_->textCursor();
    QTextCharFormat format = view_->currentCharFormat();
    if (cursor.hasSelection()) {
      QTextCursor first(doc_);
      first.setPosition(cursor.selectionStart() + 1);
      format = first.charFormat();
    }
    if (format.hasProperty(QTextFormat::BackgroundBrush)) return format.background().color();
  }
  return area_->palette().color(QPalette::Base);
}

void HSRichEdit::SetSelBackColor(const QColor& colour) {
  // The view background already in place needs no document format.
  if (charFormatRange_ == 4 && !hasCharFormats_ && colour == area_->palette().color(QPalette::Base))
    return;
  QTextCharFormat format;
  format.setBackground(colour);
  applyFormat(format, charFormatRange_);
}

// Bit kMaskColor sets the text colour and bit kMaskBackColor the background; a call with neither
// bit changes nothing in the text. Afterwards the formatting range is always the selection.
void HSRichEdit::Set_TextColor(bool selectionOnly, int mask, const QColor& foreColor,
                               const QColor& backColor) {
  const int range = selectionOnly ? 1 : 4;
  QTextCharFormat format;
  if (mask & kMaskColor) format.setForeground(foreColor);
  if (mask & kMaskBackColor) format.setBackground(backColor);
  if (range == 4 && !hasCharFormats_) {
    // Text without formats of its own: the view's colours are the text's colours. A
    // background for the whole text shows as the view's background.
    QPalette palette = area_->palette();
    if ((mask & kMaskColor) && foreColor.isValid()) palette.setColor(QPalette::Text, foreColor);
    if ((mask & kMaskBackColor) && backColor.isValid()) palette.setColor(QPalette::Base, backColor);
    area_->setPalette(palette);
  } else if (!format.properties().isEmpty()) {
    applyFormat(format, range);
  }
  charFormatRange_ = 1;
}

void HSRichEdit::SetDefaultColours(const QColor& text, const QColor& back) {
  if (text.isValid()) {
    foreColor_ = text;
    applyDefaults(nullptr, &text);
  }
  SetBackColor(back);
}

// ---------------------------------------------------------------- links

void HSRichEdit::scheduleUrlPass() {
  // The pass runs only if there is something to draw, or marks from an earlier pass that must be
  // cleared.
  if (autoUrl_ || urlMarks_ || !programMarks_.empty()) urlTimer_->start();
}

// Marks are half-open start and end pairs. runUrlPass binary-searches them by end, so they must be
// in ascending order.
void HSRichEdit::SetProgramMarks(std::vector<std::pair<int, int>> marks) {
  programMarks_ = std::move(marks);
  if (view_) runUrlPass();
}

// Marks before the change are kept, marks after the removed range move by added - removed, and
// marks overlapping it are dropped. For example, with pos 3, 2 removed and 5 added, (10,14)
// becomes (13,17) and (4,6) is dropped.
void HSRichEdit::shiftProgramMarks(int pos, int removed, int added) {
  if (programMarks_.empty()) return;
  const int delta = added - removed;
  std::vector<std::pair<int, int>> kept;
  kept.reserve(programMarks_.size());
  for (const auto& [start, end] : programMarks_) {
    if (end <= pos)
      kept.emplace_back(start, end);
    else if (start >= pos + removed)
      kept.emplace_back(start + delta, end + delta);
  }
  programMarks_ = std::move(kept);
}

// Links and the program's marks are drawn on the visible paragraphs only, as extra
// selections of the view: they change neither the document nor its undo stack.
void HSRichEdit::runUrlPass() {
  QList<QTextEdit::ExtraSelection> marks;
  const QRect area = area_->viewport()->rect();
  const int first = positionAt(QPointF(0, 0.5), false);
  const int last = positionAt(QPointF(area.bottomRight()), false);
  // Marks are looked for across whole paragraphs, from the first visible paragraph to the end of
  // the last one.
  if (!programMarks_.empty()) {
    const int from = doc_->findBlock(first).position();
    const QTextBlock lastBlock = doc_->findBlock(last);
    const int to = lastBlock.isValid() ? lastBlock.position() + lastBlock.length() : textEnd();
    QTextCharFormat markFormat;
    markFormat.setForeground(QColor(255, 0, 0));
    // The search finds the first mark that ends after the visible range starts.
    auto it = std::lower_bound(programMarks_.begin(), programMarks_.end(), from,
                               [](const std::pair<int, int>& m, int p) { return m.second <= p; });
    const int end = textEnd();
    // A view not laid out yet may claim to show everything: a screenful is plenty.
    for (; it != programMarks_.end() && it->first < to && marks.size() < 5000; ++it) {
      QTextEdit::ExtraSelection mark;
      mark.cursor = QTextCursor(doc_);
      // Marks are clamped to the text end in case they reach past it.
      mark.cursor.setPosition(std::min(it->first, end));
      mark.cursor.setPosition(std::min(it->second, end), QTextCursor::KeepAnchor);
      mark.format = markFormat;
      marks.append(mark);
    }
  }
  if (autoUrl_) {
    QTextCharFormat linkFormat;
    linkFormat.setFontUnderline(true);
    linkFormat.setForeground(area_->palette().color(QPalette::Link));
    // At most 2000 paragraphs are searched for links, for the same reason the marks stop at 5000.
    int blocks = 0;
    for (QTextBlock block = doc_->findBlock(first); block.isValid() && block.position() <= last && blocks < 2000;
         block = block.next(), ++blocks) {
      for (const auto& [start, end] : FindUrls(block.text())) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(doc_);
        mark.cursor.setPosition(block.position() + start);
        mark.cursor.setPosition(block.position() + end, QTextCursor::KeepAnchor);
        mark.format = linkFormat;
        marks.append(mark);
      }
    }
  }
  // When nothing is drawn now and nothing was drawn before, the view is left alone; otherwise this
  // list, possibly empty, replaces every extra selection of the view.
  if (marks.isEmpty() && !urlMarks_) return;
  urlMarks_ = !marks.isEmpty();
  view_->setExtraSelections(marks);
}

// ---------------------------------------------------------------- view events

bool HSRichEdit::viewShortcutOverride(QKeyEvent* event) {
  const int key = VirtualKeyCode(*event);
  const int shift = ModifierStateOf(event->modifiers());
  if (key == 'I' && (shift & kCtrlBit) && !readOnly_) {
    event->accept();  // the editor's own: layout inversion
    return true;
  }
  if (IsReservedKey(key, shift)) {
    event->ignore();  // the window's shortcuts get it
    return true;
  }
  return false;
}

// The steps run in this order: layout inversion, KeyDown, which swallows the key if a handler
// changed its code, reserved keys, KeyPress with the character, which swallows it if changed, the
// Shift+Enter rewrite, and then the view.
void HSRichEdit::viewKeyPress(QKeyEvent* event) {
  const int key = VirtualKeyCode(*event);
  const int shift = ModifierStateOf(event->modifiers());
  if (key == 'I' && (shift & kCtrlBit) && !readOnly_) {
    event->accept();
    Q_EMIT InvertLayoutRequested();
    return;
  }
  int code = key;
  int shiftArg = shift;
  Q_EMIT KeyDown(&code, &shiftArg);
  if (code != key || IsReservedKey(code, shift)) {
    event->accept();
    return;
  }
  const QString text = event->text();
  if (!text.isEmpty()) {
    int ch = text.at(0).unicode();
    const int original = ch;
    // The character code is checked too, so a character equal to a reserved key with the same
    // modifiers is kept from the view.
    if (IsReservedKey(ch, shift)) {
      event->accept();
      return;
    }
    Q_EMIT KeyPress(&ch);
    if (ch != original) {
      event->accept();
      return;
    }
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & Qt::ShiftModifier)) {
    // Shift+Enter would put in a line separator, which does not end the paragraph.
    QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                    event->nativeScanCode(), event->nativeVirtualKey(), event->nativeModifiers(),
                    event->text(), event->isAutoRepeat(), event->count());
    passKeyToView(&plain);
    event->setAccepted(plain.isAccepted());
    return;
  }
  passKeyToView(event);
}

// Returns -1 when there is no length limit. For example, a limit of 100, a text of 98 and 3
// characters being replaced leave 5.
qsizetype HSRichEdit::roomFor(int replaced) const {
  if (maxLength_ < 0) return -1;
  return std::max<qsizetype>(0, qsizetype(maxLength_) - (textEnd() - replaced));
}

void HSRichEdit::passKeyToView(QKeyEvent* event) {
  const bool deleting = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
  // Printable text, Return, Enter and Tab count as typing; Backspace and Delete count as deleting.
  const bool typing = !deleting && !event->text().isEmpty() && !event->text().front().isNull() &&
                      (event->text().front().isPrint() || event->key() == Qt::Key_Return ||
                       event->key() == Qt::Key_Enter || event->key() == Qt::Key_Tab);
  if (typing && !readOnly_) {
    const QTextCursor cursor = view_->textCursor();
    int replaced = cursor.selectionEnd() - cursor.selectionStart();
    // In overwrite mode one character is replaced, except at a paragraph end.
    if (!replaced && view_->overwriteMode() && !cursor.atBlockEnd()) replaced = 1;
    const qsizetype room = roomFor(replaced);
    // A key whose text does not fit is consumed, so nothing is typed.
    if (room >= 0 && event->text().size() > room) {
      event->accept();  // the text is as long as it may be
      return;
    }
  }
  // Keys that neither type nor delete keep whatever kind is already pending.
  const KindScope kind(this, deleting ? kUndoDelete : typing ? kUndoTyping : pendingKind_);
  if (breakTypingMerge_ && !readOnly_ && !event->text().isEmpty()) {
    // Qt merges consecutive typing into one undo item; an edit block around this key
    // starts a new one.
    QTextCursor cursor = view_->textCursor();
    cursor.beginEditBlock();
    view_->baseKeyPress(event);
    cursor.endEditBlock();
    view_->ensureCursorVisible();
    return;
  }
  view_->baseKeyPress(event);
}

// The handlers may change code and shift, but nothing reads them back.
void HSRichEdit::viewKeyRelease(QKeyEvent* event) {
  int code = VirtualKeyCode(*event);
  int shift = ModifierStateOf(event->modifiers());
  Q_EMIT KeyUp(&code, &shift);
}

// Positions go out in twips. The handlers receive pointers, but nothing here reads the values
// back, and the view still handles the press.
void HSRichEdit::viewMousePress(QMouseEvent* event) {
  int button = buttonBit(event->button());
  if (!button) return;
  int shift = liveShift();
  int x = twips(event->position().x());
  int y = twips(event->position().y());
  Q_EMIT MouseDown(&button, &shift, &x, &y);
}

void HSRichEdit::viewMouseRelease(QMouseEvent* event) {
  const int button = buttonBit(event->button());
  if (!button) return;
  Q_EMIT MouseUp(button, liveShift(), twips(event->position().x()), twips(event->position().y()));
}

// Only the left and right buttons report a double click.
void HSRichEdit::viewMouseDoubleClick(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
  int x = twips(event->position().x());
  int y = twips(event->position().y());
  Q_EMIT DblClick(&x, &y);
}

void HSRichEdit::viewMouseMove(QMouseEvent* event) {
  Q_EMIT MouseMove(buttonBits(event->buttons()), liveShift(), twips(event->position().x()),
                   twips(event->position().y()));
  if (!autoUrl_) return;
  // An exact lookup gives -1 off the text, and then the cursor stays an I-beam.
  const int pos = positionAt(event->position(), true);
  bool overLink = false;
  if (pos >= 0) {
    const QTextBlock block = doc_->findBlock(pos);
    const int offset = pos - block.position();
    for (const auto& [start, end] : FindUrls(block.text())) {
      if (offset >= start && offset < end) {
        overLink = true;
        Q_EMIT LinkOver(kLinkHoverMessage, block.position() + start, block.position() + end);
        break;
      }
    }
  }
  area_->viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

// Returns false for data with no local files, which leaves the view's own drag and drop to handle
// it. Drag steps only accept or refuse; files are reported on the drop alone.
bool HSRichEdit::viewDrag(QDropEvent* event, bool drop) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  if (paths.isEmpty()) return false;  // text: the view's own drag and drop
  // Files are never inserted as text; without a border they are not taken at all.
  if (!border_) {
    event->ignore();
    return true;
  }
  event->acceptProposedAction();
  if (drop) Q_EMIT DropFile(paths);
  return true;
}

// A resize changes which paragraphs are visible, so links and marks are drawn again.
void HSRichEdit::viewGeometryChanged() { scheduleUrlPass(); }

}  // namespace tvx::document
