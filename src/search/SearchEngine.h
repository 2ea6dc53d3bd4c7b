#pragma once
// The search and replace engine behind the search bar, the "Поиск, замена" menu and
// Enter in the search fields: one run finds (and replaces) the next occurrence of each
// search item, or all of them, and reports the result in a message box.
//
// All text work goes through the editor control. A run over all occurrences is first
// worked out on the text (on a copy of it when replacing), exactly as steps from one
// occurrence to the next would go, and then made in the document in one pass: one undo
// step and one re-layout, however many occurrences there are.
#include <QColor>
#include <QString>
#include <functional>

#include "search/InsertSelText.h"
#include "search/MacroExpansion.h"
#include "search/SearchHistory.h"
#include "messages/MessageBox.h"

namespace tvx::document {
class HSRichEdit;
}

namespace tvx::search {

// FindText flags.
constexpr int kFindDown = 1;
constexpr int kFindWholeWord = 2;
constexpr int kFindMatchCase = 4;

// Editor positions; the whole text is 0 to its length.
struct SearchRange {
  int start = 0;
  int end = 0;
};

struct SearchState {
  // Copies of the option boxes CheckOpt(0..8).
  bool matchCase = false;
  bool wholeWord = false;
  bool consecutive = false;  // a run of directly adjacent occurrences counts as one
  bool all = false;          // overwritten by the run's argument
  bool fromStart = false;    // also switched by the engine
  bool inSelection = false;  // search only within `range`
  bool replaceMode = false;  // only the bar uses it
  bool trace = false;        // colour every found or replaced occurrence
  bool list = false;         // each field holds a ";"-separated list

  // The run.
  bool upward = false;
  bool replace = false;
  bool lastStepReplaced = false;  // the replace argument of the last successful step
  int findFlags = 0;              // kFindDown | kFindWholeWord | kFindMatchCase
  SearchRange range;              // SearchRange: the fragment captured by the bar, or the whole text
  int currentStart = 0;           // the last occurrence found, or the selection a step started from
  int currentEnd = 0;
  QString searchString;  // the item being processed, expanded
  QString replacement;   // its replacement, expanded
  int replacementLength = 0;  // in editor positions (a line break counts one)
  bool searchIsCr = false;
  int count = 0;        // occurrences (or list items) counted by the last run
  int foundInPass = 0;  // occurrences found since the current item started
  bool running = false;
  bool cancelled = false;  // the last all-occurrences pass was stopped with Esc
};

// Trace colours and the fragment background (the bar paints that one).
struct TraceColours {
  QColor found;
  QColor replaced;
  QColor fragment;
};
TraceColours TraceColoursFor(int bitsPerPixel);

// What the engine needs from the window around it. Empty callbacks do nothing.
struct SearchContext {
  document::HSRichEdit* edit = nullptr;  // TextCmd
  messages::MessageHost messages;           // result boxes; focusBack returns the focus where it was
  std::function<QString()> searchText;   // FindString(0), as typed
  std::function<QString()> replaceText;  // FindString(1), as typed
  std::function<OptionValues()> options;       // the nine boxes
  std::function<void(bool on)> showFromStart;  // CheckOpt(4) follows the from-start flag
  MacroContext macros;
  // Polled between occurrences of an all-occurrences pass; true stops it. Empty:
  // KeyStateEscapePoll().
  std::function<bool()> escapePressed;
  std::function<void(const QString& text, qint64 value, qint64 maximum)> progress;
  std::function<void()> hideProgress;
  std::function<void(const QString& text)> statusCaption;  // SetLCaption; empty text: the normal one
  std::function<void(bool on)> busyPointer;
  std::function<void(bool ready)> documentReady;  // false while a run is going on
  BusyFeedback insertFeedback;          // shown by InsertSelText in a single replace step
  std::function<void(bool replaceRun)> addToHistory;
  std::function<bool()> focusInPanel;  // the keyboard focus is in the search bar or its panel
  std::function<void()> focusToPanel;  // gives it back to the field that had it
  std::function<void()> positionChanged;   // ShowLabelPozText
  std::function<void(bool on)> autoKeyDown;  // selection changes leave the position label alone
  // true: the document's keyboard layout; false: the saved one back.
  std::function<void(bool documentLayout)> switchKeyboardLayout;
  std::function<void()> processEvents;  // empty: QCoreApplication::processEvents
  int colourDepth = 32;                 // the screen's bits per pixel, read once at start-up
};

// Copies the nine boxes into the state.
void ReadSearchOptions(SearchState& state, const OptionValues& options);
// Sets the from-start flag and the box that shows it.
void SetFromStart(SearchState& state, const SearchContext& ctx, bool on);

// One run: F3 and friends, the bar's buttons, Enter in a field.
void FindReplace(SearchState& state, const SearchContext& ctx, bool upward, bool replace, bool all);

// One step of a run with the current item: the position found, or -1.
int FindNextOccurrence(SearchState& state, const SearchContext& ctx);
// Finds the occurrence a step goes to (a run of them with " Подряд") and selects it,
// except when all occurrences are only counted. The position found, or -1.
int FindAndSelect(SearchState& state, const SearchContext& ctx);
// Every occurrence of the current item from where the state stands; tag is the item's
// "n:m" in list mode. Returns the number handled; Esc stops it (state.cancelled).
int FindReplaceAll(SearchState& state, const SearchContext& ctx, const QString& tag);

// Escape as the key tracker saw it since the run began (or held down now); lets pending
// events through now and then so that the press can arrive.
std::function<bool()> KeyStateEscapePoll();

}  // namespace tvx::search
