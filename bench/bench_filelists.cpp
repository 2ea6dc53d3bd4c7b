// The file manager's folder list and the open history written at close.
//
// FolderList100k/ours: a folder of 100 000 files with Cyrillic names listed, filtered
//   with "*.txt" and sorted by name (Russian collation), as the list menu is built.
// FolderList100k/ls: the same folder through `ls -f DIR | LC_ALL=ru_RU.UTF-8 sort`.
// History10k: a 10 000-line open history in the main settings file merged with a recent
//   list of 100 documents and written back (lock, read, merge, atomic replace), as a
//   window does when it closes.
// Each benchmark checks its answer once and stops with an error when it is wrong.
// Run in Release:  build/bench/bench_filelists --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "filelists/FileListBuilder.h"
#include "filelists/HistoryStore.h"

namespace {

using namespace tvx::filelists;

constexpr int kFiles = 100'000;
constexpr int kHistory = 10'000;

QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

const QString& BigFolder() {
  static const QString folder = [] {
    const QString f = Folder().filePath("big");
    QDir().mkpath(f);
    static const char* const kWords[] = {"отчёт", "Письмо", "ёлка", "Журнал", "акт", "Счёт", "заметки", "Yard"};
    QRandomGenerator rng(11);
    for (int i = 0; i < kFiles; ++i) {
      const QString name = QStringLiteral("%1 %2 %3.txt")
                               .arg(QString::fromUtf8(kWords[rng.bounded(8)]))
                               .arg(rng.bounded(1000000))
                               .arg(i);
      const int fd = ::open(QFile::encodeName(f + u'/' + name).constData(), O_CREAT | O_WRONLY, 0644);
      if (fd >= 0) ::close(fd);
    }
    return f;
  }();
  return folder;
}

void FolderListOurs(benchmark::State& state) {
  const QString folder = BigFolder();
  qsizetype count = 0;
  for (auto _ : state) {
    QStringList entries = ListFolder(folder, {QStringLiteral("*.txt")});
    SortEntries(entries, ListOrder::Name, ListView::Folder, folder);
    count = entries.size();
    benchmark::DoNotOptimize(entries);
  }
  if (count != kFiles) state.SkipWithError("wrong number of files listed");
  state.counters["files"] = double(count);
}

void FolderListLs(benchmark::State& state) {
  const QString folder = BigFolder();
  const QByteArray command = "ls -f '" + QFile::encodeName(folder) + "' | LC_ALL=ru_RU.UTF-8 sort";
  long lines = 0;
  for (auto _ : state) {
    FILE* pipe = ::popen(command.constData(), "r");
    if (!pipe) {
      state.SkipWithError("popen failed");
      return;
    }
    char buffer[1 << 16];
    lines = 0;
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
      for (size_t i = 0; i < n; ++i) lines += buffer[i] == '\n';
    ::pclose(pipe);
  }
  // "." and ".." come too.
  if (lines != kFiles + 2) state.SkipWithError("wrong number of lines from ls");
  state.counters["files"] = double(lines);
}

void History10k(benchmark::State& state) {
  const QString ini = Folder().filePath("Tavrinox.ini");
  QByteArray stored = "[Setup]\r\nMaxLineAudit=16000\r\n\r\n[RecentFiles]\r\n";
  for (int i = 0; i < kHistory; ++i)
    stored += "/home/user/Документы/папка " + QByteArray::number(i % 97) + "/файл " + QByteArray::number(i) +
              ".txt|" + QByteArray::number(i) + "|" + QByteArray::number(i + 5) + "|0\r\n";
  stored += "\r\n[FindStr]\r\nx=1\r\n";
  std::vector<RecentItem> items;
  for (int i = 0; i < 100; ++i)
    items.push_back({QStringLiteral("/home/user/новый %1.txt").arg(i), LastedPos{i, i, 0}, 0});
  int lines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QFile f(ini);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(stored) != stored.size()) {
      state.SkipWithError("cannot write the settings file");
      return;
    }
    f.close();
    state.ResumeTiming();
    if (!SaveAuditText(ini, items, kHistory)) {
      state.SkipWithError("the history was not written");
      return;
    }
    state.PauseTiming();
    lines = int(AuditPaths(ReadAuditText(ini)).size());
    state.ResumeTiming();
  }
  if (lines != kHistory) state.SkipWithError("wrong number of history lines");
  state.counters["lines"] = lines;
}

}  // namespace

BENCHMARK(FolderListOurs)->Name("FolderList100k/ours")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(FolderListLs)->Name("FolderList100k/ls")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(History10k)->Name("History10k")->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
