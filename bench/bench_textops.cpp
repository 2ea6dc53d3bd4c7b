// Sorting 1,000,000 Russian lines of 20 to 80 characters:
//   SortText1M/ours     - SortLines as text (Russian order, case ignored)
//   SortText1M/gnusort  - LC_ALL=ru_RU.UTF-8 sort -f, file to file, as a child process
//   SortExact1M/ours    - SortLines by code point
//   SortExact1M/gnusort - LC_ALL=C sort, file to file, as a child process
// Each "ours" result is checked once: every line is still there, and for the exact sort
// the keys come in code-point order. The ratios to sort(1) are printed at the end.
// A multi-replace row of 20 pairs over 10 MB (UTF-8) of Russian and Latin text:
//   MultiReplace10MB/ours   - ApplyMultiReplace on the text in memory
//   MultiReplace10MB/sed    - LC_ALL=C sed with the same 20 s/.../.../g, file to file, as a
//                             child process; its output is checked against ours
//   MultiReplace10MB/window - the whole command in a shown editor: the selection's text out,
//                             the row applied, the result in as one Undo step, painted
// Run in Release, e.g.:
//   build/bench/bench_textops --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "document/HSRichEdit.h"
#include "document/TextMirror.h"
#include "search/InsertSelText.h"
#include "search/MultiReplace.h"
#include "textops/LineEditing.h"
#include "textops/LineOperations.h"
#include "textops/SortLines.h"

namespace {

using tvx::textops::SortKind;
using tvx::textops::SortLines;

// Both MakeLines and Check use this count; after the sort, Check wants exactly this many pieces
// between CRs.
constexpr int kLineCount = 1'000'000;

// Lines of 20 to 80 characters: Russian words in both cases, some punctuation and digits.
QString MakeLines() {
  // Mixed-case words, "ё"/"Ё", digits and punctuation mean that the case-ignoring text sort and
  // the code-point sort put many lines in different orders.
  static const char16_t* const kWords[] = {
      u"текст", u"строка", u"Редактор", u"файл", u"замена", u"программа", u"документ", u"абзац", u"Москва",
      u"сохранить", u"открыть", u"и", u"в", u"на", u"не", u"что", u"это", u"—", u"«цитата»", u"2024", u"(см.",
      u"п.", u"3)", u"кодировка", u"шрифт", u"список", u"меню", u"данные,", u"конец.", u"Панель", u"буфер",
      u"обмена", u"выделение", u"курсор", u"ёлка", u"Ещё", u"жёлтый", u"ЭКРАН", u"щука", u"объём", u"юг",
      u"яблоко", u"Ящик", u"цель", u"хор", u"фильм", u"убрать", u"тёмный", u"сорт", u"речь"};
  constexpr int kWordCount = int(sizeof(kWords) / sizeof(kWords[0]));
  // With a fixed seed, every run and both sort kinds get the same million lines.
  std::mt19937 rng(20250301);
  QString text;
  // Line lengths average (20 + 80) / 2 = 50 characters, plus one separator, which is 51. Reserving
  // 52 per line keeps the buffer from growing during the build.
  text.reserve(qsizetype(kLineCount) * 52);
  for (int i = 0; i < kLineCount; ++i) {
    if (i > 0) text += u'\n';
    const qsizetype start = text.size();
    // rng() % 61 gives 0..60, so line lengths are 20..80.
    const int length = 20 + int(rng() % 61);
    // Words until the length is passed, then cut to it.
    while (text.size() - start < length) {
      // Words are separated by a space; nothing goes before the first word.
      if (text.size() > start) text += u' ';
      text += QStringView(kWords[rng() % kWordCount]);
    }
    // The cut can leave a line ending in a space: with length 20 and 19 characters so far, the
    // loop adds a space and a whole word, and truncating to 20 keeps only that space.
    text.truncate(start + length);
  }
  return text;
}

struct Fixture {
  Fixture() {
    const QString lines = MakeLines();
    path = dir.filePath(QStringLiteral("lines.txt"));
    QFile file(path);
    // Lines are joined by LF and the file gets one final newline, so sort(1) reads every line as
    // terminated. The editor's copy below has no trailing separator.
    if (file.open(QIODevice::WriteOnly)) file.write(lines.toUtf8() + '\n');
    text = lines;
    // With CR only between lines and none at the end, splitting on CR gives exactly kLineCount
    // pieces. No piece is empty, because every line has at least 20 characters.
    text.replace(u'\n', u'\r');
  }
  QTemporaryDir dir;
  QString path;
  QString text;  // as the editor holds it: one CR between lines
};

// Data() creates the fixture on first use. main() resets it before the application goes, and its
// temporary folder goes with it.
std::unique_ptr<Fixture> g_fixture;

Fixture& Data() {
  if (!g_fixture) g_fixture = std::make_unique<Fixture>();
  return *g_fixture;
}

std::map<std::string, double> g_seconds;  // mean wall time per iteration, by benchmark name

// The previous collation name is copied into a std::string, because a later setlocale call may
// overwrite the buffer it returns. The old setting is put back whether the probe succeeds or not.
bool LocaleInstalled(const char* name) {
  const std::string old = std::setlocale(LC_COLLATE, nullptr);
  const bool ok = std::setlocale(LC_COLLATE, name) != nullptr;
  std::setlocale(LC_COLLATE, old.c_str());
  return ok;
}

// An empty text, or what went wrong.
std::string Check(const QString& sorted, SortKind kind) {
  const QStringList lines = sorted.split(u'\r');
  if (lines.size() != kLineCount) return "line count " + std::to_string(lines.size());
  // For the text sort only the line count is checked, not the order.
  if (kind != SortKind::Exact) return {};
  QString previous;
  for (const QString& line : lines) {
    QString key = line;
    // Order is checked on keys with spaces and tabs removed, so lines that differ only in blanks
    // compare equal here.
    key.remove(u' ').remove(u'\t');
    // Only BMP characters here: UTF-16 order is code-point order.
    if (key < previous) return "out of order: " + line.toStdString();
    previous = key;
  }
  return {};
}

// For each iteration, an unshared copy of the fixture's text is made while the timer is paused.
// Only SortLines is timed. The first result goes through Check, and a failure ends the benchmark
// before any mean is stored.
void BM_Ours(benchmark::State& state, SortKind kind, const std::string& name) {
  Fixture& d = Data();
  QElapsedTimer timer;
  double seconds = 0;
  bool checked = false;
  for (auto _ : state) {
    state.PauseTiming();
    QString text = d.text;
    // Without detach the copy would share its buffer with d.text. SortLines' first write would
    // then make the deep copy inside the timed part, and d.text would stay unsorted either way.
    text.detach();
    state.ResumeTiming();
    timer.start();
    SortLines(text, kind);
    seconds += timer.nsecsElapsed() / 1e9;
    state.PauseTiming();
    if (!checked) {
      checked = true;
      const std::string error = Check(text, kind);
      if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
      }
    }
    state.ResumeTiming();
  }
  // This mean per iteration is what PrintSummary compares against sort(1).
  g_seconds[name] = seconds / double(state.iterations());
}

// Arguments are taken by value, so adding "-o out path" here leaves the caller's list alone.
void BM_GnuSort(benchmark::State& state, const char* locale, QStringList arguments, const std::string& name) {
  Fixture& d = Data();
  // The child gets this locale through LC_ALL, so a missing locale is reported here rather than
  // left to give a different order.
  if (!LocaleInstalled(locale)) {
    state.SkipWithError((std::string("locale ") + locale + " is not installed (scripts/install-deps makes it)").c_str());
    return;
  }
  const QString out = d.dir.filePath(QStringLiteral("sorted.txt"));
  // sort writes sorted.txt itself; that output is never read back.
  arguments << QStringLiteral("-o") << out << d.path;
  QElapsedTimer timer;
  double seconds = 0;
  for (auto _ : state) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
    process.setProcessEnvironment(env);
    // The timing includes starting the child process, not just the sort.
    timer.start();
    process.start(QStringLiteral("sort"), arguments);
    const bool ok = process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
                    process.exitCode() == 0;
    seconds += timer.nsecsElapsed() / 1e9;
    if (!ok) {
      state.SkipWithError(("sort failed: " + process.readAllStandardError().toStdString()).c_str());
      return;
    }
  }
  g_seconds[name] = seconds / double(state.iterations());
}

// LineOp1M: indent of every paragraph of the 1,000,000 lines in a shown editor, as the
// menu command does it (one Undo step, the text back in the view), until the view has
// painted; LineOp1MUndo: its Undo. The reference gives a bare QPlainTextEdit (the view
// class plain text is shown in) the same resulting text, or the original for Undo, with
// one setPlainText.
QString g_indented;  // what our indent left, for the reference

// A single shown editor serves all iterations. Each iteration reloads the text and selects all
// while paused. The timed part is the indent command, or its Undo, plus a forced repaint and the
// pending events.
void BM_LineOpOurs(benchmark::State& state, bool undo) {
  tvx::document::HSRichEdit edit;
  edit.resize(1000, 700);
  edit.show();
  QCoreApplication::processEvents();
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    edit.SetText(Data().text);
    edit.SelectAll();
    QCoreApplication::processEvents();
    // For the Undo case the indent is applied untimed first, so the timed part contains only the
    // Undo.
    if (undo) tvx::textops::ApplyLineOperation(edit, tvx::textops::kIndent, QString());
    state.ResumeTiming();
    QElapsedTimer timer;
    timer.start();
    if (undo) edit.Undo();
    else tvx::textops::ApplyLineOperation(edit, tvx::textops::kIndent, QString());
    // repaint() paints at once, and processEvents runs what the command left queued, so the view's
    // work counts toward the time.
    edit.RichEdithWnd()->repaint();
    QCoreApplication::processEvents();
    seconds += timer.nsecsElapsed() / 1e9;
  }
  // Only the last iteration's text is checked. Indent must change the size and Undo must restore
  // it. For example, in the indent run an unchanged size makes changed false, undo is false, and
  // the error is raised.
  const bool changed = edit.Mirror().size() != Data().text.size();
  if (changed == undo) state.SkipWithError("the text is not what the command should leave");
  // g_indented is filled only by LineOp1M/ours; both reference benchmarks depend on it.
  if (!undo) g_indented = edit.Mirror().toString();
  g_seconds[undo ? "LineOp1MUndo/ours" : "LineOp1M/ours"] = seconds / double(state.iterations());
}

void BM_LineOpReference(benchmark::State& state, bool undo) {
  // g_indented stays empty until the indent benchmark has finished.
  if (g_indented.isEmpty()) {
    state.SkipWithError("runs after LineOp1M/ours");
    return;
  }
  QPlainTextEdit view;
  view.setLineWrapMode(QPlainTextEdit::NoWrap);
  view.resize(1000, 700);
  view.show();
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Untimed, the view gets the starting text: the original for indent, or the indented text for
    // Undo. The timed part swaps in the other one.
    view.setPlainText(undo ? g_indented : Data().text);
    QCoreApplication::processEvents();
    state.ResumeTiming();
    QElapsedTimer timer;
    timer.start();
    view.setPlainText(undo ? Data().text : g_indented);
    view.repaint();
    QCoreApplication::processEvents();
    seconds += timer.nsecsElapsed() / 1e9;
  }
  g_seconds[undo ? "LineOp1MUndo/reference" : "LineOp1M/reference"] = seconds / double(state.iterations());
}

// ---- multi-replace

// Pairs without ";", "=", "#" or characters sed would read as a pattern or a delimiter.
constexpr std::pair<const char16_t*, const char16_t*> kReplacePairs[] = {
    {u"the", u"зе"},       {u"and", u"энд"},      {u"текст", u"text"},  {u"строка", u"line"},
    {u"ing", u"инг"},      {u"ё", u"е"},          {u"Ё", u"Е"},         {u"qu", u"кв"},
    {u"sh", u"ш"},         {u"ch", u"ч"},         {u"ий", u"iy"},       {u"замена", u"replacement"},
    {u"ph", u"ф"},         {u"ck", u"к"},         {u"—", u"-"},         {u"«", u"<<"},
    {u"»", u">>"},         {u"Москва", u"Moscow"}, {u"ой", u"oy"},       {u"tion", u"ция"},
};

// This builds Latin and Russian lines of 40..100 characters with LF ends until their UTF-8 size
// reaches 10 MiB. It then builds the row and the matching sed script from kReplacePairs, and
// writes the text to a file.
struct ReplaceData {
  ReplaceData() {
    static const char16_t* const kWords[] = {
        u"the", u"quick", u"brown", u"fox", u"jumps", u"over", u"lazy", u"dog", u"and", u"string", u"nothing",
        u"action", u"check", u"phone", u"shape", u"chair", u"question", u"station", u"editor", u"текст", u"строка",
        u"замена", u"Москва", u"новый", u"большой", u"синий", u"ёж", u"Ёлка", u"—", u"«цитата»", u"данные,",
        u"курсор", u"документ", u"и", u"в", u"на", u"2024", u"конец."};
    constexpr int kWordCount = int(sizeof(kWords) / sizeof(kWords[0]));
    std::mt19937 rng(20250302);
    qsizetype bytes = 0;
    while (bytes < 10 * 1024 * 1024) {
      const qsizetype start = text.size();
      const int length = 40 + int(rng() % 61);
      while (text.size() - start < length) {
        if (text.size() > start) text += u' ';
        text += QStringView(kWords[rng() % kWordCount]);
      }
      // Each line's UTF-8 size is measured from its own start, plus 1 for its '\n'; Cyrillic
      // letters count as 2 bytes.
      bytes += QStringView(text).sliced(start).toUtf8().size() + 1;
      text += u'\n';
    }
    QStringList search, replace;
    // Each pair adds one search string, one replacement and its own "-e s/from/to/g", all in
    // kReplacePairs order.
    for (const auto& [from, to] : kReplacePairs) {
      search << QString::fromUtf16(from);
      replace << QString::fromUtf16(to);
      sedArguments << QStringLiteral("-e") << QStringLiteral("s/%1/%2/g").arg(search.back(), replace.back());
    }
    // The row holds the 20 search strings joined by ';', then " = ", then the 20 replacements
    // joined by ';'.
    content = search.join(u';') + QStringLiteral(" = ") + replace.join(u';');
    path = dir.filePath(QStringLiteral("text.txt"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
  }
  QTemporaryDir dir;
  QString path;
  QString text;  // LF line ends
  QString content;
  QStringList sedArguments;
  // BM_MultiReplaceOurs sets this field. It stays empty until then, and both the sed and window
  // benchmarks need it.
  QString ours;  // the result of ApplyMultiReplace, to check sed's against
};

std::unique_ptr<ReplaceData> g_replace;

ReplaceData& Replace() {
  if (!g_replace) g_replace = std::make_unique<ReplaceData>();
  return *g_replace;
}

void BM_MultiReplaceOurs(benchmark::State& state) {
  ReplaceData& d = Replace();
  const tvx::search::MacroContext macros;
  double seconds = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    QString result = tvx::search::ApplyMultiReplace(d.content, d.text, macros);
    seconds += timer.nsecsElapsed() / 1e9;
    // DoNotOptimize keeps the compiler from discarding the result.
    benchmark::DoNotOptimize(result.data());
    state.PauseTiming();
    // The move happens with the timer paused, so releasing the previous result's buffer is not
    // timed.
    d.ours = std::move(result);
    state.ResumeTiming();
  }
  // The check only confirms the row changed something; correctness is judged against sed
  // afterwards.
  if (d.ours == d.text) state.SkipWithError("the row changed nothing");
  // This counter is in MiB, so the 10 MiB of text reports about 10.
  state.counters["MB"] = double(d.text.toUtf8().size()) / (1024.0 * 1024.0);
  g_seconds["MultiReplace10MB/ours"] = seconds / double(state.iterations());
}

void BM_MultiReplaceSed(benchmark::State& state) {
  ReplaceData& d = Replace();
  if (d.ours.isEmpty()) {
    state.SkipWithError("runs after MultiReplace10MB/ours");
    return;
  }
  const QString out = d.dir.filePath(QStringLiteral("sed-out.txt"));
  double seconds = 0;
  for (auto _ : state) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Under LC_ALL=C, sed works on bytes, so each pair is matched as its UTF-8 byte sequence.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(out);
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("sed"), d.sedArguments + QStringList{d.path});
    const bool ok = process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
                    process.exitCode() == 0;
    seconds += timer.nsecsElapsed() / 1e9;
    if (!ok) {
      state.SkipWithError(("sed failed: " + process.readAllStandardError().toStdString()).c_str());
      return;
    }
  }
  QFile result(out);
  // d.ours keeps LF line ends like the file, so sed's output is compared directly.
  if (!result.open(QIODevice::ReadOnly) || QString::fromUtf8(result.readAll()) != d.ours)
    state.SkipWithError("sed's result differs from ours");
  g_seconds["MultiReplace10MB/sed"] = seconds / double(state.iterations());
}

void BM_MultiReplaceWindow(benchmark::State& state) {
  ReplaceData& d = Replace();
  tvx::document::HSRichEdit edit;
  edit.resize(1000, 700);
  edit.show();
  QCoreApplication::processEvents();
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    edit.SetText(d.text);
    edit.SelectAll();
    QCoreApplication::processEvents();
    state.ResumeTiming();
    QElapsedTimer timer;
    timer.start();
    // The timed part is the whole command: the selected text out, the row applied, the result put
    // back, and the view painted.
    const QString result = tvx::search::ApplyMultiReplace(d.content, edit.SelText(), {});
    tvx::search::InsertSelText(edit, result, true);
    edit.RichEdithWnd()->repaint();
    QCoreApplication::processEvents();
    seconds += timer.nsecsElapsed() / 1e9;
  }
  // The editor holds CR line ends, so the expected text converts LF to CR. Only the last
  // iteration's text is checked.
  QString expected = d.ours;
  expected.replace(u'\n', u'\r');
  if (edit.Mirror().toString() != expected) state.SkipWithError("the editor holds another text");
  g_seconds["MultiReplace10MB/window"] = seconds / double(state.iterations());
}

// Each line is printed only when both of its results exist; ratios are ours divided by the other.
void PrintSummary() {
  for (const char* what : {"LineOp1M", "LineOp1MUndo"}) {
    const std::string ours = std::string(what) + "/ours", reference = std::string(what) + "/reference";
    if (!g_seconds.count(ours) || !g_seconds.count(reference)) continue;
    std::printf("%s: ours %.3f s, reference %.3f s, ratio %.2fx (bar <= 2x)\n", what, g_seconds[ours],
                g_seconds[reference], g_seconds[ours] / g_seconds[reference]);
  }
  if (g_seconds.count("MultiReplace10MB/ours") && g_seconds.count("MultiReplace10MB/sed"))
    std::printf("MultiReplace10MB: ours %.3f s, sed %.3f s, ratio %.2fx (bar <= 3x)\n",
                g_seconds["MultiReplace10MB/ours"], g_seconds["MultiReplace10MB/sed"],
                g_seconds["MultiReplace10MB/ours"] / g_seconds["MultiReplace10MB/sed"]);
  if (g_seconds.count("MultiReplace10MB/window") && g_seconds.count("MultiReplace10MB/sed"))
    std::printf("MultiReplace10MB: the whole command in the editor %.3f s, %.2fx sed\n",
                g_seconds["MultiReplace10MB/window"],
                g_seconds["MultiReplace10MB/window"] / g_seconds["MultiReplace10MB/sed"]);
  for (const char* what : {"SortText1M", "SortExact1M"}) {
    const std::string ours = std::string(what) + "/ours", tool = std::string(what) + "/gnusort";
    if (!g_seconds.count(ours) || !g_seconds.count(tool)) continue;
    std::printf("%s: ours %.3f s, gnusort %.3f s, ratio %.2fx (bar <= 1.5x)\n", what, g_seconds[ours],
                g_seconds[tool], g_seconds[ours] / g_seconds[tool]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // This is set unconditionally, so any QT_QPA_PLATFORM from the environment is overridden.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Every benchmark runs 3 iterations, reported in milliseconds of real time. The extra arguments
  // are passed on to RegisterBenchmark, which binds them to the function.
  const auto add = [](const char* name, auto&&... args) {
    return benchmark::RegisterBenchmark(name, std::forward<decltype(args)>(args)...)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  };
  // The benchmarks run in the order registered. The LineOp references need LineOp1M/ours to have
  // run first, and the sed and window multi-replace runs need MultiReplace10MB/ours first.
  add("SortText1M/gnusort", BM_GnuSort, "ru_RU.UTF-8", QStringList{QStringLiteral("-f")}, "SortText1M/gnusort");
  add("SortText1M/ours", BM_Ours, SortKind::Text, "SortText1M/ours");
  add("SortExact1M/gnusort", BM_GnuSort, "C", QStringList{}, "SortExact1M/gnusort");
  add("SortExact1M/ours", BM_Ours, SortKind::Exact, "SortExact1M/ours");
  add("LineOp1M/ours", BM_LineOpOurs, false);
  add("LineOp1M/reference", BM_LineOpReference, false);
  add("LineOp1MUndo/ours", BM_LineOpOurs, true);
  add("LineOp1MUndo/reference", BM_LineOpReference, true);
  add("MultiReplace10MB/ours", BM_MultiReplaceOurs);
  add("MultiReplace10MB/sed", BM_MultiReplaceSed);
  add("MultiReplace10MB/window", BM_MultiReplaceWindow);
  benchmark::RunSpecifiedBenchmarks();
  PrintSummary();
  std::fflush(stdout);
  benchmark::Shutdown();
  // Both fixtures are destroyed here, while the QApplication still exists, and their temporary
  // folders are removed.
  g_fixture.reset();
  g_replace.reset();
  return 0;
}
