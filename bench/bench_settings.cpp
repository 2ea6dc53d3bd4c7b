// Reading settings files that are huge or broken, and a window's start-up on them.
//
// IniFirstRead/<file>: one key and one missing key read from a settings file that is not
//   in the cache (the file's time stamp moves before every iteration): 50 MB of random
//   bytes, 50 MB of short lines, a 100 000-character value line, a 100 000-character header.
// IniKeysAfter50MB/first: the first key of [Setup] after a 50 MB list section, uncached.
// IniKeysAfter50MB/next40: 40 further keys of that section, answered from the cache.
// Startup/<file>: a main window started (offscreen, scripted dialogs) on a settings file
//   of that kind, written a moment before, until its start-up has finished; closing it
//   is not timed.
// Each benchmark checks its answers once and stops with an error when they are wrong.
// Run in Release:  build/bench/bench_settings --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AppPaths.h"
#include "platform/CommandLine.h"
#include "platform/IniFile.h"
#include "platform/ScriptedDialogs.h"
#include "shell/MainWindow.h"
#include "host/ProcessState.h"

namespace {

namespace platform = tvx::platform;

QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A new modification time, so that the settings cache reads the file again.
void Touch(const QString& path) {
  static long tick = 0;
  const timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000L + ++tick, 0}};
  ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

QByteArray RandomBytes() {
  QByteArray garbage(50 << 20, Qt::Uninitialized);
  QRandomGenerator rng(7);
  rng.fillRange(reinterpret_cast<quint32*>(garbage.data()), garbage.size() / 4);
  return garbage;
}

QByteArray ShortLines() {
  QByteArray bytes;
  bytes.reserve(50 << 20);
  bytes += "[Setup]\r\nFirst=1\r\n";
  while (bytes.size() < (50 << 20)) bytes += "[S]\nk=v\rkey = value value value\r\n";
  bytes += "[Setup]\r\nLast=2\r\n";
  return bytes;
}

struct IniCase {
  const char* name;
  QByteArray (*bytes)();
  const char* key;  // looked up in [Setup]
  QString expected;
};

const IniCase kIniCases[] = {
    {"random50MB", RandomBytes, "k", QString()},
    {"lines50MB", ShortLines, "First", QStringLiteral("1")},
    {"longLine", [] { return "[Setup]\r\nLong=" + QByteArray(100000, 'x') + "\r\nNext=1\r\n"; }, "Long",
     QString(254, u'x')},
    {"longHeader", [] { return "[" + QByteArray(100000, 'y') + "\n[Setup]\nk=1\n"; }, "k", QStringLiteral("1")},
};

void BM_IniFirstRead(benchmark::State& state, const IniCase* c) {
  const QString file = Folder().filePath(QStringLiteral("first-%1.ini").arg(QLatin1String(c->name)));
  if (!WriteFile(file, c->bytes())) {
    state.SkipWithError("cannot write the settings file");
    return;
  }
  const QString setup = QStringLiteral("Setup");
  for (auto _ : state) {
    state.PauseTiming();
    Touch(file);
    state.ResumeTiming();
    const QString value = platform::iniReadString(file, setup, QLatin1String(c->key));
    const QString missing = platform::iniReadString(file, setup, QStringLiteral("Missing"));
    if (value != c->expected || !missing.isEmpty()) {
      state.SkipWithError("wrong value read");
      return;
    }
  }
  state.counters["MB"] = double(QFileInfo(file).size()) / 1e6;
}

QString HugeListFile() {
  const QString file = Folder().filePath(QStringLiteral("after50MB.ini"));
  if (QFileInfo::exists(file)) return file;
  QByteArray bytes;
  bytes.reserve(51 << 20);
  bytes += "[RecentFiles]\r\n";
  while (bytes.size() < (50 << 20)) bytes += "/home/user/documents/some folder/a file name.txt\r\n";
  bytes += "[Setup]\r\n";
  for (int i = 0; i < 41; ++i) bytes += "Key" + QByteArray::number(i) + "=" + QByteArray::number(i * 7) + "\r\n";
  return WriteFile(file, bytes) ? file : QString();
}

void BM_KeysAfter50MBFirst(benchmark::State& state) {
  const QString file = HugeListFile();
  for (auto _ : state) {
    state.PauseTiming();
    Touch(file);
    state.ResumeTiming();
    if (platform::iniReadString(file, QStringLiteral("Setup"), QStringLiteral("KEY0")) != QStringLiteral("0")) {
      state.SkipWithError("wrong value read");
      return;
    }
  }
}

void BM_KeysAfter50MBNext40(benchmark::State& state) {
  const QString file = HugeListFile();
  // A read right after a change is not kept (the time stamp may not show the next one).
  ::usleep(100'000);
  platform::iniReadString(file, QStringLiteral("Setup"), QStringLiteral("Key0"));
  for (auto _ : state) {
    for (int i = 1; i <= 40; ++i)
      if (platform::iniReadString(file, QStringLiteral("Setup"), QStringLiteral("KEY%1").arg(i)) !=
          QString::number(i * 7)) {
        state.SkipWithError("wrong value read");
        return;
      }
  }
}

struct StartupCase {
  const char* name;
  QByteArray (*bytes)();
};

const StartupCase kStartupCases[] = {
    {"garbage1MB",
     [] {
       QByteArray garbage(1 << 20, '\0');
       for (int i = 0; i < garbage.size(); ++i) garbage[i] = char((unsigned(i) * 7919u) >> 3);
       return garbage;
     }},
    {"longLine", [] { return "[Setup]\r\nIsSaveBak=" + QByteArray(100000, '1') + "\r\n"; }},
    {"keys50MB",
     [] {
       QByteArray big = "[Setup]\r\n";
       while (big.size() < 50 * 1024 * 1024) big += "Key" + QByteArray::number(big.size()) + "=value value value\r\n";
       return big;
     }},
};

// A main window started as main() does, in its own settings folder, until its start-up
// has run; false when it did not finish within a minute.
bool StartWindow(const QString& home, std::unique_ptr<tvx::host::ProcessState>& process,
                 platform::ScriptedDialogs& dialogs, std::unique_ptr<tvx::shell::MainWindow>& window) {
  process = std::make_unique<tvx::host::ProcessState>();
  process->settings.paths = platform::DetectAppPaths(home + QStringLiteral("/bin/tavrinox"));
  window = std::make_unique<tvx::shell::MainWindow>(*process, dialogs);
  window->show();
  QElapsedTimer limit;
  limit.start();
  while (!process->startupDone && limit.elapsed() < 60000) QApplication::processEvents();
  return process->startupDone;
}

void BM_Startup(benchmark::State& state, const StartupCase* c) {
  const QString home = Folder().filePath(QStringLiteral("startup-%1").arg(QLatin1String(c->name)));
  QDir().mkpath(home + QStringLiteral("/work"));
  const QByteArray oldHome = qgetenv("TAVRINOX_HOME");
  const QString oldCwd = QDir::currentPath();
  qputenv("TAVRINOX_HOME", QFile::encodeName(home));
  QDir::setCurrent(home + QStringLiteral("/work"));
  const QString ini = home + QStringLiteral("/Tavrinox.ini");
  const QByteArray content = c->bytes();
  platform::ScriptedDialogs dialogs;
  for (auto _ : state) {
    state.PauseTiming();
    WriteFile(ini, content);
    // As a file written a while before the start: one read just after a change is not
    // kept for the next (the time stamp may not show a second change).
    ::usleep(100'000);
    std::unique_ptr<tvx::host::ProcessState> process;
    std::unique_ptr<tvx::shell::MainWindow> window;
    state.ResumeTiming();
    const bool started = StartWindow(home, process, dialogs, window);
    state.PauseTiming();
    const bool defaults = started && !window->setup().isSaveBak && window->setup().maxLineAudit == 32;
    window->close();
    window.reset();
    QApplication::processEvents();
    state.ResumeTiming();
    if (!defaults) {
      state.SkipWithError(started ? "the settings did not fall back to their defaults" : "start-up did not finish");
      break;
    }
  }
  QDir::setCurrent(oldCwd);
  qputenv("TAVRINOX_HOME", oldHome);
  state.counters["MB"] = double(content.size()) / 1e6;
}

// The offscreen platform's notes about window hints would bury the table.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QLatin1String("propagateSizeHints")) || message.startsWith(QLatin1String("QStandardPaths:")))
    return;
  qt_message_output(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(QuietHandler);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (const IniCase& c : kIniCases)
    benchmark::RegisterBenchmark((std::string("IniFirstRead/") + c.name).c_str(), BM_IniFirstRead, &c)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  benchmark::RegisterBenchmark("IniKeysAfter50MB/first", BM_KeysAfter50MBFirst)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("IniKeysAfter50MB/next40", BM_KeysAfter50MBNext40)->Unit(benchmark::kMicrosecond)->UseRealTime();
  for (const StartupCase& c : kStartupCases)
    benchmark::RegisterBenchmark((std::string("Startup/") + c.name).c_str(), BM_Startup, &c)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  benchmark::RunSpecifiedBenchmarks();
  std::fflush(stdout);
  benchmark::Shutdown();
  return 0;
}
