// Files in and out of the editor with a 100 MB text.
//
// Open100MB: a 100 MB Windows-1251 file opened with automatic detection until the text is
// loaded, laid out and the process quiet — ours (the program's loading: detection on the
// first block, streaming conversion, the editor) against references that read the file,
// convert it with ICU and give it to a bare Qt view: QTextEdit (the class the editor uses)
// and QPlainTextEdit (which lays out only what it shows). Each iteration runs in a child
// process with its own QApplication, so time and peak memory (VmHWM) belong to that one
// load; first_paint_s is when the first screen showed.
// FirstScreen100MB: ours until the first screen of the 100 MB file is painted while the
// rest is still being read (the window answering between blocks), against our whole open
// of a 1 MB file of the same text, to quiet. Open10MBLine: a file that is a single 10 MB
// line, opened until laid out and quiet.
// Save100MB: the loaded document saved as UTF-8 and as cp866 — ours (SaveToFile: streaming
// conversion, temporary file, fsync, rename) against ICU conversion of the same text plus a
// plain write. RtfOpen1MB and RtfSave1MB: a 1 MB Rich Text Format file of formatted Russian
// read into the editor, and the editor's document written as RTF. RtfOpen500kParagraphs:
// 500,000 short paragraphs at 24 points (a document over eight million pixels tall) opened
// in a shown editor until it is laid out to the end. RtfOpen40kFonts: a paragraph in each of
// 40,000 fonts, opened and laid out (fonts past the reader's bound take the editor's).
// Run in Release:  build/bench/bench_files --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include "SourceDataDir.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <cstdio>
#include <memory>
#include <random>
#include <unistd.h>

#include "ChildLoad.h"
#include "document/HSRichEdit.h"
#include "document/TextStreaming.h"
#include "encodings/Detection.h"
#include "encodings/EncodingTable.h"
#include "platform/IcuConvert.h"

namespace {

using tvx::document::HSRichEdit;

constexpr qsizetype kTextSize = 100'000'000;

QString MakeText(qsizetype size) {
  static const char16_t* const kWords[] = {
      u"текст", u"строка", u"редактор", u"файл", u"поиск", u"замена", u"кодировка", u"окно",
      u"программа", u"документ", u"абзац", u"Москва", u"сохранить", u"открыть", u"и", u"в",
      u"на", u"не", u"что", u"это", u"the", u"editor", u"holds", u"text", u"and", u"lines",
      u"«цитата»", u"2024", u"(см.", u"п.", u"3)", u"data,", u"end."};
  constexpr int kWordCount = int(sizeof(kWords) / sizeof(kWords[0]));
  std::mt19937 rng(20261212);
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

QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

QString BigFile() {
  static const QString path = [] {
    const QString p = Folder().filePath(QStringLiteral("big-1251.txt"));
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(tvx::platform::encodeCodePage(MakeText(kTextSize), 1251));
    return p;
  }();
  return path;
}

tvx::encodings::EncodingState RussianState() {
  tvx::encodings::EncodingState state;
  state.threadLcid = 1049;
  state.threadAnsiCodePage = 1251;
  state.multiCodePath = QStringLiteral(TAVRINOX_SOURCE_DATA_DIR "/MultiCode.ini");
  tvx::encodings::InitEncodingTable(state, QString());
  tvx::encodings::LoadLanguageGroup(state, 0);
  return state;
}

QString OneMegabyteFile() {
  static const QString path = [] {
    const QString p = Folder().filePath(QStringLiteral("one-mb-1251.txt"));
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(tvx::platform::encodeCodePage(MakeText(1'000'000), 1251));
    return p;
  }();
  return path;
}

// Loads path as the program does: detection on the first block, the reload in the detected
// code page, the event loop run between blocks. stopAtFirstScreen ends the load as Esc
// would, once the first screen is painted.
bool LoadAsTheProgram(const benchchild::View& view, const QString& path, bool stopAtFirstScreen) {
  tvx::encodings::EncodingState state = RussianState();
  tvx::encodings::DetectionTables tables;
  state.currentEncoding = tvx::encodings::kRowAutomatic;
  tvx::document::StreamHooks hooks;
  hooks.escapePressed = [&] {
    QCoreApplication::processEvents();  // as the window does between blocks
    return stopAtFirstScreen && *view.painted;
  };
  tvx::document::LoadResult r = tvx::document::LoadFromFile(*view.edit, path, state, tables, hooks);
  if (r.ok && r.reloadNeeded) r = tvx::document::LoadFromFile(*view.edit, path, state, tables, hooks, true);
  const bool ok = r.ok && state.table[size_t(state.currentEncoding)].codePage == 1251;
  if (!ok)
    fprintf(stderr, "load: ok %d, error '%s', encoding row %d\n", int(r.ok), qPrintable(r.error),
            state.currentEncoding);
  return ok;
}

benchchild::Result RunChild(benchchild::Kind kind) {
  return benchchild::RunChild(kind, [](const benchchild::View& view) {
    if (view.edit) return LoadAsTheProgram(view, BigFile(), false);
    QFile f(BigFile());
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QString text = tvx::platform::decodeCodePage(f.readAll(), 1251);  // the bytes go before the view fills
    if (view.reference) view.reference->setPlainText(text);
    else view.plainReference->setPlainText(text);
    return true;
  });
}

std::unique_ptr<QApplication> g_app;

void BM_Open100MB(benchmark::State& state, benchchild::Kind kind) {
  if (g_app) {
    state.SkipWithError("runs before the in-process benchmarks only");
    return;
  }
  BigFile();
  double peak = 0, firstPaint = 0;
  for (auto _ : state) {
    const benchchild::Result r = RunChild(kind);
    if (!r.ok) {
      state.SkipWithError("the child failed to load or paint");
      return;
    }
    state.SetIterationTime(r.seconds);
    peak += r.peakMb;
    firstPaint += r.firstPaint;
  }
  state.counters["peak_MB"] = benchmark::Counter(peak, benchmark::Counter::kAvgIterations);
  state.counters["first_paint_s"] = benchmark::Counter(firstPaint, benchmark::Counter::kAvgIterations);
}

// A 10 MB file that is one line (no line end at all).
QString LongLineFile() {
  static const QString path = [] {
    const QString p = Folder().filePath(QStringLiteral("one-line-10mb.txt"));
    QString line = MakeText(10'000'000);
    line.replace(QLatin1String("\r\n"), QLatin1String("  "));
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(tvx::platform::encodeCodePage(line, 1251));
    return p;
  }();
  return path;
}

// ours: the first screen of the 100 MB file; open1MB: the whole 1 MB file, to quiet;
// Open10MBLine: the whole of a file that is one 10 MB line, to quiet.
enum class FirstScreenCase { Big, OneMegabyte, LongLine };

void BM_FirstScreen(benchmark::State& state, FirstScreenCase which) {
  if (g_app) {
    state.SkipWithError("runs before the in-process benchmarks only");
    return;
  }
  const bool big = which == FirstScreenCase::Big;
  const QString path =
      which == FirstScreenCase::Big ? BigFile() : which == FirstScreenCase::LongLine ? LongLineFile() : OneMegabyteFile();
  double peak = 0, firstPaint = 0;
  for (auto _ : state) {
    const benchchild::Result r = benchchild::RunChild(
        benchchild::Kind::Ours, [&](const benchchild::View& view) { return LoadAsTheProgram(view, path, big); },
        /*untilQuiet=*/!big);
    if (!r.ok) {
      state.SkipWithError("the child failed to load or paint");
      return;
    }
    state.SetIterationTime(big ? r.firstPaint : r.seconds);
    peak += r.peakMb;
    firstPaint += r.firstPaint;
  }
  state.counters["peak_MB"] = benchmark::Counter(peak, benchmark::Counter::kAvgIterations);
  state.counters["first_paint_s"] = benchmark::Counter(firstPaint, benchmark::Counter::kAvgIterations);
}

void EnsureApp();

// The caret on the 10 MB line once it is loaded: End, Home and steps to the right, each
// until the view has painted; the slowest step is what the user waits for.
void BM_LongLineCaret(benchmark::State& state) {
  EnsureApp();
  HSRichEdit edit;
  edit.resize(1000, 700);
  edit.show();
  edit.SetViewMode(int(state.range(0)));
  QCoreApplication::processEvents();
  tvx::encodings::EncodingState enc = RussianState();
  tvx::encodings::DetectionTables tables;
  enc.currentEncoding = tvx::encodings::FindRowByCodePage(enc, 1251);
  tvx::document::StreamHooks hooks;
  hooks.escapePressed = [] {
    QCoreApplication::processEvents();
    return false;
  };
  if (!tvx::document::LoadFromFile(edit, LongLineFile(), enc, tables, hooks, true).ok) {
    state.SkipWithError("load failed");
    return;
  }
  QWidget* view = edit.RichEdithWnd();
  QElapsedTimer shown;
  shown.start();
  view->repaint();
  state.counters["shown_s"] = double(shown.nsecsElapsed()) / 1e9;
  const int keys[] = {Qt::Key_End, Qt::Key_Home, Qt::Key_Right, Qt::Key_Right, Qt::Key_End, Qt::Key_Left};
  double slowest = 0;
  for (auto _ : state) {
    for (const int key : keys) {
      QElapsedTimer timer;
      timer.start();
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      QApplication::sendEvent(view, &press);
      view->repaint();
      QCoreApplication::processEvents();
      slowest = std::max(slowest, double(timer.nsecsElapsed()) / 1e9);
    }
  }
  state.counters["slowest_step_s"] = slowest;
}

void EnsureApp() {
  if (g_app) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench_files";
  static char* argv[] = {name, nullptr};
  g_app = std::make_unique<QApplication>(argc, argv);
}

std::unique_ptr<HSRichEdit> g_editor;  // gone before the application, see main()

HSRichEdit& LoadedEditor() {
  if (!g_editor) {
    EnsureApp();
    g_editor = std::make_unique<HSRichEdit>();
    QFile f(BigFile());
    f.open(QIODevice::ReadOnly);
    g_editor->SetText(tvx::platform::decodeCodePage(f.readAll(), 1251));
  }
  return *g_editor;
}

void BM_Save100MB(benchmark::State& state, bool ours) {
  HSRichEdit& edit = LoadedEditor();
  tvx::encodings::EncodingState enc = RussianState();
  const int dosRow = tvx::encodings::FindRowByKind(enc, tvx::encodings::kKindDos);
  const QString utf8 = Folder().filePath(QStringLiteral("out-utf8.txt"));
  const QString dos = Folder().filePath(QStringLiteral("out-866.txt"));
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    if (ours) {
      tvx::document::StreamHooks hooks;
      enc.currentEncoding = tvx::encodings::kRowUtf8;
      const bool a = tvx::document::SaveToFile(edit, utf8, enc, tvx::document::LineEnds::CrLf, hooks).ok;
      enc.currentEncoding = dosRow;
      // The text has characters cp866 lacks («»): allowed, as after the user's Yes.
      const bool b = tvx::document::SaveToFile(edit, dos, enc, tvx::document::LineEnds::CrLf, hooks, true).ok;
      if (!a || !b) state.SkipWithError("save failed");
    } else {
      // The same text (the editor's, with CR LF), converted by ICU and written.
      const QString text = edit.Text();
      for (const auto& [path, cp] : {std::pair{utf8, 65001}, std::pair{dos, 866}}) {
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(tvx::platform::encodeCodePage(text, cp));
        f.flush();
        fsync(f.handle());
      }
    }
    state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
  }
}

QString RtfOneMegabyte() {
  static const QString path = [] {
    const QString p = Folder().filePath(QStringLiteral("one-mb.rtf"));
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fcharset204 Arial;}}"
                     "{\\colortbl;\\red200\\green0\\blue0;}\\f0\\fs24 ";
    const QByteArray word = tvx::platform::encodeCodePage(QStringLiteral("редактор "), 1251);
    QByteArray escaped;
    for (char c : word) escaped += QByteArray("\\'") + QByteArray::number(uchar(c), 16);
    int i = 0;
    while (rtf.size() < (1 << 20)) {
      rtf += (i % 5 == 0) ? "{\\b " + escaped + "}" : (i % 7 == 0 ? "{\\cf1 " + escaped + "}" : escaped);
      if (++i % 40 == 0) rtf += "\\par\n";
    }
    rtf += "}";
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(rtf);
    return p;
  }();
  return path;
}

void BM_RtfOpen1MB(benchmark::State& state) {
  EnsureApp();
  const QString path = RtfOneMegabyte();
  HSRichEdit edit;
  for (auto _ : state) {
    const tvx::document::LoadResult r = tvx::document::LoadRtfFromFile(edit, path, 1251, {});
    if (!r.ok) state.SkipWithError("RTF read failed");
  }
}

void BM_RtfSave1MB(benchmark::State& state) {
  EnsureApp();
  HSRichEdit edit;
  if (!tvx::document::LoadRtfFromFile(edit, RtfOneMegabyte(), 1251, {}).ok) {
    state.SkipWithError("RTF read failed");
    return;
  }
  const QString out = Folder().filePath(QStringLiteral("one-mb-out.rtf"));
  for (auto _ : state) {
    if (!tvx::document::SaveRtfToFile(edit, out, 1251).ok) state.SkipWithError("RTF write failed");
  }
}

// Opens path in a shown editor, as the window does, until the layout reaches the end.
void OpenRtfLaidOut(benchmark::State& state, const QString& path, bool expectOk) {
  HSRichEdit edit;
  edit.resize(1000, 700);
  edit.show();
  QCoreApplication::processEvents();
  tvx::document::StreamHooks hooks;
  hooks.escapePressed = [] {
    QCoreApplication::processEvents();  // as the window does between steps
    return false;
  };
  QTextDocument& doc = *edit.Document();
  for (auto _ : state) {
    const tvx::document::LoadResult r = tvx::document::LoadRtfFromFile(edit, path, 1251, hooks);
    doc.documentLayout()->documentSize();  // lays the rest out
    if (r.ok != expectOk || r.interrupted) state.SkipWithError("RTF read failed");
  }
  state.counters["paragraphs"] = doc.blockCount();
}

void BM_RtfOpen500kParagraphs(benchmark::State& state) {
  EnsureApp();
  const QString path = Folder().filePath(QStringLiteral("500k-paragraphs.rtf"));
  if (!QFile::exists(path)) {
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0\\fs48 ";
    for (int i = 0; i < 500000; ++i) rtf += "p" + QByteArray::number(i) + "\\par\n";
    rtf += "}";
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(rtf);
  }
  OpenRtfLaidOut(state, path, true);
}

void BM_RtfOpen40kFonts(benchmark::State& state) {
  EnsureApp();
  const QString path = Folder().filePath(QStringLiteral("40k-fonts.rtf"));
  if (!QFile::exists(path)) {
    constexpr int kFonts = 40000;
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl";
    for (int i = 0; i < kFonts; ++i) rtf += "{\\f" + QByteArray::number(i) + " Font" + QByteArray::number(i) + ";}";
    rtf += "}";
    for (int i = 0; i < kFonts; ++i) rtf += "{\\f" + QByteArray::number(i) + " p" + QByteArray::number(i) + "}\\par\n";
    rtf += "}";
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(rtf);
  }
  OpenRtfLaidOut(state, path, false);  // the load reports the fonts past the bound
}

}  // namespace

BENCHMARK_CAPTURE(BM_FirstScreen, ours, FirstScreenCase::Big)->Name("FirstScreen100MB/ours")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstScreen, open1MB, FirstScreenCase::OneMegabyte)->Name("FirstScreen100MB/open1MB")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstScreen, line, FirstScreenCase::LongLine)->Name("Open10MBLine/ours")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Open100MB, ours, benchchild::Kind::Ours)->Name("Open100MB/ours")->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Open100MB, reference, benchchild::Kind::Reference)->Name("Open100MB/reference")->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Open100MB, plainview, benchchild::Kind::PlainReference)->Name("Open100MB/plainview")->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Save100MB, ours, true)->Name("Save100MB/ours")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Save100MB, reference, false)->Name("Save100MB/reference")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongLineCaret)->Name("LongLineCaret10MB/ours")->ArgName("wrap")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfOpen1MB)->Name("RtfOpen1MB/ours")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfSave1MB)->Name("RtfSave1MB/ours")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfOpen500kParagraphs)->Name("RtfOpen500kParagraphs/ours")->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfOpen40kFonts)->Name("RtfOpen40kFonts/ours")->Iterations(2)->Unit(benchmark::kMillisecond);

// The editor and the application go before static destruction, which would otherwise
// tear them down after Qt's own globals.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_editor.reset();
  g_app.reset();
  return 0;
}
