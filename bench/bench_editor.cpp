// The editor with a 100 MB text: putting the text in until it is laid out and quiet
// against a bare setPlainText on the same Qt view class, and position queries on it.
//
// Each SetText100MB iteration runs in a child process with its own QApplication on the
// offscreen platform, so that time and peak memory (VmHWM) belong to that one load.
// The memory figures (MemoryParts100MB, ModelFloor100MB) are resident-size differences:
// run each alone, or a later one reuses what an earlier one freed, e.g.
//   build/bench/bench_editor --benchmark_filter='MemoryParts100MB/ours/'
// Run in Release, e.g.:
//   build/bench/bench_editor --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextDocument>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "ChildLoad.h"
#include "document/HSRichEdit.h"
#include "document/TextMirror.h"

namespace {

using tvx::document::HSRichEdit;

constexpr qsizetype kTextSize = 100'000'000;  // characters, as a 100 MB single-byte file

// Realistic lines of 40 to 120 characters in Russian and English, the same on every run.
QString MakeText(qsizetype size) {
  static const char16_t* const kWords[] = {
      u"текст", u"строка", u"редактор", u"файл", u"поиск", u"замена", u"кодировка", u"окно",
      u"программа", u"документ", u"абзац", u"Москва", u"сохранить", u"открыть", u"и", u"в",
      u"на", u"не", u"что", u"это", u"the", u"editor", u"holds", u"text", u"and", u"lines",
      u"of", u"window", u"program", u"document", u"search", u"replace", u"file", u"a", u"is",
      u"—", u"«цитата»", u"2024", u"(см.", u"п.", u"3)", u"data,", u"end."};
  constexpr int kWordCount = int(sizeof(kWords) / sizeof(kWords[0]));
  std::mt19937 rng(20240611);
  QString text;
  text.reserve(size + 256);
  while (text.size() < size) {
    const qsizetype lineStart = text.size();
    const int length = 40 + int(rng() % 81);
    while (text.size() - lineStart < length) {
      if (text.size() > lineStart) text += u' ';
      text += QStringView(kWords[rng() % kWordCount]);
    }
    text += QLatin1String("\r\n");
  }
  text.truncate(size);
  return text;
}

const QString& BigText() {
  static const QString text = MakeText(kTextSize);
  return text;
}

std::unique_ptr<QApplication> g_app;  // only for the in-process benchmarks, made after the children

// One child load: the whole text put in, until it is laid out and the process quiet.
benchchild::Result RunChild(bool ours) {
  const QString& text = BigText();
  return benchchild::RunChild(ours ? benchchild::Kind::Ours : benchchild::Kind::Reference,
                              [&text](const benchchild::View& view) {
    if (view.edit) view.edit->SetText(text);
    else view.reference->setPlainText(text);
    return true;
  });
}

struct Means {
  double seconds = 0, cpuSeconds = 0, peakMb = 0;
};
std::map<std::string, Means> g_means;

void BM_SetText100MB(benchmark::State& state, bool ours) {
  if (g_app) {
    state.SkipWithError("runs before the in-process benchmarks only");
    return;
  }
  BigText();  // made once in the parent; the children share its pages
  double seconds = 0, cpu = 0, peak = 0;
  int runs = 0;
  for (auto _ : state) {
    const benchchild::Result result = RunChild(ours);
    if (!result.ok) {
      state.SkipWithError("the child did not paint its first screen");
      return;
    }
    state.SetIterationTime(result.seconds);
    seconds += result.seconds;
    cpu += result.cpuSeconds;
    peak += result.peakMb;
    ++runs;
  }
  state.counters["peak_MB"] = benchmark::Counter(peak, benchmark::Counter::kAvgIterations);
  state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
  g_means[ours ? "ours" : "reference"] = {seconds / runs, cpu / runs, peak / runs};
}

std::unique_ptr<HSRichEdit> g_editor;

void EnsureApp() {
  if (g_app) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench_editor";
  static char* argv[] = {name, nullptr};
  g_app = std::make_unique<QApplication>(argc, argv);
}

// One editor with the big text for the query benchmarks.
HSRichEdit& LoadedEditor() {
  if (!g_editor) {
    EnsureApp();
    g_editor = std::make_unique<HSRichEdit>();
    g_editor->resize(1000, 700);
    g_editor->show();
    g_editor->SetText(BigText());
    QCoreApplication::processEvents();
  }
  return *g_editor;
}

void BM_LineIndex(benchmark::State& state) {
  HSRichEdit& edit = LoadedEditor();
  std::mt19937 rng(1);
  const int end = int(edit.Mirror().size()) + 1;
  for (auto _ : state) benchmark::DoNotOptimize(edit.LineIndex(int(rng() % end)));
}

void BM_LineStart(benchmark::State& state) {
  HSRichEdit& edit = LoadedEditor();
  std::mt19937 rng(2);
  const int lines = edit.LineCount();
  for (auto _ : state) benchmark::DoNotOptimize(edit.LineStart(int(rng() % lines)));
}

void BM_tGet_BeginStr(benchmark::State& state) {
  HSRichEdit& edit = LoadedEditor();
  std::mt19937 rng(3);
  const int end = int(edit.Mirror().size());
  for (auto _ : state) benchmark::DoNotOptimize(edit.tGet_BeginStr(int(rng() % end)));
}

void BM_FindCr(benchmark::State& state, int flags) {
  HSRichEdit& edit = LoadedEditor();
  std::mt19937 rng(4);
  const int end = int(edit.Mirror().size());
  for (auto _ : state) benchmark::DoNotOptimize(edit.FindText(QStringLiteral("\r"), flags, int(rng() % end), -1));
}

void BM_FindAbsentWord(benchmark::State& state) {
  HSRichEdit& edit = LoadedEditor();
  for (auto _ : state) benchmark::DoNotOptimize(edit.FindText(QStringLiteral("отсутствует"), 1, 0, -1));
  state.SetBytesProcessed(int64_t(state.iterations()) * edit.Mirror().size());
}

// What each part of a loaded 100 MB text costs in resident memory: the loader's text (two
// bytes a character, held until the editor has it), the document and the search copy that
// SetText makes, the layout of every line, and the relayout with the display-line index
// when wrapping is on. Undo holds nothing after a load.
// ours: the text put in as a file load does, a megabyte at a time; settext: in one SetText.
void BM_MemoryParts100MB(benchmark::State& state, bool pieces) {
  const QString& text = BigText();
  EnsureApp();
  for (auto _ : state) {
    HSRichEdit edit;
    edit.resize(1000, 700);
    edit.show();
    QCoreApplication::processEvents();
    const double before = benchchild::StatusMb("VmRSS:");
    if (pieces) {
      edit.BeginAppend(text.size());
      constexpr qsizetype kPiece = qsizetype(1) << 20;
      for (qsizetype from = 0; from < text.size(); from += kPiece) edit.Append(QStringView(text).mid(from, kPiece));
      edit.EndAppend();
    } else {
      edit.SetText(text);
    }
    state.counters["before_events_MB"] = benchchild::StatusMb("VmRSS:") - before;
    QCoreApplication::processEvents();
    const double loaded = benchchild::StatusMb("VmRSS:");
    const double mirror = double(edit.Mirror().bytesReserved()) / (1024.0 * 1024.0);
    // Every line laid out, as scrolling through the whole text leaves it.
    QTextDocument* doc = edit.Document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
      doc->documentLayout()->blockBoundingRect(block);
    const double laidOut = benchchild::StatusMb("VmRSS:");
    edit.SetViewMode(1);
    benchmark::DoNotOptimize(edit.LineCount());
    const double wrapped = benchchild::StatusMb("VmRSS:");
    state.counters["text_MB"] = double(text.size()) * 2 / (1024.0 * 1024.0);
    state.counters["document_MB"] = loaded - before - mirror;
    state.counters["mirror_MB"] = mirror;
    state.counters["layout_MB"] = laidOut - loaded;
    state.counters["wrap_and_lines_MB"] = wrapped - laidOut;
  }
}

// What holding the 100 MB text costs in the Qt document model the views need, against a
// prototype of a dedicated plain-text buffer: the text in blocks of at most 64K characters
// with the start of every line recorded, which is all a view that lays out only the
// visible lines needs to find them. The bare plain view is the Qt view with the same text:
// resized_MB is what it adds when its width changes, for it lays every paragraph out again.
enum class Model { QtDocument, PlainView, LineBuffer };

void BM_ModelFloor100MB(benchmark::State& state, Model model) {
  EnsureApp();
  const QString& text = BigText();
  for (auto _ : state) {
    const double before = benchchild::StatusMb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    double held = 0;
    if (model == Model::PlainView) {
      QPlainTextEdit view;
      view.setLineWrapMode(QPlainTextEdit::NoWrap);
      view.resize(1000, 700);
      view.show();
      QCoreApplication::processEvents();
      const double start = benchchild::StatusMb("VmRSS:");
      view.setPlainText(text);
      state.counters["set_MB"] = benchchild::StatusMb("VmRSS:") - start;
      QCoreApplication::processEvents();
      state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
      held = benchchild::StatusMb("VmRSS:") - before;
      view.resize(900, 650);
      QCoreApplication::processEvents();
      state.counters["resized_MB"] = benchchild::StatusMb("VmRSS:") - before;
    } else if (model == Model::QtDocument) {
      QTextDocument doc;
      doc.setDocumentLayout(new QPlainTextDocumentLayout(&doc));
      doc.setUndoRedoEnabled(false);
      doc.setPlainText(text);
      state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
      held = benchchild::StatusMb("VmRSS:") - before;
      benchmark::DoNotOptimize(doc.blockCount());
    } else {
      constexpr qsizetype kBlock = 65536;
      std::vector<QString> blocks;
      std::vector<qint64> lineStarts{0};
      for (qsizetype from = 0; from < text.size(); from += kBlock) {
        const QStringView part = QStringView(text).mid(from, kBlock);
        blocks.emplace_back(part.toString());
        const char16_t* p = reinterpret_cast<const char16_t*>(part.data());
        for (qsizetype i = 0; i < part.size(); ++i)
          if (p[i] == u'\n') lineStarts.push_back(from + i + 1);
      }
      state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
      held = benchchild::StatusMb("VmRSS:") - before;
      state.counters["lines"] = double(lineStarts.size());
    }
    state.counters["held_MB"] = held;
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The child-process benchmarks come first: no QApplication may exist when they fork.
  benchmark::RegisterBenchmark("SetText100MB/ours", BM_SetText100MB, true)
      ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("SetText100MB/reference", BM_SetText100MB, false)
      ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Query100MB/LineIndex", BM_LineIndex);
  benchmark::RegisterBenchmark("Query100MB/LineStart", BM_LineStart);
  benchmark::RegisterBenchmark("Query100MB/tGet_BeginStr", BM_tGet_BeginStr);
  benchmark::RegisterBenchmark("Query100MB/FindText_CR_forward", BM_FindCr, 1);
  benchmark::RegisterBenchmark("Query100MB/FindText_CR_backward", BM_FindCr, 0);
  benchmark::RegisterBenchmark("Query100MB/FindText_absent_word", BM_FindAbsentWord)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("MemoryParts100MB/ours", BM_MemoryParts100MB, true)->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("MemoryParts100MB/settext", BM_MemoryParts100MB, false)->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ModelFloor100MB/qtextdocument", BM_ModelFloor100MB, Model::QtDocument)
      ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ModelFloor100MB/plainview", BM_ModelFloor100MB, Model::PlainView)
      ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ModelFloor100MB/linebuffer", BM_ModelFloor100MB, Model::LineBuffer)
      ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  if (g_means.count("ours") && g_means.count("reference")) {
    const Means& o = g_means["ours"];
    const Means& r = g_means["reference"];
    std::printf("SetText100MB ours/reference: wall %.3f s / %.3f s = %.2f, cpu %.3f s / %.3f s = %.2f, "
                "peak %.0f MB / %.0f MB = %.2f\n",
                o.seconds, r.seconds, o.seconds / r.seconds, o.cpuSeconds, r.cpuSeconds,
                o.cpuSeconds / r.cpuSeconds, o.peakMb, r.peakMb, o.peakMb / r.peakMb);
  }
  std::fflush(stdout);
  benchmark::Shutdown();
  // The editor goes before the application it belongs to.
  g_editor.reset();
  g_app.reset();
  return 0;
}
