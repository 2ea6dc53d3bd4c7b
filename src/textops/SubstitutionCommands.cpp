/*
 * Manages a popup list (List1_) of substitution rows kept in the "SubStr" section of the current
 * settings file, opened over the editor at the caret or from the search panel. SetPozList records
 * the word around the caret or selection as wordStart_ and wordEnd_ and places the list. It then
 * either inserts the single matching row straight away or shows the list, which onEditorChange and
 * FindListItem narrow as the user types. A chosen row goes through InsertListRow into the text or
 * into a search field. rows_ mirrors the list's items and loads lazily on loaded_; edits stay in
 * memory until Save writes them back.
 */
#include "textops/SubstitutionCommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include "document/EditorKeys.h"
#include "document/HSRichEdit.h"
#include "document/SmartKeys.h"
#include "host/StatusStrip.h"
#include "messages/Catalogs.h"
#include "platform/IniFile.h"
#include "search/InsertSelText.h"
#include "search/MacroExpansion.h"
#include "search/WordDelimiters.h"
#include "settings/IniValues.h"
#include "settings/RawSections.h"
#include "settings/Settings.h"
#include "textops/SubstitutionList.h"

namespace tvx::textops {

namespace {

using messages::CatalogEntry;
using messages::CatalogText;

// Catalog number of this module's messages. kKeyEnter and kKeySpace tell InsertListRow which key
// chose the row; Space changes how ComposeInsertion works.
constexpr int kCatalog = 16;
constexpr int kKeyEnter = 13;
constexpr int kKeySpace = 32;
// The list's size when the user never set one, in twips.
constexpr int kDefaultWidthTwips = 2655;
constexpr int kDefaultHeightTwips = 2184;

// A twip is 1/1440 inch, so pixels are twips × dpi / 1440. At 96 dpi the default 2655 × 2184 twips
// becomes 177 × 145 pixels. Without any screen, 96 dpi is assumed.
double PixelsPerTwip(const QWidget* widget) {
  const QScreen* screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
  return dpi / 1440.0;
}

// Length of text in editor positions: a CR LF pair is one paragraph end.
int EditorLength(QStringView text) {
  int length = int(text.size());
  for (qsizetype i = 0; i + 1 < text.size(); ++i)
    if (text[i] == u'\r' && text[i + 1] == u'\n') --length;
  return length;
}

// Every line break of a multi-line snippet gets the indent of the paragraph it goes into.
QString IndentLineBreaks(const QString& text, const QString& indent) {
  if (indent.isEmpty() || !text.contains(u'\r')) return text;
  QString out;
  out.reserve(text.size() + indent.size() * 4);
  for (qsizetype i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] != u'\r') continue;
    if (i + 1 < text.size() && text[i + 1] == u'\n') out += text[++i];
    out += indent;
  }
  return out;
}

// Ctrl+Alt selects HeadOnly, Ctrl+Alt+Shift selects TailOnly, and every other combination selects
// Normal.
InsertForm FormFor(Qt::KeyboardModifiers m) {
  if ((m & Qt::ControlModifier) && (m & Qt::AltModifier))
    return (m & Qt::ShiftModifier) ? InsertForm::TailOnly : InsertForm::HeadOnly;
  return InsertForm::Normal;
}

}  // namespace

SubstitutionCommands::SubstitutionCommands(host::WindowContext& context) : FeatureModule(context) {
  // The list is a child of the window and stays hidden and disabled until showList. Its default
  // size is converted from twips at the window's DPI.
  List1_ = new QListWidget(ctx_.window());
  List1_->setObjectName(QStringLiteral("List1"));
  // Its Ctrl+S and Ctrl+R are read by their physical keys here, not as the window's shortcuts.
  List1_->setProperty(host::kOwnKeysProperty, true);
  List1_->setSelectionMode(QAbstractItemView::SingleSelection);
  List1_->setContextMenuPolicy(Qt::CustomContextMenu);
  List1_->hide();
  List1_->setEnabled(false);
  const double ppt = PixelsPerTwip(ctx_.window());
  List1_->resize(int(kDefaultWidthTwips * ppt), int(kDefaultHeightTwips * ppt));
  // Filters are installed on both the list and its viewport. Key events reach the list itself,
  // while most mouse events reach the viewport.
  List1_->installEventFilter(this);
  List1_->viewport()->installEventFilter(this);
  List1_->setMouseTracking(true);
  List1_->viewport()->setMouseTracking(true);
  // A double click inserts the row as Enter would, with the modifiers held at that moment.
  connect(List1_, &QListWidget::itemDoubleClicked, this,
          [this] { putCurrentRow(kKeyEnter, QGuiApplication::keyboardModifiers()); });
  // A single click shows the row in the status bar. When the search panel has focus, the row is
  // also written into the last field, and wroteField_ makes the next typed key replace it.
  connect(List1_, &QListWidget::itemClicked, this, [this] {
    showCurrentRowInStatus();
    if (searchPanelFocused()) {
      host::SearchService& search = ctx_.search();
      search.SetFieldText(search.LastField(), RowForSearchField(List1_->currentItem()->text()));
      wroteField_ = true;
    }
  });
  connect(List1_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (QMenu* menu = ctx_.menu(QStringLiteral("mnu_ListSubString"))) menu->popup(List1_->mapToGlobal(at));
  });

  // The same menu item opens and closes the list. Opening acts as Ctrl+Shift, so the list is shown
  // even for a single match.
  OnMenu(QStringLiteral("mnu_ListSubStr"), [this] {
    if (IsOpen())
      EditSubstitutionList(ListOp::Close);
    else
      SetPozList(Qt::ControlModifier | Qt::ShiftModifier);
  });
  OnMenu(QStringLiteral("mnu_ListSubStrRe"), [this] {
    LoadSubstitutionList();
    // Reloading selects the first row, if there is one.
    if (!rows_.isEmpty()) selectRow(0);
  });
  OnMenu(QStringLiteral("mnu_ListSubStrSave"), [this] { EditSubstitutionList(ListOp::Save); });
  OnMenu(QStringLiteral("mnu_ListSubStrAdd"), [this] { EditSubstitutionList(ListOp::Add); });
  OnMenu(QStringLiteral("mnu_ListSubStrEdit"), [this] { EditSubstitutionList(ListOp::Replace); });
  OnMenu(QStringLiteral("mnu_ListSubStrEditS"), [this] { EditSubstitutionList(ListOp::Edit); });
  OnMenu(QStringLiteral("mnu_ListSubStrDel"), [this] { EditSubstitutionList(ListOp::Delete); });
  OnMenu(QStringLiteral("mnu_ListSubStrDelAll"), [this] { EditSubstitutionList(ListOp::DeleteAll); });
  OnMenu(QStringLiteral("mnu_ListSubStrPut"), [this] {
    if (IsOpen()) putCurrentRow(kKeyEnter, QGuiApplication::keyboardModifiers());
  });
  // The list's menu items start disabled because the list starts hidden.
  SetListMenuState(false);

  document::HSRichEdit& edit = TextCmd();
  connect(&edit, &document::HSRichEdit::KeyDown, this, &SubstitutionCommands::onEditorKeyDown);
  connect(&edit, &document::HSRichEdit::Change, this, &SubstitutionCommands::onEditorChange);
  connect(&edit, &document::HSRichEdit::MouseDown, this, [this](int* button, int* shift, int*, int*) {
    // Only the left button counts. An open list closes, and a click with Ctrl alone opens it again
    // at the new caret. The singleShot defers that to the next event-loop pass.
    if (*button != 1) return;
    if (IsOpen()) CloseList();
    // The editor puts the caret at the click first.
    if (*shift == document::kCtrlBit) QTimer::singleShot(0, this, [this] { SetPozList(Qt::ControlModifier); });
  });
  connect(&edit, &document::HSRichEdit::MouseUp, this, [this](int button, int shift, int, int) {
    // Releasing the left button with exactly Ctrl+Shift opens the list and forces it to show.
    if (button == 1 && shift == (document::kCtrlBit | document::kShiftBit))
      SetPozList(Qt::ControlModifier | Qt::ShiftModifier);
  });
}

void SubstitutionCommands::ReadSettings() {
  // The list belongs to the settings file: the next use reads the one now current.
  if (IsOpen()) CloseList();
  // The next ensureLoaded reads the rows again.
  loaded_ = false;
}

// Loads the rows if needed, then looks up the alias among them with AliasText.
std::optional<QString> SubstitutionCommands::Get_IdStrList(const QString& alias) {
  ensureLoaded();
  return AliasText(rows_, alias);
}

// The list is open exactly when it is visible.
bool SubstitutionCommands::IsOpen() const { return List1_->isVisible(); }

void SubstitutionCommands::ensureLoaded() {
  if (!loaded_) LoadSubstitutionList();
}

void SubstitutionCommands::LoadSubstitutionList() {
  const settings::SettingsFiles& files = ctx_.process().settings;
  // SubStrSize holds "width;height" in twips, for example "3000;2000", which at 96 dpi is 200 ×
  // 133 pixels. Without a semicolon the whole value is the width. A missing or non-positive part
  // leaves that dimension as it is.
  const QString size = settings::ReadSetupRaw(files, QStringLiteral("SubStrSize"));
  if (!size.isEmpty()) {
    const double ppt = PixelsPerTwip(ctx_.window());
    const qsizetype semi = size.indexOf(u';');
    const int w = settings::ParseIniInteger(size.left(semi).trimmed(), true).value_or(0);
    const int h = semi < 0 ? 0 : settings::ParseIniInteger(size.mid(semi + 1).trimmed(), true).value_or(0);
    if (w > 0) List1_->resize(int(w * ppt), List1_->height());
    if (h > 0) List1_->resize(List1_->width(), int(h * ppt));
  }
  // A missing settings file gives an empty list, and -1 selects no row.
  const platform::IniText whole = platform::loadIniText(files.currentPath);
  setRows(whole.existed ? ParseSubstitutionSection(settings::ReadRawSection(whole.text, QStringLiteral("SubStr")))
                        : QStringList(),
          -1);
  loaded_ = true;
}

// rows_ and the widget's items are kept index for index. The signal blocker keeps clear and
// addItems from emitting current-row changes while the list is rebuilt.
void SubstitutionCommands::setRows(const QStringList& rows, int select) {
  rows_ = rows;
  const QSignalBlocker quiet(List1_);
  List1_->clear();
  List1_->addItems(rows_);
  if (select >= 0 && select < rows_.size()) List1_->setCurrentRow(select);
}

// The replaced row is removed first, then the new one is inserted in sorted order. at is the new
// row's index, and it is selected and scrolled into view.
void SubstitutionCommands::putRow(const QString& row, int replacing) {
  QStringList rows = rows_;
  if (replacing >= 0 && replacing < rows.size()) rows.removeAt(replacing);
  const int at = InsertSorted(rows, row);
  setRows(rows, at);
  selectRow(at);
}

void SubstitutionCommands::selectRow(int index) {
  if (index < 0 || index >= rows_.size()) return;
  List1_->setCurrentRow(index);
  List1_->scrollToItem(List1_->item(index));
}

// The toggle item's text switches between two catalog entries by state. The other list commands
// are enabled only while the list is open.
void SubstitutionCommands::SetListMenuState(bool open) {
  if (QAction* item = ctx_.menuItem(QStringLiteral("mnu_ListSubStr")))
    item->setText(host::MenuText(CatalogEntry(4, open ? 13 : 12)));
  for (const char* name : {"mnu_ListSubStrRe", "mnu_ListSubStrSave", "mnu_ListSubStrAdd", "mnu_ListSubStrEdit",
                           "mnu_ListSubStrEditS", "mnu_ListSubStrDel", "mnu_ListSubStrDelAll", "mnu_ListSubStrPut"})
    if (QAction* item = ctx_.menuItem(QString::fromLatin1(name))) item->setEnabled(open);
}

// The search panel counts as focused when iFocusCur is nonzero and the search bar is visible.
bool SubstitutionCommands::searchPanelFocused() { return ctx_.iFocusCur() != 0 && ctx_.search().BarVisible(); }

void SubstitutionCommands::CloseList() {
  List1_->hide();
  List1_->setEnabled(false);
  SetListMenuState(false);
  // typed_ is cleared so the next opening starts a fresh type-ahead.
  typed_.clear();
  ctx_.SetFocusCur();  // the hidden list must not keep the keyboard
}

void SubstitutionCommands::FindListItemFind() {
  host::SearchService& search = ctx_.search();
  const int field = search.LastField();
  QString text = search.FieldText(field);
  // A field value wrapped in # at both ends, such as "#abc#", is matched as "abc". With no
  // matching row the field is left alone.
  if (text.size() > 2 && text.startsWith(u'#') && text.endsWith(u'#')) text = text.mid(1, text.size() - 2);
  const int found = FirstRowWithPrefix(rows_, text);
  if (found < 0) return;
  selectRow(found);
  search.SetFieldText(field, RowForSearchField(rows_[found]));
  wroteField_ = true;
}

void SubstitutionCommands::putCurrentRow(int key, Qt::KeyboardModifiers modifiers) {
  // The panel state is read before CloseList, because CloseList moves focus back with SetFocusCur.
  const bool panel = searchPanelFocused();
  CloseList();
  if (panel) {
    host::SearchService& search = ctx_.search();
    // Field 1 is written only when it was the last field used and is visible; otherwise field 0.
    const int field = search.LastField() == 1 && search.FieldVisible(1) ? 1 : 0;
    if (const QListWidgetItem* item = List1_->currentItem()) search.SetFieldText(field, RowForSearchField(item->text()));
    search.FocusFieldAt(field);
  } else {
    InsertListRow(key, modifiers);
    TextCmd().SetFocus();
  }
  ctx_.status().SetLCaption(QString());
}

void SubstitutionCommands::SetPozList(Qt::KeyboardModifiers modifiers) {
  ensureLoaded();
  wroteField_ = false;
  document::HSRichEdit& edit = TextCmd();
  int start = 0, end = 0;
  edit.GetSelection(start, end);
  // The word range is chosen in one of three ways. From the search panel it is an empty range at
  // the selection start. A selection gives its ordered ends. Otherwise it is the word around the
  // caret on the current line.
  if (searchPanelFocused()) {
    wordStart_ = wordEnd_ = std::min(start, end);
  } else if (start != end) {
    wordStart_ = std::min(start, end);
    wordEnd_ = std::max(start, end);
  } else {
    ctx_.keyboardLayouts().SwitchKeyboardLayout(true);
    const int lineStart = edit.LineStart(edit.CurrentLine());
    const QString line = edit.Get_Line(edit.CurrentLine());
    ctx_.keyboardLayouts().SwitchKeyboardLayout(false);
    // The column is clamped to 0 in case the caret position lies before the line start.
    const int column = std::max(0, end - lineStart);
    const int before = search::WordStartBefore(line, column);
    wordStart_ = lineStart + before;
    wordEnd_ = wordStart_ + search::WordEndAfter(line, column) - before;
  }
  placeList();
  if (searchPanelFocused()) {
    FindListItemFind();
    showList();
    return;
  }
  // An empty argument makes FindListItem match the editor text in the word range.
  const int found = FindListItem(QString());
  const bool ctrlShift = (modifiers & Qt::ControlModifier) && (modifiers & Qt::ShiftModifier);
  // The list is shown when no single row matches or when Ctrl+Shift forces it. The word range is
  // selected unless a selection already starts at wordStart_. A single match with no forcing is
  // inserted at once, as Enter.
  if (found < 0 || ctrlShift) {
    if (found < 0 || std::min(start, end) != wordStart_) edit.SetSelection(wordStart_, wordEnd_);
    showList();
    return;
  }
  InsertListRow(kKeyEnter, modifiers);
}

// The list goes below the caret, or above it if it would pass the editor's bottom, and is then
// clamped inside the window.
void SubstitutionCommands::placeList() {
  QWidget* window = ctx_.window();
  document::HSRichEdit& edit = TextCmd();
  const QPoint caret = window->mapFromGlobal(edit.CaretScreenRect().topLeft());
  const QRect editor(edit.mapTo(window, QPoint(0, 0)), edit.size());
  const double ppt = PixelsPerTwip(window);
  // 28 twips per point of font size: a 10 pt font at 96 dpi puts the list 18 pixels below the
  // caret.
  const int lineBelow = int(28.0 * std::max(1.0, edit.Font().pointSizeF()) * ppt);
  const int width = List1_->width();
  const int height = List1_->height();
  int left = std::min(caret.x(), window->width() - width);
  int top = caret.y() + lineBelow;
  if (top + height > editor.bottom()) top = caret.y() - height;
  left = std::max(0, left);
  top = std::max(0, std::min(top, window->height() - height));
  List1_->move(left, top);
}

void SubstitutionCommands::showList() {
  document::HSRichEdit& edit = TextCmd();
  // The list takes the editor's font and colours, so it matches the text it completes.
  List1_->setFont(edit.Font());
  QPalette palette = List1_->palette();
  palette.setColor(QPalette::Text, edit.ForeColor());
  palette.setColor(QPalette::Base, edit.BackColor());
  List1_->setPalette(palette);
  List1_->setEnabled(true);
  List1_->show();
  List1_->raise();
  SetListMenuState(true);
  // Pending non-input events, such as painting, run before the list takes focus.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  List1_->setFocus();
  showCurrentRowInStatus();
}

void SubstitutionCommands::showCurrentRowInStatus() {
  if (QListWidgetItem* item = List1_->currentItem()) ctx_.status().SetLCaption(item->text());
}

int SubstitutionCommands::FindListItem(const QString& sF) {
  // When the range has been turned around, the list closes and 0 is returned.
  if (wordEnd_ < wordStart_) {
    CloseList();
    return 0;
  }
  document::HSRichEdit& edit = TextCmd();
  ctx_.keyboardLayouts().SwitchKeyboardLayout(true);
  const QString word = sF.isEmpty() ? edit.TextInRange(wordStart_, wordEnd_) : sF;
  const int first = FirstRowWithPrefix(rows_, word);
  // atWord is the editor text from wordStart_ as long as the first prefix row. It lets MatchWord
  // look beyond the typed word.
  const QString atWord = first < 0 ? QString() : edit.TextInRange(wordStart_, wordStart_ + int(rows_[first].size()));
  const WordMatch match = MatchWord(rows_, word, atWord);
  ctx_.keyboardLayouts().SwitchKeyboardLayout(false);
  // Without a match, the current row stays. If there is none, the first row is selected.
  if (match.selected >= 0)
    selectRow(match.selected);
  else if (!List1_->currentItem() && !rows_.isEmpty())
    selectRow(0);
  // A row index comes back only for a unique match; otherwise -1.
  return match.unique ? match.selected : -1;
}

void SubstitutionCommands::InsertListRow(int key, Qt::KeyboardModifiers modifiers) {
  document::HSRichEdit& edit = TextCmd();
  const int current = List1_->currentRow();
  if (current < 0 || current >= rows_.size()) return;
  // The editor is locked during the insertion and returned to its earlier lock state on both
  // exits.
  const bool wasLocked = edit.Locked();
  edit.SetLocked(true);
  int start = 0, end = 0;
  edit.GetSelection(start, end);
  // A selection that does not start at wordStart_ is replaced by the word range, so the insertion
  // overwrites the word.
  if (std::min(start, end) != wordStart_) edit.SetSelection(wordStart_, wordEnd_);

  const RowParts parts = ParseRow(rows_[current]);
  // Command rows insert their alias. Plain rows have their text expanded as macros, with list-mode
  // output and CR LF mode switched off only for this expansion.
  const bool command = parts.kind == RowKind::LineCommand || parts.kind == RowKind::FileCommand;
  QString text;
  if (command) {
    text = parts.alias;
  } else {
    const search::MacroContext macros = host::WindowMacroContext(ctx_);
    const search::MacroFlagScope listMode(&search::MacroFlags::listModeOutput, false);
    const search::MacroFlagScope crLf(&search::MacroFlags::crLfMode, false);
    text = search::ExpandMacros(parts.text, macros);
  }
  // A multi-line text takes the indent of the paragraph at the selection start after each line
  // break.
  if (text.contains(u'\r')) {
    edit.GetSelection(start, end);
    text = IndentLineBreaks(text, document::ParagraphIndent(edit, std::min(start, end)));
  }

  if (command) {
    // The row's name goes into the text, selected; running the selection with the row's
    // marker finds the row again and runs its text.
    QCoreApplication::processEvents();
    if (!edit.ReadOnly()) search::InsertSelText(edit, text, true);
    QCoreApplication::processEvents();
    const bool line = parts.kind == RowKind::LineCommand;
    // A line command is run with type 0 and marker "_=", a file command with type 1 and marker
    // "*=".
    ctx_.execution().ExecSel(line ? 0 : 1, line ? QStringLiteral("_=") : QStringLiteral("*="));
    edit.SetLocked(wasLocked);
    return;
  }

  // ComposeInsertion returns the text plus caret or word offsets counted within ins.text.
  const Insertion ins = ComposeInsertion(text, edit.SelText(), key == kKeySpace, parts.kind != RowKind::Plain,
                                         FormFor(modifiers));
  // A read-only editor receives nothing, and the selection is left alone.
  if (!edit.ReadOnly()) {
    search::InsertSelText(edit, ins.text, false);
    if (ins.wordSelected) {
      // Offsets become editor positions through EditorLength, because CR LF takes one position.
      // caretAt 4 in "a\r\nbc" puts the caret at wordStart_ + 3.
      const int at = wordStart_ + EditorLength(QStringView(ins.text).left(ins.wordAt));
      edit.SetSelection(at, at + EditorLength(QStringView(ins.text).mid(ins.wordAt, ins.wordLength)));
    } else if (ins.caretAt >= 0) {
      const int at = wordStart_ + EditorLength(QStringView(ins.text).left(ins.caretAt));
      edit.SetSelection(at, at);
    }
  }
  edit.SetLocked(wasLocked);
}

// Returns true, after warning with the row's length and the limit, when an encoded row is too
// long. Focus goes back to the list.
bool SubstitutionCommands::rowTooLong(const QString& encoded) {
  if (encoded.size() <= kMaxSubstitutionRowChars) return false;
  messages::ShowMessage(ctx_.messages(),
                        CatalogText(kCatalog, 6, {QString::number(encoded.size()),
                                                  QString::number(kMaxSubstitutionRowChars)}),
                        platform::MsgIcon::Warning);
  focusBackToList();
  return true;
}

void SubstitutionCommands::focusBackToList() {
  if (IsOpen()) List1_->setFocus();
}

void SubstitutionCommands::EditSubstitutionList(ListOp op) {
  ensureLoaded();
  // Asks a yes/no question from this module's catalog, then returns focus to the list.
  const auto ask = [this](int item) {
    const platform::MsgResult answer = messages::ShowMessage(ctx_.messages(), CatalogEntry(kCatalog, item),
                                                             platform::MsgIcon::Question, platform::MsgButtons::YesNo);
    focusBackToList();
    return answer == platform::MsgResult::Yes;
  };
  // A typed or selected text as the list stores it; nullopt when empty or too long.
  const auto asRow = [this](const QString& text) -> std::optional<QString> {
    if (text.isEmpty()) return std::nullopt;
    QString row = search::EncodeForIni(text, host::WindowMacroContext(ctx_));
    if (rowTooLong(row)) return std::nullopt;
    return row;
  };
  // The current row is read once, before the operation changes the list.
  const int current = List1_->currentRow();
  document::HSRichEdit& edit = TextCmd();
  switch (op) {
    case ListOp::Add: {
      // From the search panel the last field's text is added; otherwise the editor's selection.
      // FindListItemFind then writes the chosen row back into the field.
      const bool fromField = searchPanelFocused();
      const std::optional<QString> row =
          asRow(fromField ? ctx_.search().FieldText(ctx_.search().LastField()) : edit.SelText());
      if (!row) return;
      // An equal row (in any case) is only shown.
      const int existing = FindEqualRow(rows_, *row);
      if (existing >= 0)
        selectRow(existing);
      else
        putRow(*row, -1);
      if (fromField) FindListItemFind();
      return;
    }
    // The editor's selection takes the current row's place after confirmation. With no current
    // row, putRow only inserts it. A row that is already in the list is only selected.
    case ListOp::Replace: {
      const std::optional<QString> row = asRow(edit.SelText());
      if (!row) return;
      const int existing = FindEqualRow(rows_, *row);
      if (existing >= 0) {
        selectRow(existing);
        return;
      }
      if (ask(2)) putRow(*row, current);
      return;
    }
    // The edited row is encoded again through asRow. A cancelled box or an empty answer changes
    // nothing.
    case ListOp::Edit: {
      if (current < 0 || current >= rows_.size()) return;
      platform::InputBoxRequest request;
      request.prompt = CatalogEntry(kCatalog, 0);
      request.title = CatalogEntry(kCatalog, 1);
      request.text = rows_[current];
      const std::optional<QString> answer = ctx_.messages().dialogs->inputBox(request);
      ctx_.SetFocusCurAll();
      focusBackToList();
      if (!answer) return;
      if (const std::optional<QString> row = asRow(*answer)) putRow(*row, current);
      return;
    }
    case ListOp::Delete: {
      if (current < 0 || current >= rows_.size()) return;
      if (!ask(3)) return;
      QStringList rows = rows_;
      rows.removeAt(current);
      // The next row takes the deleted row's index, or the last row does. An emptied list gets -1.
      setRows(rows, std::min(current, int(rows.size()) - 1));
      return;
    }
    case ListOp::DeleteAll:
      // The list is cleared in memory; the file changes only on Save.
      if (ask(4)) setRows({}, -1);
      return;
    case ListOp::Save: {
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      if (!ask(5)) return;
      const settings::SettingsFiles& files = ctx_.process().settings;
      QString size;
      // A size is written only after the user resized or moved the list with the mouse. Pixels
      // become twips: 200 pixels at 96 dpi is 3000.
      if (IsSubStrSize_) {
        const double ppt = PixelsPerTwip(ctx_.window());
        size = QStringLiteral("%1;%2").arg(int(List1_->width() / ppt)).arg(int(List1_->height() / ppt));
      }
      // The list and its size go into the file in one write, so a failure is one message.
      QString error;
      // The SubStr section and the size are changed inside one updateIniText callback.
      const bool saved = platform::updateIniText(
          files.currentPath,
          [&](platform::IniText& whole) {
            whole.text = settings::WriteRawSection(whole.text, QStringLiteral("SubStr"), SubstitutionSectionBody(rows_));
            if (!size.isEmpty())
              whole.text = platform::iniSetValue(whole.text, QStringLiteral("Setup"), QStringLiteral("SubStrSize"), size);
            return true;
          },
          &error);
      if (!saved) {
        messages::ShowMessage(ctx_.messages(), CatalogText(14, 10, {files.currentPath}) + QStringLiteral("\r\n") + error,
                              platform::MsgIcon::Error);
        focusBackToList();
      }
      return;
    }
    case ListOp::Close:
      CloseList();
      // The status caption the list used is cleared.
      ctx_.status().SetLCaption(QString());
      return;
  }
}

void SubstitutionCommands::onEditorKeyDown(int* keyCode, int* shift) {
  const int key = *keyCode;
  const int bits = *shift;
  // Ctrl with Space, or exactly Shift+Alt+Space, opens the list. Zeroing keyCode keeps the editor
  // from handling the key.
  if (key == document::kVkSpace &&
      ((bits & document::kCtrlBit) || bits == (document::kShiftBit | document::kAltBit))) {
    *keyCode = 0;
    SetPozList(document::ModifiersOfState(bits));
    return;
  }
  // While the list is open, only unmodified keys in the editor are taken over.
  if (!IsOpen() || bits != 0) return;
  if (key == document::kVkEscape) {
    *keyCode = 0;
    EditSubstitutionList(ListOp::Close);
    return;
  }
  if (key == document::kVkUp || key == document::kVkDown) {
    *keyCode = 0;
    // Up and Down move the list's selection while focus stays on typing in the editor. The new row
    // is clamped to the list's ends.
    const int row = List1_->currentRow() + (key == document::kVkUp ? -1 : 1);
    selectRow(std::clamp(row, 0, int(rows_.size()) - 1));
    List1_->setFocus();
    showCurrentRowInStatus();
    return;
  }
  // Space chooses a row only when one is current. Otherwise it is typed normally.
  if (key == document::kVkReturn || (key == document::kVkSpace && List1_->currentItem())) {
    *keyCode = 0;
    CloseList();
    InsertListRow(key == document::kVkSpace ? kKeySpace : kKeyEnter, Qt::NoModifier);
    ctx_.status().SetLCaption(QString());
  }
}

void SubstitutionCommands::onEditorChange() {
  if (!IsOpen()) return;
  int start = 0, end = 0;
  TextCmd().GetSelection(start, end);
  // Deleting back past the word's start closes the list. An end beyond wordEnd_ widens the word,
  // so typed characters join it before the match is repeated.
  if (end < wordStart_) {
    CloseList();
    return;
  }
  if (end > wordEnd_) wordEnd_ = end;
  FindListItem(QString());
}

// Grip zones are the bottom-left corner, the bottom edge, the left edge and a top strip, tested in
// that order. At 96 dpi an edge is 8 pixels and the top strip 4. The right edge has no grip.
SubstitutionCommands::Grip SubstitutionCommands::gripAt(QPoint at) const {
  const double ppt = PixelsPerTwip(ctx_.window());
  const int top = std::max(2, int(60 * ppt));
  const int edge = std::max(3, int(120 * ppt));
  const bool left = at.x() < edge;
  const bool bottom = at.y() >= List1_->height() - edge;
  if (left && bottom) return Grip::BottomLeft;
  if (bottom) return Grip::Bottom;
  if (left) return Grip::Left;
  if (at.y() < top) return Grip::Move;
  return Grip::None;
}

bool SubstitutionCommands::listMouse(QEvent* event, QPoint at) {
  auto* mouse = static_cast<QMouseEvent*>(event);
  QWidget* window = ctx_.window();
  const QPoint inWindow = List1_->mapTo(window, at);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      // A left press on a grip starts a drag. It records the press point in window coordinates and
      // the list's geometry then, and swallows the press so no row is chosen.
      if (mouse->button() != Qt::LeftButton) return false;
      grip_ = gripAt(at);
      if (grip_ == Grip::None) return false;
      gripFrom_ = inWindow;
      gripGeometry_ = List1_->geometry();
      return true;
    }
    case QEvent::MouseMove: {
      if (grip_ == Grip::None) {
        // Without a drag, the cursor only shows which grip lies under the pointer.
        const Grip hover = gripAt(at);
        List1_->setCursor(hover == Grip::Move         ? Qt::SizeAllCursor
                          : hover == Grip::Left       ? Qt::SizeHorCursor
                          : hover == Grip::Bottom     ? Qt::SizeVerCursor
                          : hover == Grip::BottomLeft ? Qt::SizeBDiagCursor
                                                      : Qt::ArrowCursor);
        return false;
      }
      // Each move is computed from the geometry at the press plus the total offset, so no error
      // builds up over many moves.
      const QPoint d = inWindow - gripFrom_;
      QRect r = gripGeometry_;
      constexpr int kMin = 40;
      if (grip_ == Grip::Move) r.translate(d);
      // The left edge keeps the list at least kMin pixels wide. With left 100, right 300 and a
      // move of 250, the new left is min(350, 260) = 260.
      if (grip_ == Grip::Left || grip_ == Grip::BottomLeft) r.setLeft(std::min(r.left() + d.x(), r.right() - kMin));
      if (grip_ == Grip::Bottom || grip_ == Grip::BottomLeft) r.setBottom(std::max(r.bottom() + d.y(), r.top() + kMin));
      // Always inside the window.
      r.setWidth(std::min(r.width(), window->width()));
      r.setHeight(std::min(r.height(), window->height()));
      r.moveLeft(std::clamp(r.left(), 0, window->width() - r.width()));
      r.moveTop(std::clamp(r.top(), 0, window->height() - r.height()));
      List1_->setGeometry(r);
      // Records that the user changed the size, so Save writes it.
      IsSubStrSize_ = true;
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (grip_ == Grip::None) return false;
      grip_ = Grip::None;
      return true;
    default:
      return false;
  }
}

bool SubstitutionCommands::eventFilter(QObject* watched, QEvent* event) {
  if (watched == List1_ && event->type() == QEvent::ShortcutOverride) {
    // The list's own keys win over the window's shortcuts (Ctrl+S saves the list here,
    // not the document).
    auto* key = static_cast<QKeyEvent*>(event);
    // Accepting ShortcutOverride makes the listed keys arrive at the list as KeyPress instead of
    // firing the window's shortcuts. Returning false lets the override finish as usual.
    const Qt::KeyboardModifiers m = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int k = key->key();
    const int vk = document::VirtualKeyCode(*key);
    if ((m == Qt::ControlModifier && (vk == 'S' || vk == 'R')) || k == Qt::Key_Insert ||
        k == Qt::Key_Delete || k == Qt::Key_Escape || k == Qt::Key_Space || k == Qt::Key_Return ||
        k == Qt::Key_Enter || k == Qt::Key_Left || k == Qt::Key_Right)
      event->accept();
    return false;
  }
  if (watched == List1_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Letters by their physical key: Ctrl+S is Ctrl+S under a Russian layout too.
    const int vk = document::VirtualKeyCode(*key);
    // S and R are recognised by physical key, so Ctrl+S and Ctrl+R work under any layout.
    const int k = vk == 'S' ? int(Qt::Key_S) : vk == 'R' ? int(Qt::Key_R) : key->key();
    // Command keys are handled first; any other key goes to type-ahead or is passed on.
    if (listKeyDown(k, key->modifiers())) return true;
    return listKeyPress(key->text(), key->key());
  }
  if ((watched == List1_ || watched == List1_->viewport()) &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
       event->type() == QEvent::MouseButtonRelease)) {
    // Positions from the viewport are mapped into the list's coordinates, so the grips work the
    // same over the frame and the rows.
    const QPoint at = static_cast<QWidget*>(watched)->mapTo(List1_, static_cast<QMouseEvent*>(event)->position().toPoint());
    if (listMouse(event, at)) return true;
  }
  // A right press on the rows opens the list's menu and is swallowed.
  if (watched == List1_->viewport() && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    if (QMenu* menu = ctx_.menu(QStringLiteral("mnu_ListSubString")))
      menu->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    return true;
  }
  return false;
}

bool SubstitutionCommands::listKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  // Only Shift, Ctrl and Alt are compared, so flags such as keypad do not change the match.
  modifiers &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
      // From the search panel, Left and Right return to its last field. In the editor they close
      // the list.
      if (searchPanelFocused()) {
        ctx_.search().FocusFieldAt(ctx_.search().LastField());
        return true;
      }
      EditSubstitutionList(ListOp::Close);
      return true;
    case Qt::Key_Escape:
      EditSubstitutionList(ListOp::Close);
      return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
      typed_.clear();
      // The list moves itself after this returns false, so the status update waits one event-loop
      // pass to read the new row.
      QTimer::singleShot(0, this, [this] { showCurrentRowInStatus(); });
      return false;  // the list moves by itself
    case Qt::Key_Backspace:
      // Only Shift+Backspace clears the type-ahead. A plain Backspace reaches listKeyPress.
      if (modifiers != Qt::ShiftModifier) return false;
      typed_.clear();
      return true;
    case Qt::Key_Insert:
      // Insert adds, Shift+Insert replaces and Ctrl+Insert edits. Delete removes the current row,
      // and Delete with any modifier removes all rows.
      EditSubstitutionList(modifiers == Qt::ShiftModifier   ? ListOp::Replace
                           : modifiers == Qt::ControlModifier ? ListOp::Edit
                                                              : ListOp::Add);
      return true;
    case Qt::Key_Delete:
      EditSubstitutionList(modifiers == Qt::NoModifier ? ListOp::Delete : ListOp::DeleteAll);
      return true;
    case Qt::Key_S:
    case Qt::Key_R:
      if (modifiers != Qt::ControlModifier) return false;
      if (key == Qt::Key_S) {
        EditSubstitutionList(ListOp::Save);
      } else {
        LoadSubstitutionList();
        if (!rows_.isEmpty()) selectRow(0);
      }
      return true;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      putCurrentRow(key == Qt::Key_Space ? kKeySpace : kKeyEnter, modifiers);
      return true;
    default:
      return false;
  }
}

// Returns whether the key was consumed.
bool SubstitutionCommands::listKeyPress(const QString& text, int key) {
  if (text.isEmpty()) return false;
  const QChar c = text.front();
  const QListWidgetItem* item = List1_->currentItem();
  // When the current row holds a caret mark, typing searches the rows by prefix instead of going
  // into the text. '.' or Backspace removes the last typed character, a printable character
  // extends the search, and any other control character is swallowed.
  if (item && SplitCaretMark(item->text()).present) {
    // Typing finds a template by its beginning.
    if (c == u'.' || key == Qt::Key_Backspace) {
      typed_.chop(1);
    } else if (c.unicode() > 32) {
      typed_ += text;
      const int found = FirstRowWithPrefix(rows_, typed_);
      if (found >= 0) selectRow(found);
    } else {
      return true;
    }
    // The status bar shows the typed prefix, or the current row once the prefix is empty.
    if (typed_.isEmpty())
      showCurrentRowInStatus();
    else
      ctx_.status().SetLCaption(typed_);
    return true;
  }
  // Control characters other than Backspace are swallowed.
  if (c.unicode() < 32 && key != Qt::Key_Backspace) return true;
  // Any other row: the typing goes on where the list was opened from.
  if (searchPanelFocused()) {
    host::SearchService& search = ctx_.search();
    const int field = search.LastField();
    // The field lost its selection to the list: the row written there is typed over.
    if (wroteField_) search.SetFieldText(field, search.FieldText(field));
    wroteField_ = false;
    // The key goes into the last search field the list was opened from.
    search.TypeInField(field, key, text);
    return true;
  }
  // Focus returns to the editor, and the key is delivered to its view as an unmodified press with
  // the same text.
  QWidget* view = TextCmd().RichEdithWnd();
  ctx_.SetFocusCur();
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(view, &press);
  return true;
}

}  // namespace tvx::textops
