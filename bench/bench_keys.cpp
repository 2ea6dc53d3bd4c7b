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
//   Typing100MB/ours     - 1,000 keys typed at the end of a 100 MB text file opened in a main
//                          window whose status strip shows the line field and the character
//                          code; per key, the time from the key press to the position field
//                          showing the new caret; the median is reported
//   Typing100MB/1MB      - the same with a 1 MB file
// The ratios are printed at the end. Run in Release, e.g.:
//   build/bench/bench_keys
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "document/HSRichEdit.h"
#include "document/TextMirror.h"
#include "encodings/Recode.h"
#include "host/StatusStrip.h"
#include "platform/AppPaths.h"
#include "platform/IcuConvert.h"
#include "platform/ScriptedDialogs.h"
#include "search/InsertSelText.h"
#include "shell/MainWindow.h"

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
      int start = 0, end = 0;
      edit.GetSelection(start, end);
      const tvx::encodings::RecodeOutcome r =
          tvx::encodings::RecodeBytes(edit.TextInRange(start, end), from, to, 1251);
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

// ---------------------------------------------------------------- typing with the position fields

// A text file of about megabytes MB: lines of 20 to 80 ASCII characters.
QString WriteTextFile(const QString& path, int megabytes) {
  std::mt19937 rng(20260517);
  QByteArray line;
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QStringLiteral("cannot write ") + path;
  QByteArray block;
  qint64 written = 0;
  const qint64 total = qint64(megabytes) * 1024 * 1024;
  while (written < total) {
    block.clear();
    while (block.size() < 1 << 20) {
      const int length = 20 + int(rng() % 61);
      for (int i = 0; i < length; ++i) block += char(i % 7 == 6 ? ' ' : 'a' + int(rng() % 26));
      block += '\n';
    }
    if (f.write(block) != block.size()) return QStringLiteral("cannot write ") + path;
    written += block.size();
  }
  return QString();
}

void SendKey(QWidget* view, int key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(view, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(view, &release);
}

void BM_Typing(benchmark::State& state, int megabytes, const char* name) {
  QTemporaryDir home;
  const QByteArray oldHome = qgetenv("TAVRINOX_HOME");
  const QString oldCwd = QDir::currentPath();
  qputenv("TAVRINOX_HOME", QFile::encodeName(home.path()));
  QDir().mkpath(home.filePath(QStringLiteral("work")));
  QDir::setCurrent(home.filePath(QStringLiteral("work")));
  const auto restore = qScopeGuard([&] {
    QDir::setCurrent(oldCwd);
    qputenv("TAVRINOX_HOME", oldHome);
  });
  {
    QFile ini(home.filePath(QStringLiteral("Tavrinox.ini")));
    if (!ini.open(QIODevice::WriteOnly) || ini.write("[Setup]\r\nShowPozText=0\r\nShowCodeCur=2\r\n") <= 0) {
      state.SkipWithError("cannot write the settings");
      return;
    }
  }
  const QString file = home.filePath(QStringLiteral("work/typing.txt"));
  if (const QString error = WriteTextFile(file, megabytes); !error.isEmpty()) {
    state.SkipWithError(error.toStdString().c_str());
    return;
  }
  tvx::platform::ScriptedDialogs dialogs;
  tvx::host::ProcessState process;
  process.settings.paths = tvx::platform::DetectAppPaths(home.filePath(QStringLiteral("bin/tavrinox")));
  process.commandLine = tvx::platform::ParseCommandLine({QStringLiteral("/edit"), file});
  auto window = std::make_unique<tvx::shell::MainWindow>(process, dialogs);
  window->show();
  QElapsedTimer limit;
  limit.start();
  while (!process.startupDone && limit.elapsed() < 600000) QCoreApplication::processEvents();
  tvx::document::HSRichEdit& edit = *window->TextCmd();
  tvx::host::StatusStrip& status = window->statusStrip();
  if (!process.startupDone || edit.Mirror().size() < qsizetype(megabytes) * 1000 * 1000 || !status.HasLineField()) {
    state.SkipWithError("the window did not open the file with the position fields");
    return;
  }
  // To the end as Ctrl+End of the menu does: the whole text counts as measured from here
  // on, so the fields show the text's end and line count, the costliest case.
  window->menuItem(QStringLiteral("mnu_GotoPosBeg(1)"))->trigger();
  QCoreApplication::processEvents();
  QWidget* view = edit.RichEdithWnd();
  edit.SetFocus();
  std::vector<double> micros;
  for (auto _ : state) {
    micros.clear();
    for (int i = 0; i < 1000; ++i) {
      const QString before = status.positionField();
      const QChar ch = i % 10 == 9 ? u' ' : QChar(u'a' + i % 26);
      QElapsedTimer timer;
      timer.start();
      SendKey(view, ch == u' ' ? int(Qt::Key_Space) : int(Qt::Key_A + (ch.unicode() - u'a')), QString(ch));
      // The fields follow at the next turn of the event loop.
      for (int turns = 0; status.positionField() == before && turns < 1000; ++turns)
        QCoreApplication::processEvents();
      micros.push_back(timer.nsecsElapsed() / 1e3);
      if (status.positionField() == before) {
        state.SkipWithError("the position field did not follow the key");
        return;
      }
    }
  }
  const QString line = status.lineField();
  const QString position = status.positionField();
  std::sort(micros.begin(), micros.end());
  const double median = micros[micros.size() / 2];
  state.counters["median_us"] = median;
  state.counters["p90_us"] = micros[micros.size() * 9 / 10];
  g_seconds[name] = median / 1e6;
  std::printf("%s: fields after the last key: \"%s\" \"%s\"\n", name, qPrintable(position), qPrintable(line));
  dialogs.answerMessage(tvx::platform::MsgResult::No);  // the typing is not saved
  window->close();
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
  benchmark::RegisterBenchmark("Typing100MB/ours", BM_Typing, 100, "typing100MB")
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("Typing100MB/1MB", BM_Typing, 1, "typing1MB")
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RunSpecifiedBenchmarks();
  if (g_seconds.count("ours") && g_seconds.count("reference"))
    std::printf("Recode10MB: ours %.3f s, reference %.3f s, ratio %.2fx (bar <= 1.5x)\n", g_seconds["ours"],
                g_seconds["reference"], g_seconds["ours"] / g_seconds["reference"]);
  if (g_seconds.count("paste_ours") && g_seconds.count("paste_reference"))
    std::printf("Paste50MB: ours %.3f s, reference %.3f s, ratio %.2fx (bar <= 1.3x)\n", g_seconds["paste_ours"],
                g_seconds["paste_reference"], g_seconds["paste_ours"] / g_seconds["paste_reference"]);
  if (g_seconds.count("typing100MB") && g_seconds.count("typing1MB"))
    std::printf("Typing100MB: median key to fields %.1f us at 100 MB, %.1f us at 1 MB, ratio %.2fx (bar <= 2x)\n",
                g_seconds["typing100MB"] * 1e6, g_seconds["typing1MB"] * 1e6,
                g_seconds["typing100MB"] / g_seconds["typing1MB"]);
  benchmark::Shutdown();
  return 0;
}
