// Search and replace on a 10 MB Russian text (UTF-8 on disk) with 100 000 occurrences
// of one word and 10 000 of another:
//   ReplaceAll10MB/ours  - the editor holding the text, replace all from the start
//   ReplaceAll10MB/sed   - sed 's/word/other/g' on the same file, as a child process
//   FindAll10MB/ours     - find all (counting only) from the start
//   FindAll10MB/grep     - grep -o word file | wc -l, as a child process
//   TraceFind10k/ours    - find all with trace on: 10 000 occurrences coloured
//   TraceReplace10k/ours - replace all with trace on: 10 000 replacements coloured
// Each "ours" result is checked once: the replaced text equals sed's output, one Undo
// gives the original back, the counts equal grep's, the trace colours are in place and
// do not mark the document modified. The ratios to the tools are printed at the end.
// Run in Release, e.g.:
//   build-srch/bench/bench_search --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "document/HSRichEdit.h"
#include "document/TextMirror.h"
#include "platform/ScriptedDialogs.h"
#include "search/SearchEngine.h"

namespace {

using tvx::document::HSRichEdit;
namespace search = tvx::search;

constexpr qsizetype kFileBytes = 10'000'000;
constexpr int kWordCount = 100'000;
constexpr int kTraceCount = 10'000;
const QString kWord = QStringLiteral("поиск");
const QString kOther = QStringLiteral("находка");
const QString kTraceWord = QStringLiteral("окно");
const QString kTraceOther = QStringLiteral("ОКНО");

// Lines of 40 to 100 characters from a vocabulary that holds neither of the two words;
// the words are spread evenly over the text.
QString MakeText() {
  static const char16_t* const kVocabulary[] = {
      u"текст", u"строка", u"редактор", u"файл", u"замена", u"программа", u"документ", u"абзац",
      u"Москва", u"сохранить", u"открыть", u"и", u"в", u"на", u"не", u"что", u"это", u"—",
      u"«цитата»", u"2024", u"(см.", u"п.", u"3)", u"кодировка", u"шрифт", u"список", u"меню",
      u"данные,", u"конец.", u"Панель", u"буфер", u"обмена", u"выделение", u"курсор"};
  constexpr int kVocabularySize = int(sizeof(kVocabulary) / sizeof(kVocabulary[0]));
  std::mt19937 rng(20241213);
  QString text;
  text.reserve(kFileBytes / 2 + 1024);
  qsizetype bytes = 0;
  int words = 0, traces = 0;
  while (bytes < kFileBytes) {
    const qsizetype lineStart = text.size();
    const int length = 40 + int(rng() % 61);
    while (text.size() - lineStart < length) {
      if (text.size() > lineStart) {
        text += u' ';
        ++bytes;
      }
      QStringView word;
      if (words < kWordCount && qint64(words) * kFileBytes < qint64(bytes) * kWordCount) {
        word = kWord;
        ++words;
      } else if (traces < kTraceCount && qint64(traces) * kFileBytes < qint64(bytes) * kTraceCount) {
        word = kTraceWord;
        ++traces;
      } else {
        word = QStringView(kVocabulary[rng() % kVocabularySize]);
      }
      text += word;
      for (const QChar ch : word) bytes += ch.unicode() < 0x80 ? 1 : 2;
    }
    text += u'\n';
    ++bytes;
  }
  for (; words < kWordCount; ++words) text += kWord + u'\n';
  for (; traces < kTraceCount; ++traces) text += kTraceWord + u'\n';
  return text;
}

QString MirrorForm(QString text) { return text.replace(u'\n', u'\r'); }

struct Fixture {
  Fixture() {
    text = MakeText();
    path = dir.filePath(QStringLiteral("text.txt"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
    fileBytes = file.size();
    original = MirrorForm(text);

    edit = std::make_unique<HSRichEdit>();
    edit->resize(900, 700);
    edit->show();
    QCoreApplication::processEvents();
    ctx.edit = edit.get();
    ctx.messages.dialogs = &dialogs;
    ctx.searchText = [this] { return searchField; };
    ctx.replaceText = [this] { return replaceField; };
    ctx.options = [this] { return boxes; };
    ctx.showFromStart = [this](bool on) { boxes[search::kOptFromStart] = on; };
  }

  // The text as the user has it after opening the file: in the editor and laid out.
  void Load() {
    edit->SetText(text);
    edit->SetSelection(-1, -1);
    edit->SetSelection(0, 0);
    QCoreApplication::processEvents();
  }

  // A run from the start with " Регистр" on (the tools compare bytes); the count it
  // reported, or -1.
  int Run(const QString& what, const QString& with, bool replace, bool trace) {
    searchField = what;
    replaceField = with;
    boxes = {};
    boxes[search::kOptMatchCase] = true;
    boxes[search::kOptTrace] = trace;
    search::SetFromStart(state, ctx, true);
    search::FindReplace(state, ctx, false, replace, true);
    static const QRegularExpression count(QStringLiteral("всех \\((\\d+)\\)"));
    const QRegularExpressionMatch m = count.match(dialogs.shown().empty() ? QString() : dialogs.shown().back().text);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
  }

  QTemporaryDir dir;
  QString path;
  QString text;      // as written to the file
  QString original;  // as the editor holds it
  qint64 fileBytes = 0;
  std::unique_ptr<HSRichEdit> edit;
  tvx::platform::ScriptedDialogs dialogs;
  search::SearchState state;
  search::SearchContext ctx;
  search::OptionValues boxes{};
  QString searchField;
  QString replaceField;
};

std::unique_ptr<Fixture> g_fixture;  // made on first use, gone before the application

Fixture& Data() {
  if (!g_fixture) g_fixture = std::make_unique<Fixture>();
  return *g_fixture;
}

std::map<std::string, double> g_seconds;  // mean wall time per iteration, by benchmark name

// Runs program with arguments, its output into outPath; the output's first line, or an
// error text starting with "!".
QString RunTool(const QString& program, const QStringList& arguments, const QString& outPath) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  process.setProcessEnvironment(env);
  process.setStandardOutputFile(outPath);
  process.start(program, arguments);
  if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    return QStringLiteral("!") + program + QStringLiteral(" failed: ") + process.errorString();
  QFile out(outPath);
  if (!out.open(QIODevice::ReadOnly)) return QStringLiteral("!no output");
  return QString::fromUtf8(out.readLine()).trimmed();
}

void Record(benchmark::State& state, const std::string& name, double seconds) {
  g_seconds[name] = seconds / double(state.iterations());
  state.counters["MB"] = double(Data().fileBytes) / 1e6;
}

void Ratio(benchmark::State& state, const std::string& ours, const std::string& tool, const char* counter) {
  if (g_seconds.count(ours) && g_seconds.count(tool) && g_seconds[tool] > 0)
    state.counters[counter] = g_seconds[ours] / g_seconds[tool];
}

// Runs from a freshly loaded text, timed from the start of the run to its end; the first
// run's result is checked (an empty answer means right). The mean seconds per run, or -1
// when the check failed.
double TimedRuns(benchmark::State& state, Fixture& d, const QString& what, const QString& with, bool replace,
                 bool trace, const std::function<std::string(int count)>& check) {
  QElapsedTimer timer;
  double seconds = 0;
  bool checked = false;
  for (auto _ : state) {
    state.PauseTiming();
    d.Load();
    state.ResumeTiming();
    timer.start();
    const int count = d.Run(what, with, replace, trace);
    seconds += timer.nsecsElapsed() / 1e9;
    state.PauseTiming();
    if (!checked) {
      checked = true;
      const std::string error = check(count);
      if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return -1;
      }
    }
    state.ResumeTiming();
  }
  return seconds;
}

void BM_ReplaceAllSed(benchmark::State& state) {
  Fixture& d = Data();
  const QString out = d.dir.filePath(QStringLiteral("sed.txt"));
  QElapsedTimer timer;
  double seconds = 0;
  for (auto _ : state) {
    timer.start();
    const QString result = RunTool(QStringLiteral("sed"), {QStringLiteral("s/%1/%2/g").arg(kWord, kOther), d.path}, out);
    seconds += timer.nsecsElapsed() / 1e9;
    if (result.startsWith(u'!')) {
      state.SkipWithError(result.toStdString().c_str());
      return;
    }
  }
  Record(state, "ReplaceAll10MB/sed", seconds);
}

void BM_ReplaceAllOurs(benchmark::State& state) {
  Fixture& d = Data();
  QFile sedOut(d.dir.filePath(QStringLiteral("sed.txt")));
  if (!sedOut.open(QIODevice::ReadOnly)) {
    state.SkipWithError("run ReplaceAll10MB/sed first: its output is the expected text");
    return;
  }
  const QString expected = MirrorForm(QString::fromUtf8(sedOut.readAll()));
  const double seconds = TimedRuns(state, d, kWord, kOther, true, false, [&d, &expected](int count) {
    std::string error;
    if (count != kWordCount) error = "count " + std::to_string(count);
    else if (d.edit->Mirror().toString() != expected) error = "the text differs from sed's output";
    d.edit->Undo();
    if (error.empty() && (d.edit->Mirror().toString() != d.original || d.edit->CanUndo()))
      error = "one Undo does not give the original back";
    return error;
  });
  if (seconds < 0) return;
  Record(state, "ReplaceAll10MB/ours", seconds);
  Ratio(state, "ReplaceAll10MB/ours", "ReplaceAll10MB/sed", "x_sed");
}

void BM_FindAllGrep(benchmark::State& state) {
  Fixture& d = Data();
  const QString out = d.dir.filePath(QStringLiteral("grep.txt"));
  const QString command = QStringLiteral("grep -o '%1' '%2' | wc -l").arg(kWord, d.path);
  QElapsedTimer timer;
  double seconds = 0;
  for (auto _ : state) {
    timer.start();
    const QString result = RunTool(QStringLiteral("sh"), {QStringLiteral("-c"), command}, out);
    seconds += timer.nsecsElapsed() / 1e9;
    if (result != QString::number(kWordCount)) {
      state.SkipWithError(("grep counted " + result.toStdString()).c_str());
      return;
    }
  }
  Record(state, "FindAll10MB/grep", seconds);
}

void BM_FindAllOurs(benchmark::State& state) {
  Fixture& d = Data();
  d.Load();
  QElapsedTimer timer;
  double seconds = 0;
  for (auto _ : state) {
    timer.start();
    const int count = d.Run(kWord, QString(), false, false);
    seconds += timer.nsecsElapsed() / 1e9;
    if (count != kWordCount) {
      state.SkipWithError(("count " + std::to_string(count)).c_str());
      return;
    }
  }
  Record(state, "FindAll10MB/ours", seconds);
  Ratio(state, "FindAll10MB/ours", "FindAll10MB/grep", "x_grep");
}

// The background at a few occurrences of what, and the document's modified state.
bool TraceInPlace(Fixture& d, const QString& what, const QColor& colour) {
  const QString text = d.edit->Mirror().toString();
  int seen = 0;
  for (qsizetype at = text.indexOf(what); at >= 0 && seen < 50; at = text.indexOf(what, at + 997 * what.size())) {
    d.edit->SetSelection(int(at), int(at + what.size()));
    if (d.edit->SelBackColor() != colour) return false;
    ++seen;
  }
  return seen > 0;
}

void BM_Trace(benchmark::State& state, bool replace) {
  Fixture& d = Data();
  const search::TraceColours colours = search::TraceColoursFor(d.ctx.colourDepth);
  const double seconds = TimedRuns(state, d, kTraceWord, kTraceOther, replace, true, [&](int count) {
    std::string error;
    if (count != kTraceCount) error = "count " + std::to_string(count);
    else if (!TraceInPlace(d, replace ? kTraceOther : kTraceWord, replace ? colours.replaced : colours.found))
      error = "an occurrence is not coloured";
    else if (!replace && d.edit->Modified()) error = "colouring marked the document modified";
    return error;
  });
  if (seconds < 0) return;
  const std::string name = replace ? "TraceReplace10k/ours" : "TraceFind10k/ours";
  Record(state, name, seconds);
  state.counters["s"] = g_seconds[name];
}

void PrintSummary() {
  const auto line = [](const char* what, const std::string& ours, const std::string& tool, const char* bar) {
    if (!g_seconds.count(ours) || !g_seconds.count(tool)) return;
    std::printf("%s: ours %.3f s, %s %.3f s, ratio %.1fx (%s)\n", what, g_seconds[ours],
                tool.substr(tool.find('/') + 1).c_str(), g_seconds[tool], g_seconds[ours] / g_seconds[tool], bar);
  };
  line("ReplaceAll10MB", "ReplaceAll10MB/ours", "ReplaceAll10MB/sed", "bar <= 10x, aim 3x");
  line("FindAll10MB", "FindAll10MB/ours", "FindAll10MB/grep", "bar <= 3x");
  for (const char* name : {"TraceFind10k/ours", "TraceReplace10k/ours"})
    if (g_seconds.count(name)) std::printf("%s: %.3f s for %d occurrences (bar < 2 s)\n", name, g_seconds[name], kTraceCount);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The tools first: the ratios and the expected text come from them.
  benchmark::RegisterBenchmark("ReplaceAll10MB/sed", BM_ReplaceAllSed)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("ReplaceAll10MB/ours", BM_ReplaceAllOurs)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("FindAll10MB/grep", BM_FindAllGrep)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("FindAll10MB/ours", BM_FindAllOurs)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("TraceFind10k/ours", BM_Trace, false)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("TraceReplace10k/ours", BM_Trace, true)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RunSpecifiedBenchmarks();
  PrintSummary();
  std::fflush(stdout);
  benchmark::Shutdown();
  g_fixture.reset();
  return 0;
}
