// Converting a 100 MB file: tavrinox-cli convert against iconv, both run as child
// processes on the same generated files with standard output going to a file.
//
//   cmake --build build-enc --target tavrinox-cli bench_encodings
//   build-enc/bench/bench_encodings [--benchmark_filter=Convert100MB]
//
// The program looks for tavrinox-cli in $TAVRINOX_CLI, beside itself and one folder up.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>

#include "platform/CodePageConverter.h"

namespace {

// Times the program's command-line converter against iconv on two conversions of files of about
// 100 MB, each run as a child process whose standard output goes to a file in a temporary folder.
// main locates the converter, fills the work folder through writeInputs, then registers one ours
// and one iconv benchmark per case, three real-time iterations each. g_work and g_cli are set in
// main before any benchmark runs and are read by every benchmark and by the reporter.
// RatioReporter records each run's real time by name and, after the table, prints ours over iconv
// per case and compares the two output files.
constexpr qint64 kFileSize = qint64(100) << 20;  // at least; whole lines

// One conversion: label names the benchmarks and the reporter's keys, and each tool gets the
// encoding names in its own spelling.
struct Case {
  const char* label;
  const char* input;  // file name in the work folder
  const char* oursFrom;
  const char* oursTo;
  const char* iconvFrom;
  const char* iconvTo;
};

// writeInputs pairs chunks[i] with kCases[i] (windows-1251 bytes for the first, UTF-8 for the
// second), so a new case needs its own chunk there.
const Case kCases[] = {
    {"windows-1251>UTF-8", "text1251.txt", "windows-1251", "UTF-8", "WINDOWS-1251", "UTF-8"},
    {"UTF-8>IBM866", "text-utf8.txt", "UTF-8", "IBM866", "UTF-8", "IBM866"},
};

QTemporaryDir* g_work = nullptr;
QString g_cli;

// Russian prose-like lines whose every character exists in windows-1251 and IBM866.
bool writeInputs(QString* error) {
  static const char16_t* const kWords[] = {
      u"съешь", u"же", u"ещё", u"этих", u"мягких", u"французских", u"булок", u"да", u"выпей",
      u"чаю", u"Широкая", u"электрификация", u"южных", u"губерний", u"даст", u"мощный", u"толчок",
      u"подъёму", u"сельского", u"хозяйства", u"text", u"2024", u"—", u"№5", u"(и", u"т.д.)", u"«цитата»",
  };
  QString text;
  quint32 seed = 12345;
  // The sample grows until it reaches 4 << 20 = 4,194,304 UTF-16 units; each pass adds 11 words,
  // the last one followed by ".\r\n".
  while (text.size() < 4 << 20) {
    for (int w = 0; w < 11; ++w) {
      seed = seed * 1664525u + 1013904223u;
      QString word = QString::fromUtf16(kWords[(seed >> 8) % std::size(kWords)]);
      if (word == u"—" || word == u"«цитата»") word = QStringLiteral("-");  // not in IBM866
      text += word;
      text += w == 10 ? QStringLiteral(".\r\n") : QStringLiteral(" ");
    }
  }
  tvx::platform::CodePageConverter to1251(1251);
  const QByteArray chunks[] = {to1251.encode(text, true), text.toUtf8()};
  // The encoder records any character without a windows-1251 form, and then the inputs are not
  // written at all.
  if (to1251.anyLost()) {
    *error = QStringLiteral("sample text is not all windows-1251");
    return false;
  }
  for (int i = 0; i < 2; ++i) {
    QFile f(g_work->filePath(QString::fromLatin1(kCases[i].input)));
    if (!f.open(QIODevice::WriteOnly)) {
      *error = f.fileName() + QStringLiteral(": ") + f.errorString();
      return false;
    }
    // Whole copies of the sample, so that no character is cut at the end.
    for (qint64 written = 0; written < kFileSize;) {
      // written counts bytes, so the file ends at the first whole copy that reaches kFileSize and
      // may exceed it by up to one chunk.
      const qint64 n = chunks[i].size();
      if (f.write(chunks[i]) != n) {
        *error = f.fileName() + QStringLiteral(": ") + f.errorString();
        return false;
      }
      written += n;
    }
  }
  return true;
}

bool runChild(const QString& program, const QStringList& args, const QString& outFile, QString* error) {
  QProcess p;
  p.setStandardOutputFile(outFile);
  p.start(program, args);
  // Start gets 10 s and the run 600 s; a timeout, crash or nonzero exit all fail, and the error
  // carries whatever the child wrote to standard error.
  if (!p.waitForStarted(10000) || !p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit ||
      p.exitCode() != 0) {
    *error = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return false;
  }
  return true;
}

QString outPath(const Case& c, const char* who) {
  // Names such as out-ours-0 or out-iconv-1, indexed by pointer difference, so c must point into
  // kCases; each iteration overwrites the same file.
  return g_work->filePath(QStringLiteral("out-%1-%2").arg(QLatin1String(who)).arg(&c - kCases));
}

void BM_Ours(benchmark::State& state, const Case* c) {
  const QString input = g_work->filePath(QString::fromLatin1(c->input));
  const QStringList args{"convert", "--from", c->oursFrom, "--to", c->oursTo, input};
  QString error;
  for (auto _ : state)
    if (!runChild(g_cli, args, outPath(*c, "ours"), &error)) {
      state.SkipWithError(error.toStdString().c_str());
      return;
    }
  state.SetBytesProcessed(state.iterations() * QFileInfo(input).size());
}

void BM_Iconv(benchmark::State& state, const Case* c) {
  const QString input = g_work->filePath(QString::fromLatin1(c->input));
  const QStringList args{"-f", c->iconvFrom, "-t", c->iconvTo, input};
  QString error;
  for (auto _ : state)
    if (!runChild(QStringLiteral("/usr/bin/iconv"), args, outPath(*c, "iconv"), &error)) {
      state.SkipWithError(error.toStdString().c_str());
      return;
    }
  state.SetBytesProcessed(state.iterations() * QFileInfo(input).size());
}

// Prints the ratio ours / iconv per conversion after the usual table, and checks that
// both wrote the same bytes.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred && r.run_type == Run::RT_Iteration)
        times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const Case& c : kCases) {
      // This must match the name the library builds from Iterations(3) and UseRealTime() in main;
      // if those change, find misses and that case's ratio line is skipped without notice.
      const std::string suffix = std::string("/") + c.label + "/iterations:3/real_time";
      const auto ours = times_.find("Convert100MB/ours" + suffix);
      const auto iconv = times_.find("Convert100MB/iconv" + suffix);
      if (ours == times_.end() || iconv == times_.end()) continue;
      QFile a(outPath(c, "ours")), b(outPath(c, "iconv"));
      // Both outputs are read whole into memory; a file that fails to open counts as different.
      const bool same = a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.readAll() == b.readAll();
      std::printf("%-20s ours/iconv = %.2f  (%s output)\n", c.label, ours->second / iconv->second,
                  same ? "identical" : "DIFFERENT");
    }
  }

 private:
  std::map<std::string, double> times_;
};

QString findCli(const QString& selfDir) {
  const QString env = qEnvironmentVariable("TAVRINOX_CLI");
  // The variable's value is used as given, without checking that it exists or is executable.
  if (!env.isEmpty()) return env;
  for (const QString& candidate : {selfDir + "/tavrinox-cli", selfDir + "/../tavrinox-cli"})
    if (QFileInfo(candidate).isExecutable()) return QFileInfo(candidate).canonicalFilePath();
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  // The application object comes first so that applicationDirPath can give the folder the
  // converter is looked for in.
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  g_cli = findCli(QCoreApplication::applicationDirPath());
  if (g_cli.isEmpty()) {
    std::fprintf(stderr, "bench_encodings: tavrinox-cli not found (build it, or set TAVRINOX_CLI)\n");
    return 1;
  }
  // The work folder and its files go away when main returns, after every benchmark and the
  // reporter are done with them.
  QTemporaryDir work;
  g_work = &work;
  QString error;
  if (!work.isValid() || !writeInputs(&error)) {
    std::fprintf(stderr, "bench_encodings: %s\n", qPrintable(error));
    return 1;
  }
  for (const Case& c : kCases) {
    benchmark::RegisterBenchmark((std::string("Convert100MB/ours/") + c.label).c_str(), BM_Ours, &c)
        ->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("Convert100MB/iconv/") + c.label).c_str(), BM_Iconv, &c)
        ->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
