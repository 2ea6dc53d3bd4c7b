/*
 * Connects the find/replace toolbar to the editor and the search engine: it owns the SearchBar,
 * turns its signals into runs, focus moves and option updates, and keeps searchState_ in step with
 * the option boxes. Settings are read into the boxes and into the *Read_ copies, so that
 * WriteSettings stores only what changed. The stored field texts reach the bar the first time it
 * is shown. Each run builds a fresh SearchContext whose callbacks read the bar and the window
 * live.
 */
#include "search/SearchCommands.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "document/HSRichEdit.h"
#include "host/StatusStrip.h"
#include "host/ToolbarIndex.h"
#include "messages/MessageBox.h"
#include "search/SearchBar.h"
#include "settings/Settings.h"

namespace tvx::search {

SearchCommands::SearchCommands(host::WindowContext& context) : FeatureModule(context) {
  searchBar_ = new SearchBar(ctx_.window());
  searchBar_->hide();
  connect(searchBar_, &SearchBar::optionClicked, this, [this](int i) { OnSearchOptionClicked(i); });
  connect(searchBar_, &SearchBar::runRequested, this,
          [this](bool replace, Qt::KeyboardModifiers m, bool) { RunSearchFromBar(replace, m); });
  connect(searchBar_, &SearchBar::fieldEdited, this, [this](int index) {
    // Another search text is looked for from the top again.
    if (ctx_.process().startupDone && index == 0) {
      // iFocusCur is 1 while the keyboard is in the bar and 0 while it is in the editor;
      // MakeSearchContext uses it to send focus back.
      if (searchBar_->field(0)->hasFocus()) ctx_.iFocusCur() = 1;
      SwitchFromStartOn();
    }
    searchState_.count = 0;
  });
  connect(searchBar_, &SearchBar::fieldFocused, this, [this](int) {
    ctx_.keyboardLayouts().SampleKeyboardLayout();
    ctx_.iFocusCur() = 1;
    searchBar_->hidePanel();
  });
  connect(searchBar_, &SearchBar::closeRequested, this, [this] {
    // A set EscapeConsumed flag means this Escape was already dealt with, so the flag is cleared
    // and the bar stays open.
    if (messages::EscapeConsumed()) {
      messages::EscapeConsumed() = false;
      return;
    }
    ShowSearchBar(false);
    if (searchState_.trace) RepaintSearchMarks(false);
  });
  connect(searchBar_, &SearchBar::saveRequested, this, [this] { ctx_.RunCommand(QStringLiteral("mnu_Save")); });
  connect(searchBar_, &SearchBar::commandKey, this, [this](const QString& command) { ctx_.RunCommand(command); });
  connect(searchBar_, &SearchBar::listRequested, this,
          [this](Qt::KeyboardModifiers m) { ctx_.substitutions().SetPozList(m); });
  connect(searchBar_, &SearchBar::optionEscapePressed, this, [this] {
    if (messages::EscapeConsumed()) {
      messages::EscapeConsumed() = false;
      return;
    }
    // An Escape that finds the flag clear sets it and hides the panel.
    messages::EscapeConsumed() = true;
    searchBar_->hidePanel();
  });
  connect(&ctx_.TextCmd(), &document::HSRichEdit::GotMyFocus, this, [this] {
    ctx_.iFocusCur() = 0;
    searchBar_->hidePanel();
  });
  // The options panel keeps its place at the window's right edge.
  ctx_.window()->installEventFilter(this);

  OnMenu(QStringLiteral("mnu_FindRepl"), [this] { OpenSearchBar(false); });
  ctx_.RegisterCommand(QStringLiteral("ShowSearchBar"), [this] {
    ShowSearchBar(true);
    return true;
  });
  OnMenu(QStringLiteral("mnu_ReplFind"), [this] { OpenSearchBar(true); });
  for (int i = 0; i < 4; ++i) OnMenu(QStringLiteral("mnu_Finding(%1)").arg(i), [this, i] { FindingCommand(i); });
}

bool SearchCommands::eventFilter(QObject* watched, QEvent* event) {
  // Minimized windows are skipped; a visible panel moves to the new right edge, and returning
  // false lets the window handle the resize itself.
  if (watched == ctx_.window() && event->type() == QEvent::Resize && !ctx_.window()->isMinimized() &&
      searchBar_->panel()->isVisible())
    searchBar_->showPanel();
  return false;
}

void SearchCommands::ReadSettings() {
  const settings::SettingsFiles& files = ctx_.process().settings;
  // A negative stored number is taken as 0.
  findSetupRead_ = std::max(0, settings::ReadSetupNumber(files, QStringLiteral("FindSetup")));
  findStrRead_ = settings::ReadSetupRaw(files, QStringLiteral("FindStr"));
  replStrRead_ = settings::ReadSetupRaw(files, QStringLiteral("ReplStr"));
  OptionValues options = searchBar_->optionValues();
  ApplyFindSetupBits(findSetupRead_, options);
  // "Замена" comes back only in edit mode; "Фрагмент" starts off.
  if (!ctx_.doc().editMode) options[kOptReplace] = false;
  options[kOptFragment] = false;
  for (int i = 0; i < 9; ++i) searchBar_->setOption(i, options[size_t(i)]);
  searchBar_->setReplaceMode(options[kOptReplace]);
  // Cleared so that the next showing loads the freshly read texts into the fields.
  searchBarShownOnce_ = false;
}

void SearchCommands::WriteSettings(QStringList* failures) {
  const int bits = FindSetupBits(searchBar_->optionValues());
  // Each value is written only when it differs from what ReadSettings found.
  if (bits != findSetupRead_) WriteSetting(QStringLiteral("FindSetup"), QString::number(bits), failures);
  // The fields hold their stored texts only once the bar has been shown.
  if (!searchBarShownOnce_) return;
  if (searchBar_->searchText() != findStrRead_)
    WriteSetting(QStringLiteral("FindStr"), searchBar_->searchText(), failures);
  if (searchBar_->replaceText() != replStrRead_)
    WriteSetting(QStringLiteral("ReplStr"), searchBar_->replaceText(), failures);
}

void SearchCommands::EditModeChanged(bool edit) {
  // Nothing is replaced in a text the user only views.
  if (QCheckBox* replace = searchBar_->option(kOptReplace)) {
    replace->setEnabled(edit);
    if (!edit && replace->isChecked()) {
      searchBar_->setOption(kOptReplace, false);
      searchBar_->setReplaceMode(false);
      // Unchecked from code, so no click arrives; the engine state is refreshed here instead.
      ReadSearchOptions(searchState_, searchBar_->optionValues());
    }
  }
}

void SearchCommands::FillSearchFieldsOnce() {
  if (searchBarShownOnce_) return;
  searchBarShownOnce_ = true;
  searchBar_->setSearchText(findStrRead_);
  searchBar_->setReplaceText(replStrRead_);
}

bool SearchCommands::BarVisible() const { return searchBar_->isVisible(); }

int SearchCommands::LastField() const { return searchBar_->lastField(); }

bool SearchCommands::FieldVisible(int field) const {
  // The replacement field counts as visible only in replace mode, and neither field counts while
  // the bar is hidden.
  return searchBar_->isVisible() && (field == 0 || searchBar_->replaceMode());
}

QString SearchCommands::FieldText(int field) const {
  return field == 1 ? searchBar_->replaceText() : searchBar_->searchText();
}

void SearchCommands::SetFieldText(int field, const QString& text) {
  if (field == 1)
    searchBar_->setReplaceText(text);
  else
    searchBar_->setSearchText(text);
  // Any field number other than 1 means the search field; the new text is left fully selected.
  if (QLineEdit* line = searchBar_->field(field == 1 ? 1 : 0)->lineEdit()) line->selectAll();
}

void SearchCommands::FocusFieldAt(int field) { searchBar_->field(field == 1 ? 1 : 0)->setFocus(); }

void SearchCommands::TypeInField(int field, int key, const QString& text) {
  FocusFieldAt(field);
  QLineEdit* line = searchBar_->field(field == 1 ? 1 : 0)->lineEdit();
  if (!line) return;
  // An unmodified key press sent straight to the line edit, so it passes through the bar's event
  // filter like a typed key.
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(line, &press);
}

void SearchCommands::FieldClipboard(int field, int op) {
  QLineEdit* line = searchBar_->field(field == 1 ? 1 : 0)->lineEdit();
  if (!line) return;
  if (op == 0) line->copy();
  else if (op == 1) line->cut();
  else line->paste();
}

void SearchCommands::FocusField() {
  // Modes 1 and 2 (an option box focused) both pick the replacement field; when that field is
  // hidden in find mode, focus does not move.
  QComboBox* field = searchBar_->field(searchBar_->mode() != 0 ? 1 : 0);
  if (field->isVisible()) field->setFocus();
}

void SearchCommands::SwitchFromStartOn() {
  searchState_.fromStart = true;
  searchBar_->setOption(kOptFromStart, true);
}

void SearchCommands::ShowSearchBar(bool show) {
  // Outside text documents, or without the search toolbar, nothing changes, not even the toolbar's
  // shown state.
  if (ctx_.docKind() != document::DocKind::Text || !ctx_.HasToolbar(host::kSearchBar)) return;
  document::HSRichEdit& edit = ctx_.TextCmd();
  if (show) {
    FillSearchFieldsOnce();
    if (ctx_.process().startupDone) {
      int start = 0, end = 0;
      edit.GetSelection(start, end);
      // Example: a selection inside one line becomes the search text; one spanning several lines
      // turns Фрагмент on; no selection while Фрагмент is on turns it off; with Фрагмент off and
      // no selection, nothing happens.
      const bool oneLine = edit.LineIndex(start) == edit.LineIndex(end);
      if (start != end && oneLine) searchBar_->setSearchText(edit.TextInRange(start, end));
      // A selection over several lines is the fragment searched, as if the box were clicked.
      const bool fragment = start != end && !oneLine;
      if (fragment || searchBar_->option(kOptFragment)->isChecked()) {
        searchBar_->setOption(kOptFragment, fragment);
        OnSearchOptionClicked(kOptFragment);
      }
    }
    searchBar_->show();
  } else {
    searchBar_->panel()->hide();
    searchBar_->hide();
    ctx_.iFocusCur() = 0;
    edit.SetFocus();
  }
  ctx_.ToolbarShown(host::kSearchBar, show);
}

void SearchCommands::OpenSearchBar(bool replaceMode) {
  // Repeating the command while the bar has the keyboard in the same mode returns focus to the
  // editor; otherwise the bar opens or switches mode and gives its field focus.
  const bool barHasFocus = ctx_.iFocusCur() != 0 && searchBar_->isVisible();
  if (!barHasFocus || searchBar_->replaceMode() != replaceMode) {
    if (!searchBar_->isVisible()) ShowSearchBar(true);
    // setOption emits no click, so the click handler is run by hand.
    searchBar_->setOption(kOptReplace, replaceMode);
    OnSearchOptionClicked(kOptReplace);
    QCoreApplication::processEvents();
    // The replacement field when it is visible, else the search field.
    QComboBox* field = searchBar_->field(replaceMode && searchBar_->field(1)->isVisible() ? 1 : 0);
    field->setFocus();
    field->lineEdit()->selectAll();
    ctx_.iFocusCur() = 1;
  } else {
    ctx_.iFocusCur() = 0;
    ctx_.TextCmd().SetFocus();
  }
  searchBar_->hidePanel();
}

void SearchCommands::OnSearchOptionClicked(int index) {
  // Every click rereads all nine boxes into searchState_ and restarts the count; the steps below
  // wait until startup is done.
  const bool on = searchBar_->option(index)->isChecked();
  ReadSearchOptions(searchState_, searchBar_->optionValues());
  searchState_.count = 0;
  host::ProcessState& process = ctx_.process();
  if (!process.startupDone) return;
  if (index == kOptFragment) {
    // The fragment is the selection when switched on, the whole text when off.
    int start = 0, end = -1;
    if (on)
      ctx_.TextCmd().GetSelection(start, end);
    else
      end = ctx_.TextCmd().TextLength(true);
    searchState_.range = {start, end};
    if (searchState_.trace) RepaintSearchMarks(on);
    if (on) SetFromStart(searchState_, MakeSearchContext(), true);
  }
  if (index == kOptTrace) {
    const bool wasReady = process.documentReady;
    // documentReady is held false while the marks are repainted and restored afterwards, so
    // RunEngine refuses to start a run in between.
    process.documentReady = false;
    RepaintSearchMarks(on && searchState_.inSelection);
    process.documentReady = wasReady;
  }
  if (index == kOptReplace) {
    searchBar_->setReplaceMode(on);
    searchBar_->field(on ? 1 : 0)->setFocus();
  }
}

// Trace colours go (the text takes its normal background again) and, when asked, the
// selection is marked as the fragment searched: one Undo step, and the document's
// modified state stays as it was.
void SearchCommands::RepaintSearchMarks(bool markFragment) {
  document::HSRichEdit& edit = ctx_.TextCmd();
  // The modified flag is saved first and reset at the end if only these colour changes set it.
  const bool wasModified = edit.Modified();
  int start = 0, end = 0;
  edit.GetSelection(start, end);
  // The char-format range is saved here and put back after the Undo group.
  const int range = edit.CharFormatRange();
  edit.BeginUndoGroup();
  edit.Set_TextColor(false, document::HSRichEdit::kMaskBackColor, QColor(), edit.BackColor());
  // The fragment colour comes from the trace colours for the current colour depth and is applied
  // only over a non-empty selection.
  if (markFragment && start != end) {
    edit.SetSelection(start, end);
    edit.SetSelBackColor(TraceColoursFor(ctx_.process().colourDepth).fragment);
  }
  edit.EndUndoGroup();
  edit.SetCharFormatRange(range);
  if (!wasModified && edit.Modified()) edit.SetModified(false);
}

SearchContext SearchCommands::MakeSearchContext() {
  // The callbacks capture this and read the bar each time they are called, so they see the texts
  // and options as they are at that moment.
  SearchContext sc;
  sc.edit = &ctx_.TextCmd();
  sc.messages = ctx_.messages();
  // Focus goes back to the bar field matching the mode when the bar had the keyboard, and
  // otherwise to the editor.
  sc.messages.focusBack = [this] {
    if (ctx_.iFocusCur() != 0 && searchBar_->isVisible())
      searchBar_->field(searchBar_->mode() == 1 ? 1 : 0)->setFocus();
    else
      ctx_.TextCmd().SetFocus();
  };
  sc.searchText = [this] { return searchBar_->searchText(); };
  sc.replaceText = [this] { return searchBar_->replaceText(); };
  sc.options = [this] { return searchBar_->optionValues(); };
  sc.showFromStart = [this](bool on) { searchBar_->setOption(kOptFromStart, on); };
  sc.macros = host::WindowMacroContext(ctx_);
  sc.progress = [this](const QString& text, qint64 value, qint64 maximum) {
    ctx_.status().ShowProgress(value, maximum, text);
  };
  sc.hideProgress = [this] { ctx_.status().ClearProgress(); };
  sc.statusCaption = [this](const QString& text) { ctx_.status().SetLCaption(text); };
  sc.busyPointer = [](bool on) {
    if (on)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  };
  sc.documentReady = [this](bool ready) { ctx_.process().documentReady = ready; };
  sc.positionChanged = [this] { ctx_.positions().ShowLabelPozText(); };
  sc.autoKeyDown = [this](bool on) { ctx_.positions().SuspendPositionDisplay(on); };
  sc.addToHistory = [this](bool replaceRun) { searchBar_->AddToHistory(replaceRun); };
  sc.focusInPanel = [this] { return ctx_.iFocusCur() != 0; };
  sc.focusToPanel = [this] { searchBar_->field(searchBar_->mode() == 1 ? 1 : 0)->setFocus(); };
  sc.colourDepth = ctx_.process().colourDepth;
  sc.switchKeyboardLayout = [this](bool document) { ctx_.keyboardLayouts().SwitchKeyboardLayout(document); };
  return sc;
}

void SearchCommands::RunEngine(bool upward, bool replace, bool all) {
  host::ProcessState& process = ctx_.process();
  // A run that arrives during another one, or before the document is ready, does nothing;
  // busyWithSearch is cleared only after FindReplace returns.
  if (process.busyWithSearch || !process.documentReady) return;
  process.busyWithSearch = true;
  FindReplace(searchState_, MakeSearchContext(), upward, replace, all);
  process.busyWithSearch = false;
}

void SearchCommands::RunSearchFromBar(bool replace, Qt::KeyboardModifiers modifiers) {
  // Only Shift, Ctrl and Alt count; any combination with Alt also runs upward, and no modifier
  // runs down.
  const Qt::KeyboardModifiers m = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const SearchContext sc = MakeSearchContext();
  if (m == Qt::ControlModifier || m == (Qt::ControlModifier | Qt::ShiftModifier)) SetFromStart(searchState_, sc, true);
  // Upward with Shift (and Ctrl+Shift); Ctrl alone runs down from the start.
  const bool upward = m != Qt::NoModifier && m != Qt::ControlModifier;
  // The Все box's state is passed as the all flag.
  RunEngine(upward, replace, searchBar_->option(kOptAll)->isChecked());
}

void SearchCommands::FindingCommand(int index) {
  // The menu commands always look for one occurrence.
  if (index >= 2) SetFromStart(searchState_, MakeSearchContext(), true);
  // Index 0 searches down and 1 up; 2 searches down and 3 up, both after SetFromStart.
  RunEngine(index == 1 || index == 3, false, false);
}

}  // namespace tvx::search
