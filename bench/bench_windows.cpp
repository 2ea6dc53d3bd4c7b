// The program's windows.
//   Windows8 - eight program processes (offscreen) beside a window of this benchmark; per
//              try, the time from letting go of Ctrl after Ctrl+Tab in this window until the
//              window it chose has brought itself forward (its record shows the activation);
//              the median of 20 tries is reported, and every try checks that the list of
//              the cycle holds all nine windows
// Run in Release, e.g.:
//   build/bench/bench_windows
#include <benchmark/benchmark.h>
#include "BuiltPrograms.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "document/HSRichEdit.h"
#include "platform/AppPaths.h"
#include "platform/ScriptedDialogs.h"
#include "platform/WindowRegistry.h"
#include "shell/MainWindow.h"
#include "windows/WindowCommands.h"

namespace {

// Eight child program processes plus this benchmark's own window make the nine windows that the
// cycle list must hold (all = kChildren + 1 below).
constexpr int kChildren = 8;
// Tries per iteration; after sorting, the median is micros[20 / 2], index 10, the upper of the two
// middle values.
constexpr int kTries = 20;

// Returns the activated field of a window's record file, or -1 when the file cannot be opened or
// ParseWindowRecord yields nothing, so a missing record still compares as a fixed value against
// later reads.
qint64 ActivatedOf(const QString& recordPath) {
  QFile f(recordPath);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const auto record = tvx::platform::ParseWindowRecord(f.readAll());
  return record ? record->activated : -1;
}

// sendEvent delivers synchronously, so the view's key handling has finished before this returns
// and the stack event can go.
void SendKey(QWidget* view, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers) {
  QKeyEvent event(type, key, modifiers);
  QApplication::sendEvent(view, &event);
}

void BM_Windows8(benchmark::State& state) {
  QTemporaryDir home;
  const QByteArray oldHome = qgetenv("TAVRINOX_HOME");
  const QString oldCwd = QDir::currentPath();
  qputenv("TAVRINOX_HOME", QFile::encodeName(home.path()));
  QDir().mkpath(home.filePath(QStringLiteral("work")));
  QDir::setCurrent(home.filePath(QStringLiteral("work")));
  // Declared before the guard so its lambda can kill and reap every child already started, also on
  // the early SkipWithError returns.
  std::vector<std::unique_ptr<QProcess>> children;
  const auto restore = qScopeGuard([&] {
    for (auto& c : children) {
      c->kill();
      c->waitForFinished(5000);
    }
    QDir::setCurrent(oldCwd);
    qputenv("TAVRINOX_HOME", oldHome);
  });

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The children's runtime folder is home/run; the in-process window's windowFolder below is
  // home/run/tavrinox, under the same folder.
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("TAVRINOX_TESTING"), QStringLiteral("1"));
  env.insert(QStringLiteral("TAVRINOX_DIALOG_ANSWERS"), QString());
  for (int i = 0; i < kChildren; ++i) {
    const QString file = home.filePath(QStringLiteral("work/w%1.txt").arg(i));
    QFile f(file);
    // Each child edits its own one-line file; all five bytes must be written.
    if (!f.open(QIODevice::WriteOnly) || f.write("text\n") != 5) {
      state.SkipWithError("cannot write a file");
      return;
    }
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(TAVRINOX_EXE), {QStringLiteral("/edit"), file});
    // This only confirms the process launched, not that its window exists; the polling loop below
    // waits for that.
    if (!p->waitForStarted(10000)) {
      state.SkipWithError("cannot start the program");
      return;
    }
    children.push_back(std::move(p));
  }

  tvx::platform::ScriptedDialogs dialogs;
  tvx::host::ProcessState process;
  process.settings.paths = tvx::platform::DetectAppPaths(home.filePath(QStringLiteral("bin/tavrinox")));
  process.commandLine = tvx::platform::ParseCommandLine({});
  process.windowFolder = home.filePath(QStringLiteral("run/tavrinox"));
  auto window = std::make_unique<tvx::shell::MainWindow>(process, dialogs);
  window->show();
  QElapsedTimer limit;
  limit.start();
  while (!process.startupDone && limit.elapsed() < 60000) QCoreApplication::processEvents();
  tvx::windows::WindowCommands& windows = window->windowCommands();
  const size_t all = kChildren + 1;
  // Rescans every 50 ms until exactly nine windows are listed; any other count after a minute
  // skips.
  while (limit.elapsed() < 60000) {
    windows.FindProgramWindows();
    if (windows.programWindows().size() == all) break;
    QThread::msleep(50);
  }
  // The registry is needed later to find each target's record path.
  if (windows.programWindows().size() != all || !windows.registry()) {
    state.SkipWithError("the program's windows did not all come up");
    return;
  }

  QWidget* view = window->TextCmd()->RichEdithWnd();
  std::vector<double> micros;
  int complete = 0;
  for (auto _ : state) {
    micros.clear();
    complete = 0;
    for (int i = 0; i < kTries; ++i) {
      // Tab is pressed and released with Ctrl held, which sets cycleTarget; the Ctrl release below
      // completes the switch and is what gets timed.
      SendKey(view, QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
      SendKey(view, QEvent::KeyRelease, Qt::Key_Tab, Qt::ControlModifier);
      const auto& list = windows.programWindows();
      // A try with an incomplete list is counted but does not fail the run.
      if (list.size() == all) ++complete;
      // The target and its activated stamp are read before Ctrl is released, giving the baseline
      // the poll compares against.
      const auto target = list[size_t(windows.cycleTarget())];
      const QString record = windows.registry()->recordPath(target.pid);
      const qint64 before = ActivatedOf(record);
      QElapsedTimer timer;
      timer.start();
      SendKey(view, QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
      while (ActivatedOf(record) == before && timer.elapsed() < 5000) QThread::usleep(200);
      micros.push_back(timer.nsecsElapsed() / 1e3);
      if (ActivatedOf(record) == before) {
        state.SkipWithError("the chosen window did not come forward");
        return;
      }
    }
  }
  // micros is cleared per iteration, so it holds the last iteration's 20 tries; with Iterations(1)
  // that is the only set.
  std::sort(micros.begin(), micros.end());
  const double median = micros[micros.size() / 2];
  state.counters["median_us"] = median;
  state.counters["max_us"] = micros.back();
  state.counters["complete_lists"] = complete;
  std::printf("Windows8: median Ctrl release to the next window forward %.0f us (max %.0f us); list complete in %d of %d "
              "tries\n",
              median, micros.back(), complete, kTries);
  window->close();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // One iteration because the setup is costly; real time because the measured wait is mostly
  // sleeping, not CPU.
  benchmark::RegisterBenchmark("Windows8", BM_Windows8)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
