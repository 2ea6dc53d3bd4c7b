#pragma once
// One load of a big text per child process: each child has its own offscreen
// QApplication, shows the editor or a bare Qt view (the reference), runs the load and
// waits until the text is laid out and the process is quiet, so that time and peak
// memory (VmHWM) belong to that one load. Shared by the benchmarks that load 100 MB.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QEventLoop>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "document/HSRichEdit.h"

namespace benchchild {

struct Result {
  double seconds = 0;       // wall time from the start of the load until it is quiet
  double firstPaint = 0;    // wall time to the first screen painted with text
  double cpuSeconds = 0;    // the whole stretch in CPU time, less moved by other load
  double peakMb = 0;
  int ok = 0;
};

inline double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

inline double StatusMb(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field)) return line.mid(int(strlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0;
}

// The peak so far starts again from the present size (Linux 4.0 and later).
inline void ResetPeak() {
  if (FILE* f = fopen("/proc/self/clear_refs", "w")) {
    fputs("5", f);
    fclose(f);
  }
}

class PaintWatcher : public QObject {
 public:
  bool painted = false;
  double paintedAt = 0;
  const QElapsedTimer* clock = nullptr;
  const QTextDocument* document = nullptr;  // a paint counts once it shows text

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted && (!document || !document->isEmpty())) {
      painted = true;
      if (clock) paintedAt = double(clock->nsecsElapsed()) / 1e9;
    }
    return QObject::eventFilter(watched, event);
  }
};

// The view a child loads into: the editor, or the same Qt view class in the editor's
// default mode (no wrapping).
struct View {
  tvx::document::HSRichEdit* edit = nullptr;
  QTextEdit* reference = nullptr;
  QPlainTextEdit* plainReference = nullptr;
  const bool* painted = nullptr;  // the first screen is there
};

enum class Kind { Ours, Reference, PlainReference };

// The load runs with the view; it returns false when it failed.
using Load = std::function<bool(const View&)>;

// Until the event loop has nothing left to do: a quarter second with under a tenth of it
// spent on the CPU. Returns the moment that quiet stretch began.
inline double WaitQuiet(const QElapsedTimer& timer, qint64 limitMs) {
  for (;;) {
    const double start = double(timer.nsecsElapsed()) / 1e9;
    const double cpu = CpuSeconds();
    // A nested loop that sleeps when there is nothing to do.
    QEventLoop wait;
    QTimer::singleShot(250, &wait, &QEventLoop::quit);
    wait.exec();
    if (CpuSeconds() - cpu < 0.025 || timer.elapsed() > limitMs) return start;
  }
}

[[noreturn]] inline void RunLoad(Kind kind, const Load& load, int out, bool untilQuiet) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "bench_child";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  std::unique_ptr<QWidget> widget;
  QAbstractScrollArea* scroll = nullptr;
  View view;
  if (kind == Kind::Ours) {
    view.edit = new tvx::document::HSRichEdit;
    widget.reset(view.edit);
    scroll = qobject_cast<QAbstractScrollArea*>(view.edit->RichEdithWnd());
  } else if (kind == Kind::PlainReference) {
    view.plainReference = new QPlainTextEdit;
    view.plainReference->setLineWrapMode(QPlainTextEdit::NoWrap);
    widget.reset(view.plainReference);
    scroll = view.plainReference;
  } else {
    view.reference = new QTextEdit;
    view.reference->setLineWrapMode(QTextEdit::NoWrap);
    view.reference->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    widget.reset(view.reference);
    scroll = view.reference;
  }
  widget->resize(1000, 700);
  widget->show();
  for (int i = 0; i < 20; ++i) app.processEvents();
  PaintWatcher watcher;
  scroll->viewport()->installEventFilter(&watcher);

  ResetPeak();
  QElapsedTimer timer;
  const double cpuStart = CpuSeconds();
  timer.start();
  watcher.clock = &timer;
  if (view.edit) watcher.document = view.edit->Document();
  else if (view.reference) watcher.document = view.reference->document();
  else watcher.document = view.plainReference->document();
  watcher.painted = false;
  view.painted = &watcher.painted;
  const bool loaded = load(view);
  while (loaded && !watcher.painted && timer.elapsed() < 300000) app.processEvents(QEventLoop::AllEvents, 20);
  Result result;
  result.firstPaint = watcher.paintedAt;
  result.seconds = untilQuiet && loaded ? WaitQuiet(timer, 300000) : double(timer.nsecsElapsed()) / 1e9;
  result.cpuSeconds = CpuSeconds() - cpuStart;
  result.peakMb = StatusMb("VmHWM:");
  result.ok = loaded && watcher.painted ? 1 : 0;
  if (write(out, &result, sizeof result) != sizeof result) _exit(2);
  _exit(0);  // the 100 MB document need not be torn down
}

// Forks a child that runs the load; its result, all zero when it failed.
inline Result RunChild(Kind kind, const Load& load, bool untilQuiet = true) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    RunLoad(kind, load, fds[1], untilQuiet);
  }
  close(fds[1]);
  Result result;
  if (read(fds[0], &result, sizeof result) != sizeof result) result = {};
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return result;
}

}  // namespace benchchild
