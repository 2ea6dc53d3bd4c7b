// The find/replace toolbar in the main window: showing it, its options, its stored
// settings, and the runs it starts.
#include <QAction>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QApplication>
#include <QLineEdit>

#include "document/HSRichEdit.h"
#include "search/SearchBar.h"
#include "shell/Catalogs.h"
#include "shell/Form1.h"
#include "shell/IniValues.h"

namespace tvx::shell {

void Form1::LoadSearchSettings() {
  // A negative stored number is read as 0.
  findSetupRead_ = std::max(0, ReadSetupNumber(process_.settings, QStringLiteral("FindSetup")));
  // The texts as read are kept so that writing stores only changes and the fields are filled on
  // first show.
  findStrRead_ = ReadSetupRaw(process_.settings, QStringLiteral("FindStr"));
  replStrRead_ = ReadSetupRaw(process_.settings, QStringLiteral("ReplStr"));
  search::OptionValues options = searchBar_->optionValues();
  search::ApplyFindSetupBits(findSetupRead_, options);
  // "Замена" comes back only in edit mode; "Фрагмент" starts off.
  if (!doc_.editMode) options[search::kOptReplace] = false;
  options[search::kOptFragment] = false;
  // Pushes all nine options back into the bar's boxes.
  for (int i = 0; i < 9; ++i) searchBar_->setOption(i, options[size_t(i)]);
  searchBar_->setReplaceMode(options[search::kOptReplace]);
  // Cleared so the next show fills the fields from the texts just read.
  searchBarShownOnce_ = false;
}

void Form1::WriteSearchSettings(QStringList* failures) {
  const auto write = [&](const QString& key, const QString& value) {
    QString error;
    if (!WriteSetupValue(process_.settings, key, value, &error))
      failures->append(CatalogText(14, 10, {SetupFileFor(process_.settings, key)}) + QStringLiteral("\r\n") + error);
  };
  const int bits = search::FindSetupBits(searchBar_->optionValues());
  // FindSetup is written only when the option bits differ from those read.
  if (bits != findSetupRead_) write(QStringLiteral("FindSetup"), QString::number(bits));
  // The fields hold their stored texts only once the bar has been shown.
  if (!searchBarShownOnce_) return;
  if (searchBar_->searchText() != findStrRead_) write(QStringLiteral("FindStr"), searchBar_->searchText());
  if (searchBar_->replaceText() != replStrRead_) write(QStringLiteral("ReplStr"), searchBar_->replaceText());
}

void Form1::FillSearchFieldsOnce() {
  if (searchBarShownOnce_) return;
  searchBarShownOnce_ = true;
  searchBar_->setSearchText(findStrRead_);
  searchBar_->setReplaceText(replStrRead_);
}

void Form1::ShowSearchBar(bool show) {
  if (kind_ != DocKind::Text || !bars_[kSearchBar]) return;
  if (show) {
    FillSearchFieldsOnce();
    // Before start-up is done, the selection is not taken into the bar.
    if (process_.startupDone) {
      int start = 0, end = 0;
      TextCmd_->GetSelection(start, end);
      const bool oneLine = TextCmd_->LineIndex(start) == TextCmd_->LineIndex(end);
      // A selection within one line becomes the search text. For example, start 10 and end 15 on
      // one line give those five characters.
      if (start != end && oneLine) searchBar_->setSearchText(TextCmd_->TextInRange(start, end));
      // A selection over several lines is the fragment searched, as if the box were clicked.
      const bool fragment = start != end && !oneLine;
      // An existing fragment is also re-evaluated: with no multi-line selection now, the box is
      // switched off and the range widens to the whole text.
      if (fragment || searchBar_->option(search::kOptFragment)->isChecked()) {
        searchBar_->setOption(search::kOptFragment, fragment);
        OnSearchOptionClicked(search::kOptFragment);
      }
    }
    searchBar_->show();
  } else {
    searchBar_->panel()->hide();
    searchBar_->hide();
    // Hiding the bar returns the logical focus to the document pane.
    iFocusCur_ = 0;
    TextCmd_->SetFocus();
  }
  for (ToolbarBand& band : tlbars_.topBands)
    if (band.index == kSearchBar) band.visible = show;
  // The bar's visibility is recorded in the top bands before the arrangement is stored and the
  // toolbar menu refreshed.
  StoreToolbarArrangement();
  RefreshToolbarMenu();
}

void Form1::OpenSearchBar(bool replaceMode) {
  const bool barHasFocus = iFocusCur_ != 0 && searchBar_->isVisible();
  // Repeating the same command while the bar has the focus sends the focus back to the text.
  // Choosing the other mode switches the bar instead.
  if (!barHasFocus || searchBar_->replaceMode() != replaceMode) {
    if (!searchBar_->isVisible()) ShowSearchBar(true);
    searchBar_->setOption(search::kOptReplace, replaceMode);
    OnSearchOptionClicked(search::kOptReplace);
    // Lets the mode change take effect, so the replacement field's visibility is current when it
    // is checked.
    QCoreApplication::processEvents();
    // The replacement field when it is visible, else the search field.
    QComboBox* field = searchBar_->field(replaceMode && searchBar_->field(1)->isVisible() ? 1 : 0);
    field->setFocus();
    field->lineEdit()->selectAll();
    iFocusCur_ = 1;
  } else {
    iFocusCur_ = 0;
    TextCmd_->SetFocus();
  }
  searchBar_->hidePanel();
}

void Form1::OnSearchOptionClicked(int index) {
  const bool on = searchBar_->option(index)->isChecked();
  // Runs on every click, even during start-up: the state takes all box values and the count of
  // matches restarts at 0.
  search::ReadSearchOptions(searchState_, searchBar_->optionValues());
  searchState_.count = 0;
  if (!process_.startupDone) return;
  if (index == search::kOptFragment) {
    // The fragment is the selection when switched on, the whole text when off.
    int start = 0, end = -1;
    if (on) TextCmd_->GetSelection(start, end);
    else end = TextCmd_->TextLength(true);
    searchState_.range = {start, end};
    if (searchState_.trace) RepaintSearchMarks(on);
    // Switching on restarts the search at the fragment's start.
    if (on) search::SetFromStart(searchState_, MakeSearchContext(), true);
  }
  if (index == search::kOptTrace) {
    const bool wasReady = process_.documentReady;
    // documentReady is false only for the repaint and is restored to its earlier value afterwards.
    process_.documentReady = false;
    RepaintSearchMarks(on && searchState_.inSelection);
    process_.documentReady = wasReady;
  }
  if (index == search::kOptReplace) {
    searchBar_->setReplaceMode(on);
    if (process_.startupDone) searchBar_->field(on ? 1 : 0)->setFocus();
  }
}

// Trace colours go (the text takes its normal background again) and, when asked, the
// selection is marked as the fragment searched: one Undo step, and the document's
// modified state stays as it was.
void Form1::RepaintSearchMarks(bool markFragment) {
  // The modified flag and the character format range are saved here and restored below.
  const bool wasModified = TextCmd_->Modified();
  int start = 0, end = 0;
  TextCmd_->GetSelection(start, end);
  const int range = TextCmd_->CharFormatRange();
  TextCmd_->BeginUndoGroup();
  // Resets the background of the text to the editor's background colour, clearing the trace marks.
  TextCmd_->Set_TextColor(false, document::HSRichEdit::kMaskBackColor, QColor(), TextCmd_->BackColor());
  if (markFragment && start != end) {
    TextCmd_->SetSelection(start, end);
    TextCmd_->SetSelBackColor(search::TraceColoursFor(process_.colourDepth).fragment);
  }
  TextCmd_->EndUndoGroup();
  TextCmd_->SetCharFormatRange(range);
  // Clears the flag only when the repaint alone set it.
  if (!wasModified && TextCmd_->Modified()) TextCmd_->SetModified(false);
}

// Built anew for each run; the lambdas read the bar when called, not when built.
search::SearchContext Form1::MakeSearchContext() {
  search::SearchContext ctx;
  ctx.edit = TextCmd_;
  ctx.messages = messages_;
  // Replaces the message host's focus return: the focus goes to the active bar field when the bar
  // holds it.
  ctx.messages.focusBack = [this] {
    if (iFocusCur_ != 0 && searchBar_->isVisible()) searchBar_->field(searchBar_->mode() == 1 ? 1 : 0)->setFocus();
    else TextCmd_->SetFocus();
  };
  ctx.searchText = [this] { return searchBar_->searchText(); };
  ctx.replaceText = [this] { return searchBar_->replaceText(); };
  ctx.options = [this] { return searchBar_->optionValues(); };
  ctx.showFromStart = [this](bool on) { searchBar_->setOption(search::kOptFromStart, on); };
  ctx.macros.paths = process_.settings.paths;
  ctx.macros.encoding = &process_.encoding;
  ctx.macros.reportError = [this](const QString& text) { ShowError(text); };
  ctx.progress = [this](const QString& text, qint64 value, qint64 maximum) { ShowProgress(value, maximum, text); };
  ctx.hideProgress = [this] { ClearProgress(); };
  ctx.statusCaption = [this](const QString& text) { SetLCaption(text); };
  ctx.busyPointer = [](bool on) {
    if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
  };
  ctx.documentReady = [this](bool ready) { process_.documentReady = ready; };
  ctx.addToHistory = [this](bool replaceRun) { searchBar_->AddToHistory(replaceRun); };
  ctx.focusInPanel = [this] { return iFocusCur_ != 0; };
  ctx.focusToPanel = [this] { searchBar_->field(searchBar_->mode() == 1 ? 1 : 0)->setFocus(); };
  ctx.colourDepth = process_.colourDepth;
  return ctx;
}

void Form1::RunEngine(bool upward, bool replace, bool all) {
  // No nested run while one is active, and none while the document is not ready.
  if (process_.busyWithSearch || !process_.documentReady) return;
  process_.busyWithSearch = true;
  search::FindReplace(searchState_, MakeSearchContext(), upward, replace, all);
  process_.busyWithSearch = false;
}

void Form1::RunSearchFromBar(bool replace, Qt::KeyboardModifiers modifiers) {
  const Qt::KeyboardModifiers m = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const search::SearchContext ctx = MakeSearchContext();
  if (m == Qt::ControlModifier || m == (Qt::ControlModifier | Qt::ShiftModifier))
    search::SetFromStart(searchState_, ctx, true);
  // Upward with Shift (and Ctrl+Shift); Ctrl alone runs down from the start.
  const bool upward = m != Qt::NoModifier && m != Qt::ControlModifier;
  RunEngine(upward, replace, searchBar_->option(search::kOptAll)->isChecked());
}

void Form1::FindingCommand(int index) {
  // The menu commands always look for one occurrence.
  if (index >= 2) search::SetFromStart(searchState_, MakeSearchContext(), true);
  RunEngine(index == 1 || index == 3, false, false);
}

}  // namespace tvx::shell
