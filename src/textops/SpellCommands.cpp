/*
 * Connects one window's spelling menu commands to the checker in SpellCheck. The scan draws
 * program marks over misspelt words; other commands step through those marks and report the
 * result. An interactive check walks the errors through the platform spelling dialog and edits the
 * text. PrepareChecker runs before each use of checker_: it opens the dictionaries once, rereads
 * the personal word file every time, and clears cached verdicts whenever either changes.
 * scannedGeneration_ records the editor's mark generation after a scan, so ShowResult can tell
 * whether the marks still come from it. current_ is StepError's 1-based position among the marks.
 */
#include "textops/SpellCommands.h"

#include <QElapsedTimer>
#include <QFile>
#include <QCoreApplication>

#include "document/HSRichEdit.h"
#include "document/TextMirror.h"
#include "host/StatusStrip.h"
#include "messages/Catalogs.h"
#include "messages/MessageBox.h"
#include "platform/AtomicFile.h"
#include "platform/KeyState.h"

namespace tvx::textops {

namespace {

using messages::CatalogEntry;
using messages::CatalogText;

// The least time, in milliseconds, between two event polls during a scan.
constexpr int kEventIntervalMs = 50;
// How much of the paragraph the spelling dialog shows on each side of the word.
constexpr int kContextChars = 120;

const QString& DialogTitle() {
  // Built once and shared by every dialog request.
  static const QString title = QStringLiteral("Проверка орфографии");
  return title;
}

}  // namespace

SpellCommands::SpellCommands(host::WindowContext& context) : FeatureModule(context) {
  OnMenu(QStringLiteral("mnu_OrfoScan"), [this] { Scan(); });
  OnMenu(QStringLiteral("mnu_OrfoScan_Next"), [this] { StepError(true); });
  OnMenu(QStringLiteral("mnu_OrfoScan_Prev"), [this] { StepError(false); });
  OnMenu(QStringLiteral("mnu_OrfoScan_Stat"), [this] { ShowResult(); });
  // mnu_Orfo runs mode 0 (spelling) and mnu_Gram runs mode 1.
  OnMenu(QStringLiteral("mnu_Orfo"), [this] { CheckSpellGram(0); });
  OnMenu(QStringLiteral("mnu_Gram"), [this] { CheckSpellGram(1); });
}

SpellCommands::~SpellCommands() = default;

QString SpellCommands::PersonalWordsPath() {
  // The path is rebuilt on every call, so a changed settings folder takes effect at once.
  return process().settings.paths.settingsFolder + u'/' + QLatin1String(kPersonalWordsFile);
}

bool SpellCommands::PrepareChecker() {
  // The Russian dictionary is required. When it cannot be opened, open reports in looked where it
  // searched, the user is told, and English is not tried. russian_ stays null, so the next call
  // tries again.
  if (!russian_) {
    QString looked;
    russian_ = process().spelling->open(QStringLiteral("ru_RU"), &looked);
    if (!russian_) {
      messages::ShowMessage(ctx_.messages(), CatalogText(6, 16, {looked}), platform::MsgIcon::Warning);
      return false;
    }
    checker_.russian = russian_.get();
    checker_.verdicts.clear();
  }
  // English is attempted only once, even if it fails. A null english_ leaves checker_.english
  // null, and Latin words then count as right.
  if (!englishTried_) {
    // Without an English dictionary, Latin words are left alone.
    englishTried_ = true;
    english_ = process().spelling->open(QStringLiteral("en_US"), nullptr);
    checker_.english = english_.get();
    checker_.verdicts.clear();
  }
  // Another window may have added words since.
  QFile file(PersonalWordsPath());
  QSet<QString> personal;
  // A missing or unreadable file gives an empty set. Comparing the sets keeps the verdict cache
  // whenever the list has not changed.
  if (file.open(QIODevice::ReadOnly)) personal = ParsePersonalWords(file.readAll());
  if (personal != checker_.personal) {
    checker_.personal = std::move(personal);
    checker_.verdicts.clear();
  }
  return true;
}

bool SpellCommands::SavePersonalWords() {
  QString error;
  // On failure the message carries the file path and the error text from the atomic write.
  if (platform::writeFileAtomically(PersonalWordsPath(), PersonalWordsFile(checker_.personal), &error)) return true;
  messages::ShowMessage(ctx_.messages(), CatalogText(14, 10, {PersonalWordsPath()}) + QStringLiteral("\r\n") + error,
                        platform::MsgIcon::Warning);
  return false;
}

void SpellCommands::Scan() {
  host::ProcessState& p = process();
  // Nothing runs while the document is not ready or a search is busy. The result is shown only
  // after a scan that actually ran; the -1 path has already shown its message.
  if (!p.documentReady || p.busyWithSearch) return;
  if (SetCheckSpelling() == 0) ShowResult();
}

int SpellCommands::SetCheckSpelling() {
  host::ProcessState& p = process();
  document::HSRichEdit& edit = TextCmd();
  const QString caption = CatalogEntry(6, 15);
  host::StatusStrip& status = ctx_.status();
  status.ShowProgress(0, 0, caption + QStringLiteral(" ..."));
  // The progress text goes; the document's state is shown in its place again.
  const auto done = [&status] {
    status.ClearProgress();
    status.SetLCaption(QString());
  };
  if (!PrepareChecker()) {
    done();
    return -1;
  }
  int start = 0, end = 0;
  edit.GetSelection(start, end);
  const bool selection = start != end;
  // With a selection, only its text is scanned and positions are made absolute through offset.
  // Otherwise the whole mirrored text is scanned from 0. maximum is the end of the progress range.
  const QString text = selection ? edit.TextInRange(start, end) : edit.Mirror().toString();
  const int offset = selection ? start : 0;
  const int maximum = offset + int(text.size());

  // The run keeps the window's input to itself, but Escape stops it.
  platform::KeyState& keys = platform::KeyState::instance();
  // The previous busy state is restored at the end instead of being cleared, so an outer holder
  // keeps it.
  const bool keysWereBusy = keys.busy();
  keys.setBusy(true);
  keys.clearEscapePressed();
  // processEvents inside stop can dispatch menu commands. With documentReady false, Scan and
  // CheckSpelling return at once instead of nesting.
  p.documentReady = false;
  bool stopped = false;
  QElapsedTimer sinceEvents;
  sinceEvents.start();
  bool polled = false;  // the first call looks at once: Escape may be down already
  const auto stop = [&](int reached, int found) {
    // Polls are at least kEventIntervalMs apart. FindSpellingErrors already asks only every 256
    // words, so this throttles large texts further.
    if (polled && sinceEvents.elapsed() < kEventIntervalMs) return false;
    polled = true;
    status.ShowProgress(offset + reached, maximum,
                        caption + u' ' + QString::number(found) + QStringLiteral(" (отмена - [Esc])"));
    QCoreApplication::processEvents();
    sinceEvents.restart();
    // Either a latched Escape press or the key being held down at this moment ends the run.
    stopped = keys.escapePressed() || keys.isDown(Qt::Key_Escape);
    return stopped;
  };
  // Errors found before Escape are still marked.
  const std::vector<SpellRange> errors = FindSpellingErrors(checker_, text, offset, stop);
  std::vector<std::pair<int, int>> marks;
  marks.reserve(errors.size());
  for (const SpellRange& r : errors) marks.emplace_back(r.start, r.end);
  // The new marks replace any earlier ones. The generation is read after setting them, so
  // ShowResult matches until the marks change again.
  edit.SetProgramMarks(std::move(marks));
  scannedGeneration_ = edit.MarksGeneration();
  status.ShowProgress(maximum, maximum,
                      caption + u' ' + QString::number(errors.size()) + QStringLiteral(" (отмена - [Esc])"));
  p.documentReady = true;
  keys.setBusy(keysWereBusy);
  // The flag makes ShowResult append CatalogEntry(13, 1) and ask a yes/no question instead of
  // showing plain information.
  if (stopped) messages::EscapeConsumed() = true;
  done();
  return 0;
}

void SpellCommands::StepError(bool forward) {
  document::HSRichEdit& edit = TextCmd();
  const auto& marks = edit.ProgramMarks();
  const int n = int(marks.size());
  if (n == 0) return;
  // Movement wraps around. With n = 3, forward goes 3→1, and from 0 or a stale value above n it
  // goes to 1. Backward goes 1→3, from 0 or above n it goes to 3, and 2→1. current_ is not reset
  // when the marks change; these range checks take care of that.
  if (forward)
    current_ = current_ >= n ? 1 : current_ + 1;
  else
    current_ = (current_ <= 1 || current_ > n) ? n : current_ - 1;
  const auto [start, end] = marks[size_t(current_ - 1)];
  edit.SetSelection(start, end);
}

void SpellCommands::ShowResult() {
  const document::HSRichEdit& edit = TextCmd();
  QString text;
  // The generation differs when no scan ran for this text (-1) or the marks changed after it.
  if (scannedGeneration_ != edit.MarksGeneration())
    text = CatalogEntry(6, 6);
  else if (edit.ProgramMarks().empty())
    text = CatalogEntry(6, 7);
  else
    text = CatalogText(6, 8, {QString::number(edit.ProgramMarks().size())});
  if (messages::EscapeConsumed()) {
    messages::ShowMessage(ctx_.messages(), text + QStringLiteral("\r\n\r\n") + CatalogEntry(13, 1),
                          platform::MsgIcon::Question, platform::MsgButtons::YesNo);
    // The flag is cleared after use, so the next result shows the plain message.
    messages::EscapeConsumed() = false;
  } else {
    messages::ShowMessage(ctx_.messages(), text, platform::MsgIcon::Information);
  }
}

// Any mode other than 0 only shows a warning; no grammar check is run.
void SpellCommands::CheckSpellGram(int mode) {
  if (mode == 0)
    CheckSpelling();
  else
    messages::ShowMessage(ctx_.messages(), CatalogText(6, 9, {CatalogEntry(6, 14)}), platform::MsgIcon::Warning);
}

void SpellCommands::CheckSpelling() {
  host::ProcessState& p = process();
  document::HSRichEdit& edit = TextCmd();
  // Read-only documents are refused because this check edits the text.
  if (!p.documentReady || p.busyWithSearch || edit.ReadOnly()) return;
  host::StatusStrip& status = ctx_.status();
  // The previous caption is put back on every exit.
  const QString oldCaption = status.statusCaption();
  status.SetLCaption(CatalogEntry(6, 5));
  if (!PrepareChecker()) {
    status.SetLCaption(oldCaption);
    return;
  }
  int selStart = 0, selEnd = 0;
  edit.GetSelection(selStart, selEnd);
  const bool selection = selStart != selEnd;
  const int from = selection ? selStart : 0;
  const QString text = selection ? edit.TextInRange(selStart, selEnd) : edit.Mirror().toString();
  // All errors are found once, in ascending order, before any edit. Each one is then moved by
  // shift, the net length change of earlier replacements.
  const std::vector<SpellRange> errors = FindSpellingErrors(checker_, text, from);

  QHash<QString, QString> replaceAll;
  QSet<QString> skipAll;
  int left = 0;
  int shift = 0;  // how far the replacements so far moved the text after them
  bool grouped = false;
  bool cancelled = false;
  // The first replacement opens an undo group, so every replacement of one run undoes together.
  // The group is closed after the loop only if it was opened.
  const auto replace = [&](int start, int end, const QString& with) {
    if (!grouped) {
      edit.BeginUndoGroup();
      grouped = true;
    }
    edit.ReplaceRange(start, end, with);
    // Replacing "нету" (4) with "нет" (3) makes shift -1, so a later error recorded at 20–25 is
    // read at 19–24.
    shift += int(with.size()) - (end - start);
  };
  for (const SpellRange& error : errors) {
    const int start = error.start + shift;
    const int end = error.end + shift;
    const QString word = edit.TextInRange(start, end);
    // After Cancel, every remaining error is counted as left without showing the dialog. Words
    // marked skip-all are counted the same way.
    if (cancelled || skipAll.contains(word)) {
      ++left;
      continue;
    }
    // An error that now passes is neither shown nor counted as left.
    if (IsWordCorrect(checker_, word)) continue;  // added to the dictionary meanwhile
    // Replace-all answers are applied again without asking.
    if (const auto it = replaceAll.constFind(word); it != replaceAll.constEnd()) {
      replace(start, end, *it);
      continue;
    }
    edit.SetSelection(start, end);
    // The word's paragraph, or as much of it as fits around the word.
    const int windowStart = std::max(0, start - kContextChars);
    QString context = edit.TextInRange(windowStart, end + kContextChars);
    int wordStart = start - windowStart;
    // The search begins just before the word, so a CR right before it still cuts the context.
    if (const qsizetype cr = wordStart > 0 ? context.lastIndexOf(u'\r', wordStart - 1) : -1; cr >= 0) {
      context.remove(0, cr + 1);
      wordStart -= int(cr) + 1;
    }
    if (const qsizetype cr = context.indexOf(u'\r', wordStart + word.size()); cr >= 0) context.truncate(cr);
    platform::SpellCheckRequest request;
    request.title = DialogTitle();
    request.word = word;
    request.context = context;
    request.wordStart = wordStart;
    request.suggestions = SpellSuggestions(checker_, word);
    const platform::SpellCheckAnswer answer = ctx_.messages().dialogs->spellCheck(request);
    switch (answer.action) {
      case platform::SpellAction::ReplaceAll:
        // Replace-all remembers the answer for later occurrences, then falls through to replace
        // this one too.
        replaceAll.insert(word, answer.replacement);
        [[fallthrough]];
      case platform::SpellAction::Replace:
        replace(start, end, answer.replacement);
        break;
      case platform::SpellAction::SkipAll:
        skipAll.insert(word);
        ++left;
        break;
      case platform::SpellAction::Skip:
        ++left;
        break;
      case platform::SpellAction::AddToDictionary:
        // The word is added to the checker and saved to the file at once. If the save fails, a
        // message is shown but the word stays known to this window. It is not counted as left.
        AddPersonalWord(checker_, word);
        SavePersonalWords();
        break;
      case platform::SpellAction::Cancel:
        cancelled = true;
        ++left;
        break;
    }
  }
  if (grouped) edit.EndUndoGroup();
  // A selection is extended by the total shift so it still covers the edited text. Otherwise the
  // caret returns to its first position.
  if (selection)
    edit.SetSelection(selStart, selEnd + shift);
  else
    edit.SetSelection(selStart, selStart);
  // left counts errors that were skipped, skipped-all or left after a cancel.
  if (left > 0)
    messages::ShowMessage(ctx_.messages(), CatalogText(6, 11, {QString::number(left)}), platform::MsgIcon::Information);
  status.SetLCaption(oldCaption);
  ctx_.SetFocusCurAll();
}

}  // namespace tvx::textops
