// Keys, positions, the clipboard and recoding.
//   Recode10MB/ours      - 10 MB of Russian text in a shown editor, all of it selected, recoded
//                          as the command does (cp1251 taken as KOI8-R, then back), each
//                          recoding one Undo step, the text selected, the view painted
//   Recode10MB/reference - the same two conversions with ICU on the same text, each followed
//                          by one setPlainText on a shown QPlainTextEdit (the plain view's class)
//   Paste50MB/ours       - 50 MB of Russian text (as UTF-8) on the clipboard pasted into an
//                          empty shown editor as the paste command does (one Undo step,
//                          painted once)
//   Paste50MB/reference  - setPlainText of the same text on a shown QPlainTextEdit
// The ratios are printed at the end. Run in Release, e.g.:
//   build/bench/bench_keys
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "document/HSRichEdit.h"
#include "document/TextMirror.h"
#include "encodings/Recode.h"
#include "platform/IcuConvert.h"
#include "search/InsertSelText.h"

namespace {

std::map<std::string, double> g_seconds;

// Lines of Russian words of 20 to 80 characters, about utf16Megabytes as UTF-16; only
// letters KOI8-R has too.
QString MakeRussianText(int utf16Megabytes) {
  static const char16_t* const kWords[] = {u"текст", u"строка", u"Редактор", u"файл", u"замена", u"программа",
                                           u"документ", u"абзац", u"Москва", u"и", u"в", u"на", u"не",
                                           u"2024", u"ёлка", u"Ещё", u"жёлтый", u"ЭКРАН", u"щука",
                                           u"объём", u"юг", u"яблоко", u"Ящик", u"цель", u"хор", u"конец."};
  constexpr int kWordCount = int(sizeof(kWords) / sizeof(kWords[0]));
  std::mt19937 rng(20261213);
  QString t;
  while (t.size() * 2 < qsizetype(utf16Megabytes) * 1024 * 1024) {
    const qsizetype start = t.size();
    const int length = 20 + int(rng() % 61);
    while (t.size() - start < length) {
      if (t.size() > start) t += u' ';
      t += QStringView(kWords[rng() % kWordCount]);
    }
    t += u'\r';
  }
  return t;
}

const QString& RussianText() {
  static const QString text = MakeRussianText(10);
  return text;
}

// 50 MB as UTF-8: Russian letters take two bytes, as the clipboard carries them.
const QString& PasteText() {
  static const QString text = MakeRussianText(56);
  return text;
}

void BM_RecodeOurs(benchmark::State& state) {
  tvx::document::HSRichEdit edit;
  edit.resize(1000, 700);
  edit.show();
  edit.SetText(RussianText());
  QCoreApplication::processEvents();
  double seconds = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    for (const auto& [from, to] : {std::pair{1251, 20866}, std::pair{20866, 1251}}) {
      edit.SelectAll();
      const tvx::encodings::RecodeOutcome r = tvx::encodings::RecodeBytes(edit.SelText(), from, to, 1251);
      if (!r.ok) {
        state.SkipWithError("the recoding failed");
        return;
      }
      tvx::search::InsertSelText(edit, r.text, true);
      edit.RichEdithWnd()->repaint();
      QCoreApplication::processEvents();
    }
    seconds += timer.nsecsElapsed() / 1e9;
  }
  if (edit.Mirror().toString() != RussianText()) state.SkipWithError("the text did not come back");
  g_seconds["ours"] = seconds / double(state.iterations());
}

void BM_RecodeReference(benchmark::State& state) {
  QPlainTextEdit view;
  view.setLineWrapMode(QPlainTextEdit::NoWrap);
  view.resize(1000, 700);
  view.show();
  view.setPlainText(RussianText());
  QCoreApplication::processEvents();
  double seconds = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    QString text = view.toPlainText();
    for (const auto& [from, to] : {std::pair{1251, 20866}, std::pair{20866, 1251}}) {
      text = tvx::platform::decodeCodePage(tvx::platform::encodeCodePage(text, to), from);
      view.setPlainText(text);
      view.repaint();
      QCoreApplication::processEvents();
    }
    seconds += timer.nsecsElapsed() / 1e9;
  }
  g_seconds["reference"] = seconds / double(state.iterations());
}

void BM_PasteOurs(benchmark::State& state) {
  QGuiApplication::clipboard()->setText(PasteText());
  double seconds = 0;
  for (auto _ : state) {
    tvx::document::HSRichEdit edit;
    edit.resize(1000, 700);
    edit.show();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    const bool wasLocked = edit.Locked();
    edit.SetLocked(true);
    edit.BeginUndoGroup();
    edit.Paste();
    edit.EndUndoGroup();
    edit.SetLocked(wasLocked);
    edit.RichEdithWnd()->repaint();
    QCoreApplication::processEvents();
    seconds += timer.nsecsElapsed() / 1e9;
    if (edit.Mirror().size() != PasteText().size()) {
      state.SkipWithError("the pasted text is not all there");
      return;
    }
  }
  state.counters["MB_utf8"] = double(PasteText().toUtf8().size()) / (1024.0 * 1024.0);
  g_seconds["paste_ours"] = seconds / double(state.iterations());
}

void BM_PasteReference(benchmark::State& state) {
  double seconds = 0;
  for (auto _ : state) {
    QPlainTextEdit view;
    view.setLineWrapMode(QPlainTextEdit::NoWrap);
    view.resize(1000, 700);
    view.show();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    view.setPlainText(PasteText());
    view.repaint();
    QCoreApplication::processEvents();
    seconds += timer.nsecsElapsed() / 1e9;
  }
  g_seconds["paste_reference"] = seconds / double(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RegisterBenchmark("Recode10MB/ours", BM_RecodeOurs)->Iterations(3)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Recode10MB/reference", BM_RecodeReference)
      ->Iterations(3)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Paste50MB/ours", BM_PasteOurs)->Iterations(2)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Paste50MB/reference", BM_PasteReference)
      ->Iterations(2)
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  if (g_seconds.count("ours") && g_seconds.count("reference"))
    std::printf("Recode10MB: ours %.3f s, reference %.3f s, ratio %.2fx (bar <= 1.5x)\n", g_seconds["ours"],
                g_seconds["reference"], g_seconds["ours"] / g_seconds["reference"]);
  if (g_seconds.count("paste_ours") && g_seconds.count("paste_reference"))
    std::printf("Paste50MB: ours %.3f s, reference %.3f s, ratio %.2fx (bar <= 1.3x)\n", g_seconds["paste_ours"],
                g_seconds["paste_reference"], g_seconds["paste_ours"] / g_seconds["paste_reference"]);
  benchmark::Shutdown();
  return 0;
}
