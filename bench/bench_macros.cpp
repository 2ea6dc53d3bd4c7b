// Macro expansions whose work has to be bounded.
//
// AliasBound: aliases nested as deep as allowed, each naming the next one twice, so that
//   an unbounded expansion would double its work per level; the bound stops it.
// RefusedFile/<kind>: a file macro naming a pipe without a writer, an endless device, a
//   folder or a file above the size limit: refused (empty result, one message) without
//   opening or reading it.
// Each benchmark checks its result once and stops with an error when it is wrong.
// Run in Release:  build/bench/bench_macros
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/stat.h>

#include "search/MacroExpansion.h"

namespace {

namespace search = tvx::search;

void BM_AliasBound(benchmark::State& state) {
  QHash<QString, QString> rows;
  for (int i = 0; i < search::kMaxAliasDepth - 1; ++i)
    rows.insert(QStringLiteral("f%1").arg(i), QStringLiteral("#f%1##f%1#").arg(i + 1));
  rows.insert(QStringLiteral("f%1").arg(search::kMaxAliasDepth - 1), QString());
  int lookups = 0;
  search::MacroFlags flags;
  search::MacroContext ctx;
  ctx.flags = &flags;
  ctx.aliasText = [&](const QString& alias) -> std::optional<QString> {
    ++lookups;
    const auto it = rows.constFind(alias.toLower());
    if (it == rows.constEnd()) return std::nullopt;
    return *it;
  };
  for (auto _ : state) {
    lookups = 0;
    const QString out = search::ExpandMacros(QStringLiteral("#f0#"), ctx);
    if (lookups > search::kMaxAliasExpansions + 1 || !out.contains(u'#')) {
      state.SkipWithError("the expansion was not bounded");
      return;
    }
  }
  state.counters["lookups"] = lookups;
}

struct Refused {
  QTemporaryDir dir;
  QString fifo, folder, big;
  Refused() {
    fifo = dir.filePath(QStringLiteral("pipe"));
    ::mkfifo(QFile::encodeName(fifo).constData(), 0600);
    folder = dir.filePath(QStringLiteral("folder"));
    QDir().mkpath(folder);
    big = dir.filePath(QStringLiteral("big.txt"));
    QFile f(big);
    if (f.open(QIODevice::WriteOnly)) f.resize(search::kMaxMacroFileBytes + 1);
  }
};

Refused& Files() {
  static Refused files;
  return files;
}

void BM_RefusedFile(benchmark::State& state, int kind) {
  Refused& files = Files();
  const QString path = kind == 0 ? files.fifo : kind == 1 ? QStringLiteral("/dev/zero") : kind == 2 ? files.folder : files.big;
  int messages = 0;
  search::MacroFlags flags;
  search::MacroContext ctx;
  ctx.flags = &flags;
  ctx.reportError = [&](const QString&) { ++messages; };
  const QString text = QStringLiteral("[#file:") + path + QStringLiteral("#]");
  for (auto _ : state) {
    messages = 0;
    if (search::ExpandMacros(text, ctx) != QStringLiteral("[]") || messages != 1) {
      state.SkipWithError("the file was not refused with one message");
      return;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RegisterBenchmark("AliasBound", BM_AliasBound)->Unit(benchmark::kMillisecond)->UseRealTime();
  const char* const kinds[] = {"pipe", "device", "folder", "tooBig"};
  for (int kind = 0; kind < 4; ++kind)
    benchmark::RegisterBenchmark((std::string("RefusedFile/") + kinds[kind]).c_str(), BM_RefusedFile, kind)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
  benchmark::RunSpecifiedBenchmarks();
  std::fflush(stdout);
  benchmark::Shutdown();
  return 0;
}
