#include "search/SearchEngine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "document/HSRichEdit.h"
#include "document/TextMirror.h"
#include "platform/KeyState.h"
#include "search/EditorBatch.h"
#include "messages/Catalogs.h"

namespace tvx::search {

namespace {

using document::HSRichEdit;
using document::TextMirror;

constexpr int kResultCatalog = 11;
constexpr qint64 kProgressIntervalMs = 30;  // the display cannot follow every occurrence
constexpr qint64 kEventIntervalMs = 40;

template <typename F, typename... Args>
void Call(const F& f, Args&&... args) {
  if (f) f(std::forward<Args>(args)...);
}

void ProcessEvents(const SearchContext& ctx) {
  if (ctx.processEvents) ctx.processEvents();
  else QCoreApplication::processEvents();
}

// A pattern as FindText sees it: every line end is the one CR a paragraph end is.
QString FindForm(const QString& text) {
  QString out = text;
  out.replace(QLatin1String("\r\n"), QLatin1String("\r"));
  out.replace(u'\n', u'\r');
  out.replace(QChar::ParagraphSeparator, u'\r');
  return out;
}

// What the editor keeps of an inserted text, in the same form.
QString EditorForm(const QString& text) {
  return FindForm(document::HasKeptOutChars(text) ? document::WithoutKeptOutChars(text) : text);
}

int TextEnd(const HSRichEdit& edit) { return int(edit.Mirror().size()); }

// HSRichEdit::FindText over another copy of the text; needle in FindForm.
int FindInMirror(const TextMirror& text, const QString& needle, int flags, int from, int to) {
  if (needle.isEmpty()) return -1;
  const int end = int(text.size());
  const auto clampPos = [end](int pos) { return (pos == -1 || pos > end) ? end : std::max(pos, 0); };
  const Qt::CaseSensitivity cs = (flags & kFindMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
  const bool wholeWord = flags & kFindWholeWord;
  if (flags & kFindDown) {
    const int limit = (to == -1) ? end : std::clamp(to, 0, end);
    return int(text.indexOf(needle, clampPos(from), limit, cs, wholeWord));
  }
  return int(text.lastIndexOf(needle, clampPos(from), cs, wholeWord));
}

// find(flags, from, to) -> start of the occurrence, as FindText answers.
using Finder = std::function<int(int flags, int from, int to)>;

struct Occurrence {
  int position = -1;  // where the search hit
  int start = 0;      // the whole run of adjacent occurrences with " Подряд"
  int end = 0;
};

// The occurrence the next step goes to, from the state's current bounds.
Occurrence Locate(const SearchState& st, int needleLength, const Finder& find) {
  const bool down = !st.upward;
  // A replace step right after a find replaces what the find left selected.
  const int from = (down && (!st.replace || st.lastStepReplaced)) ? st.currentEnd : st.currentStart;
  int p = find(st.findFlags, from, st.range.end);
  if (st.upward && st.inSelection && p < st.range.start) p = -1;
  if (p < 0) return {};
  Occurrence occ{p, p, p + needleLength};
  if (st.consecutive) {
    // Runs stay within the range, as single occurrences do.
    if (down) {
      for (int q = find(st.findFlags, occ.end, st.range.end); q == occ.end;
           q = find(st.findFlags, occ.end, st.range.end))
        occ.end = q + needleLength;
    } else {
      for (int q = find(st.findFlags, occ.start, -1); q >= st.range.start && q + needleLength == occ.start;
           q = find(st.findFlags, occ.start, -1))
        occ.start = q;
    }
  }
  return occ;
}

// Where a step starts: from the start or end of the range, or from the selection.
void PrepareStep(SearchState& st, HSRichEdit& edit) {
  if (st.fromStart) {
    // The control has no closing paragraph mark to step over: an upward search from the
    // end starts at the very end.
    if (st.upward) {
      if (!st.inSelection) edit.SetSelection(-1, -1);
      st.currentStart = st.currentEnd = st.range.end;
    } else {
      st.currentStart = st.currentEnd = st.range.start;
      if (st.inSelection && st.count == 0) edit.SetSelLength(0);
    }
    return;
  }
  if (st.foundInPass == 0) edit.GetSelection(st.currentStart, st.currentEnd);
  if (!st.inSelection) return;
  if (st.upward) {
    if (st.range.end < st.currentStart) st.currentStart = st.currentEnd = st.range.end;
  } else if (st.currentEnd < st.range.start) {
    st.currentEnd = st.currentStart = st.range.start;
  }
}

// The occurrence [start, end) has been replaced. The next step starts behind the
// replacement, and the range's end follows the text, so that a longer replacement does
// not push the range's last occurrences out of it nor a shorter one pull text in.
//
// Replacing CR by nothing needs no step over a final mark here: the control's last
// paragraph has no mark, so joining the lines ends when the last CR is gone.
void AfterReplacement(SearchState& st, int start, int end) {
  if (start < st.range.end)
    st.range.end = st.range.end > end ? st.range.end + st.replacementLength - (end - start)
                                      : start + st.replacementLength;
  st.currentEnd = st.currentStart + st.replacementLength;
}

bool FocusInPanel(const SearchContext& ctx) { return ctx.focusInPanel && ctx.focusInPanel(); }

void ReturnFocusToPanel(const SearchContext& ctx, bool wasInPanel) {
  if (wasInPanel) Call(ctx.focusToPanel);
}

// The progress display of an all-occurrences pass.
class PassProgress {
 public:
  PassProgress(const SearchContext& ctx, QString status) : ctx_(ctx), status_(std::move(status)) {}

  void start(qint64 maximum) {
    Call(ctx_.progress, status_, qint64(0), maximum);
    timer_.start();
  }
  void step(int done, qint64 value, qint64 maximum, bool force = false) {
    if (!ctx_.progress || (!force && timer_.elapsed() < kProgressIntervalMs)) return;
    timer_.restart();
    ctx_.progress(status_ + u' ' + QString::number(done) + messages::CatalogEntry(9, 10), value, maximum);
  }

 private:
  const SearchContext& ctx_;
  QString status_;
  QElapsedTimer timer_;
};

QString ResultText(int item, const QStringList& values = {}) {
  return messages::CatalogText(kResultCatalog, item, values);
}

// The message box (if any) that ends a run.
void Report(SearchState& st, const SearchContext& ctx, const QString& rawSearch, const QString& rawReplace,
            const QString& place, int lastResult) {
  using platform::MsgButtons;
  using platform::MsgIcon;
  if (rawSearch.isEmpty()) {
    messages::ShowMessage(ctx.messages, ResultText(0), MsgIcon::Information);
    return;
  }
  const QString count = QString::number(st.count);
  if (st.all) {
    QString text;
    if (st.count > 0) {
      text = st.replace ? ResultText(10, {count, rawSearch, rawReplace, place})
                        : ResultText(9, {count, rawSearch, place});
      Call(ctx.statusCaption, text);
      st.count = 0;
    } else {
      text = st.replace ? ResultText(8, {rawSearch, place}) : ResultText(7, {rawSearch, place});
    }
    if (st.cancelled) {
      messages::ShowMessage(ctx.messages, text + QLatin1String("\r\n\r\n") + messages::CatalogEntry(13, 1),
                         MsgIcon::Question, MsgButtons::YesNo);
      messages::EscapeConsumed() = false;
    } else {
      messages::ShowMessage(ctx.messages, text, MsgIcon::Information);
    }
    SetFromStart(st, ctx, true);
    return;
  }
  if (lastResult != -1) return;  // a successful step says nothing
  QString text;
  if (st.replace)
    text = st.count > 0 ? ResultText(6, {rawSearch, place, rawReplace, count}) : ResultText(5, {rawSearch, place});
  else
    text = st.count > 0 ? ResultText(4, {rawSearch, place, count}) : ResultText(3, {rawSearch, place});
  st.count = 0;
  messages::ShowMessage(ctx.messages, text, MsgIcon::Information);
  SetFromStart(st, ctx, true);
}

}  // namespace

TraceColours TraceColoursFor(int bitsPerPixel) {
  if (bitsPerPixel > 8) return {QColor(192, 192, 255), QColor(255, 192, 255), QColor(224, 224, 224)};
  return {QColor(0, 255, 255), QColor(255, 0, 255), QColor(192, 192, 192)};
}

void ReadSearchOptions(SearchState& st, const OptionValues& options) {
  st.matchCase = options[kOptMatchCase];
  st.wholeWord = options[kOptWholeWord];
  st.consecutive = options[kOptConsecutive];
  st.all = options[kOptAll];
  st.fromStart = options[kOptFromStart];
  st.inSelection = options[kOptFragment];
  st.replaceMode = options[kOptReplace];
  st.trace = options[kOptTrace];
  st.list = options[kOptList];
}

void SetFromStart(SearchState& st, const SearchContext& ctx, bool on) {
  st.fromStart = on;
  Call(ctx.showFromStart, on);
}

std::function<bool()> KeyStateEscapePoll() {
  auto timer = std::make_shared<QElapsedTimer>();
  timer->start();
  return [timer] {
    if (timer->elapsed() >= kEventIntervalMs) {
      QCoreApplication::processEvents();
      timer->restart();
    }
    const platform::KeyState& keys = platform::KeyState::instance();
    return keys.escapePressed() || keys.isDown(Qt::Key_Escape);
  };
}

int FindAndSelect(SearchState& st, const SearchContext& ctx) {
  HSRichEdit& edit = *ctx.edit;
  const QString& needle = st.searchString;
  const Occurrence occ = Locate(st, int(FindForm(needle).size()), [&](int flags, int from, int to) {
    return edit.FindText(needle, flags, from, to);
  });
  if (occ.position < 0) return -1;
  st.currentStart = occ.start;
  st.currentEnd = occ.end;
  if (st.all && !st.replace && !st.trace) return occ.position;  // find-all only counts
  const bool inPanel = FocusInPanel(ctx);
  edit.SetSelection(st.currentStart, st.currentEnd);
  if (st.trace && !st.replace) edit.SetSelBackColor(TraceColoursFor(ctx.colourDepth).found);
  ReturnFocusToPanel(ctx, inPanel);
  return occ.position;
}

int FindNextOccurrence(SearchState& st, const SearchContext& ctx) {
  HSRichEdit& edit = *ctx.edit;
  PrepareStep(st, edit);
  const int p = FindAndSelect(st, ctx);
  if (p == -1) return -1;
  ++st.foundInPass;
  SetFromStart(st, ctx, false);
  st.lastStepReplaced = st.replace;
  if (!st.replace) return p;
  const int start = st.currentStart, end = st.currentEnd;
  const QString replacement = EditorForm(st.replacement);
  if (st.trace || !st.all) {
    const bool inPanel = FocusInPanel(ctx);
    InsertSelText(edit, replacement, true, ctx.insertFeedback);
    if (st.trace) edit.SetSelBackColor(TraceColoursFor(ctx.colourDepth).replaced);
    ReturnFocusToPanel(ctx, inPanel);
  } else {
    InsertSelText(edit, replacement, false);
  }
  AfterReplacement(st, start, end);
  return p;
}

int FindReplaceAll(SearchState& st, const SearchContext& ctx, const QString& tag) {
  HSRichEdit& edit = *ctx.edit;
  QString status = messages::CatalogEntry(kResultCatalog, st.replace ? 12 : 11);
  if (st.list) status += tag;
  status += QLatin1String(" ...");
  PassProgress progress(ctx, status);
  progress.start(st.range.end);
  Call(ctx.autoKeyDown, true);
  ProcessEvents(ctx);
  const bool wasLocked = edit.Locked();
  edit.SetLocked(true);
  edit.TextLength(true);
  const std::function<bool()> escape = ctx.escapePressed ? ctx.escapePressed : KeyStateEscapePoll();
  const bool inPanel = FocusInPanel(ctx);
  const bool wasFromStart = st.fromStart;
  st.cancelled = false;

  // Replacements are worked out on a copy of the text, step by step as the document
  // would see them (whole words and runs judged on the text as it has become), and then
  // made in the document in one pass.
  const QString needle = FindForm(st.searchString);
  const QString replacement = EditorForm(st.replacement);
  std::optional<TextMirror> copy;
  if (st.replace) {
    copy.emplace();
    copy->assignText(edit.Mirror().toString());
  }
  const TextMirror& text = copy ? *copy : edit.Mirror();
  const Finder find = [&](int flags, int from, int to) { return FindInMirror(text, needle, flags, from, to); };
  std::vector<TextSpan> spans;  // in the text as the spans before each left it
  int result = 0;
  for (;;) {
    PrepareStep(st, edit);
    const Occurrence occ = Locate(st, int(needle.size()), find);
    if (occ.position < 0) break;
    st.currentStart = occ.start;
    st.currentEnd = occ.end;
    ++st.foundInPass;
    st.fromStart = false;
    st.lastStepReplaced = st.replace;
    if (st.replace) {
      spans.push_back({occ.start, occ.end - occ.start});
      copy->replace(occ.start, occ.end - occ.start, replacement);
      AfterReplacement(st, occ.start, occ.end);
    } else if (st.trace) {
      spans.push_back({occ.start, occ.end - occ.start});
    }
    ++result;
    progress.step(result, st.currentEnd, st.range.end);
    if (escape()) {
      messages::EscapeConsumed() = true;
      st.cancelled = true;
      break;
    }
  }
  progress.step(result, st.currentEnd, st.range.end, true);
  if (wasFromStart && !st.fromStart) Call(ctx.showFromStart, false);

  // The document catches up, and the selection ends where the last step would leave it.
  // The last trace colour goes through the control's own call, which also tells it that
  // the text now carries formats.
  const TraceColours colours = TraceColoursFor(ctx.colourDepth);
  if (!spans.empty()) {
    const TextSpan last = spans.back();
    if (st.replace) {
      ReplaceSpans(edit, spans, replacement, st.trace ? &colours.replaced : nullptr);
      const int end = last.start + int(replacement.size());
      edit.SetSelection(st.trace ? last.start : end, end);
      if (st.trace) edit.SetSelBackColor(colours.replaced);
    } else {
      spans.pop_back();
      ColourSpans(edit, spans, colours.found);
      edit.SetSelection(last.start, last.start + last.length);
      edit.SetSelBackColor(colours.found);
    }
    ReturnFocusToPanel(ctx, inPanel);
  }

  edit.SetLocked(wasLocked);
  Call(ctx.autoKeyDown, false);
  Call(ctx.hideProgress);
  Call(ctx.busyPointer, false);
  return result;
}

void FindReplace(SearchState& st, const SearchContext& ctx, bool upward, bool replace, bool all) {
  if (st.running) return;
  HSRichEdit& edit = *ctx.edit;
  Call(ctx.busyPointer, true);
  Call(ctx.documentReady, false);
  ReadSearchOptions(st, ctx.options ? ctx.options() : OptionValues{});
  const QString place = messages::CatalogEntry(kResultCatalog, st.inSelection ? 2 : 1);
  edit.BeginUndoGroup();
  st.upward = upward;
  st.replace = replace;
  st.all = all;
  st.findFlags = (st.wholeWord ? kFindWholeWord : 0) | (st.matchCase ? kFindMatchCase : 0) | (upward ? 0 : kFindDown);
  if (!st.inSelection) {
    const bool partly = !edit.IsLoadAllText();
    edit.TextLength(true);
    if (partly) Call(ctx.positionChanged);
    st.range = {0, TextEnd(edit)};
  }

  const QString rawSearch = ctx.searchText ? ctx.searchText() : QString();
  const QString rawReplace = (replace && ctx.replaceText) ? ctx.replaceText() : QString();
  MacroFlags& flags = ctx.macros.flags ? *ctx.macros.flags : ProcessMacroFlags();
  const auto expand = [&](const QString& text) { return ExpandMacros(text, ctx.macros); };
  QStringList searchItems, replaceItems;
  if (st.list) {
    {
      MacroFlagScope listMode(&MacroFlags::listModeOutput, true, flags);
      searchItems = expand(rawSearch).split(u';');
    }
    if (replace) {
      replaceItems = expand(rawReplace).split(u';');
      while (replaceItems.size() < searchItems.size()) replaceItems.append(QString());
    }
  } else {
    searchItems = {expand(rawSearch)};
    if (replace) replaceItems = {expand(rawReplace)};
  }

  Call(ctx.switchKeyboardLayout, true);
  if (all) st.count = 0;
  int selStart = 0, selEnd = 0;
  if (searchItems.size() > 1) edit.GetSelection(selStart, selEnd);

  st.running = true;
  platform::KeyState& keys = platform::KeyState::instance();
  const bool keysWereBusy = keys.busy();
  keys.setBusy(true);
  st.cancelled = false;
  int sum = 0;
  int lastResult = -1;
  const int items = int(searchItems.size());
  for (int i = 0; i < items; ++i) {
    if (i > 0) edit.SetSelection(selStart, selEnd);
    if (st.inSelection && st.list && st.count == 0) SetFromStart(st, ctx, true);
    st.foundInPass = 0;
    {
      MacroFlagScope listMode(&MacroFlags::listModeOutput, true, flags);
      st.searchString = expand(searchItems[i]);
      st.searchIsCr = st.searchString == QLatin1String("\r");
      if (replace) {
        st.replacement = expand(replaceItems[i]);
        st.replacementLength = int(EditorForm(st.replacement).size());
      }
    }
    if (all) {
      sum += FindReplaceAll(st, ctx, QString::number(i + 1) + u':' + QString::number(items));
      if (st.cancelled) {
        ProcessEvents(ctx);
        messages::EscapeConsumed() = true;
        break;
      }
    } else {
      lastResult = FindNextOccurrence(st, ctx);
      if (lastResult != -1) ++sum;
    }
  }

  Call(ctx.switchKeyboardLayout, false);
  edit.EndUndoGroup();
  st.count = sum;
  keys.setBusy(keysWereBusy);
  st.running = false;
  Call(ctx.positionChanged);

  Report(st, ctx, rawSearch, rawReplace, place, lastResult);

  Call(ctx.addToHistory, replace);
  if (all) Call(ctx.hideProgress);
  Call(ctx.documentReady, true);
  Call(ctx.busyPointer, false);
  ProcessEvents(ctx);
  Call(ctx.statusCaption, QString());
}

}  // namespace tvx::search
