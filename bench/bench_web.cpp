// The web view.
//   OpenPage5MB/ours       - a main window started with "/list page.htm" (as the command line
//                            opens a file), a 5 MB local HTML page, until the view's page
//                            has finished loading
//   OpenPage5MB/reference  - a bare QWebEngineView of the same size made and shown, loading
//                            the same file, until its loadFinished
//   Picture40MP/ours       - the same window started with a 40-megapixel JPEG, shown through
//                            the generated page fitted to the width, until the page finished
//                            (the engine decodes the picture's pixels later, when it paints)
//   Picture40MP/reference  - the bare view loading the same generated page
// Each iteration makes a new window (a new view) and times it from its construction; the
// inputs are generated in a temporary folder at start. The ratios are printed at the end
// (on stderr, so that the JSON output stays whole).
// Run in Release when the machine is quiet, e.g.:
//   build/bench/bench_web --benchmark_format=json
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "platform/AppPaths.h"
#include "platform/CommandLine.h"
#include "platform/ScriptedDialogs.h"
#include "platform/WebEngineStart.h"
#include "shell/MainWindow.h"
#include "webview/PicturePage.h"
#include "webview/WebViewCommands.h"

namespace {

std::map<std::string, double> g_seconds;
QTemporaryDir* g_dir = nullptr;
QSize g_viewSize(1000, 700);  // what our window gives its view; the reference takes the same

QString InputPath(const char* name) { return g_dir->filePath(QString::fromLatin1(name)); }

// About 5 MB of ordinary markup: headings, paragraphs with links and emphasis, a table.
QString WritePage() {
  const QString path = InputPath("page5mb.htm");
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return QString();
  QByteArray html = "<html><head><meta charset=\"utf-8\"><title>Пять мегабайт</title></head><body>\n";
  std::mt19937 rng(20261213);
  static const char* const kWords[] = {"текст", "строка", "Редактор", "файл", "замена", "программа", "документ",
                                       "абзац", "Москва", "и", "в", "на", "не", "page", "view", "link"};
  int section = 0;
  while (html.size() < 5 * 1024 * 1024) {
    html += "<h2>Раздел " + QByteArray::number(++section) + "</h2>\n";
    for (int p = 0; p < 8; ++p) {
      html += "<p>";
      for (int w = 0; w < 60; ++w) {
        const QByteArray word = kWords[rng() % (sizeof(kWords) / sizeof(kWords[0]))];
        if (w % 17 == 5) html += "<a href=\"#s" + QByteArray::number(section) + "\">" + word + "</a> ";
        else if (w % 13 == 7) html += "<b>" + word + "</b> ";
        else html += word + ' ';
      }
      html += "</p>\n";
    }
    html += "<table border=\"1\"><tr><td>1</td><td>2</td><td>3</td></tr><tr><td>а</td><td>б</td><td>в</td></tr></table>\n";
  }
  html += "</body></html>\n";
  if (f.write(html) != html.size()) return QString();
  return path;
}

// 7,750 x 5,162 pixels (40 megapixels) of smooth colour with some detail, as a photo.
QString WritePicture() {
  const QString path = InputPath("picture40mp.jpg");
  QImage image(7750, 5162, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      line[x] = qRgb((x * 255) / image.width(), (y * 255) / image.height(), ((x ^ y) & 0x3f) + 96);
  }
  if (!image.save(path, "JPEG", 85)) return QString();
  return path;
}

// Waits until done() holds; false after a minute.
bool WaitUntil(const std::function<bool()>& done) {
  QElapsedTimer limit;
  limit.start();
  while (!done()) {
    if (limit.elapsed() > 60000) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  return true;
}

void BM_Ours(benchmark::State& state, const char* input, std::string name) {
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
  const QString file = InputPath(input);
  double total = 0;
  for (auto _ : state) {
    tvx::platform::ScriptedDialogs dialogs;
    tvx::host::ProcessState process;
    process.settings.paths = tvx::platform::DetectAppPaths(home.filePath(QStringLiteral("bin/tavrinox")));
    process.commandLine = tvx::platform::ParseCommandLine({QStringLiteral("/list"), file});
    QElapsedTimer timer;
    timer.start();
    auto window = std::make_unique<tvx::shell::MainWindow>(process, dialogs);
    window->show();
    tvx::webview::WebViewCommands* web = nullptr;
    const bool loaded = WaitUntil([&] {
      if (!process.startupDone) return false;
      if (!web) web = window->findChild<tvx::webview::WebViewCommands*>(QStringLiteral("WebViewCommands"));
      return web && web->loadsFinished() > 0;
    });
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!loaded) {
      state.SkipWithError("the page did not finish loading");
      return;
    }
    if (web->view()) g_viewSize = web->view()->size();
    state.SetIterationTime(seconds);
    total += seconds;
    window->close();
    window.reset();
    QCoreApplication::processEvents();
  }
  g_seconds[name] = total / double(state.iterations());
}

void BM_Reference(benchmark::State& state, const char* input, std::string name) {
  const QString file = InputPath(input);
  double total = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    auto view = std::make_unique<QWebEngineView>();
    view->resize(g_viewSize);
    int finished = 0;
    QObject::connect(view.get(), &QWebEngineView::loadFinished, [&] { ++finished; });
    view->show();
    view->load(QUrl::fromLocalFile(file));
    const bool loaded = WaitUntil([&] { return finished > 0; });
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!loaded) {
      state.SkipWithError("the page did not finish loading");
      return;
    }
    state.SetIterationTime(seconds);
    total += seconds;
    view.reset();
    QCoreApplication::processEvents();
  }
  g_seconds[name] = total / double(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  tvx::platform::PrepareWebEngineStart();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  QTemporaryDir dir;
  g_dir = &dir;
  const QString page = WritePage();
  const QString picture = WritePicture();
  if (page.isEmpty() || picture.isEmpty()) {
    std::fprintf(stderr, "cannot write the inputs in %s\n", qPrintable(dir.path()));
    return 1;
  }
  // The reference shows the picture through the same page our window writes for it.
  {
    QFile wrapper(InputPath("picture40mp.htm"));
    if (!wrapper.open(QIODevice::WriteOnly) ||
        wrapper.write(tvx::webview::PicturePageHtml(picture, true, false).toUtf8()) <= 0) {
      std::fprintf(stderr, "cannot write the picture page\n");
      return 1;
    }
  }
  // The engine's own processes start once, before anything is timed.
  {
    QWebEngineView warm;
    int finished = 0;
    QObject::connect(&warm, &QWebEngineView::loadFinished, [&] { ++finished; });
    warm.setHtml(QStringLiteral("<p>warm</p>"));
    WaitUntil([&] { return finished > 0; });
  }
  for (const char* area : {"OpenPage5MB", "Picture40MP"}) {
    const bool isPage = std::string(area) == "OpenPage5MB";
    const char* ours = isPage ? "page5mb.htm" : "picture40mp.jpg";
    const char* reference = isPage ? "page5mb.htm" : "picture40mp.htm";
    benchmark::RegisterBenchmark((std::string(area) + "/ours").c_str(), BM_Ours, ours, std::string(area))
        ->Iterations(5)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string(area) + "/reference").c_str(), BM_Reference, reference,
                                 std::string(area) + "/ref")
        ->Iterations(5)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const char* area : {"OpenPage5MB", "Picture40MP"}) {
    const auto ours = g_seconds.find(area);
    const auto ref = g_seconds.find(std::string(area) + "/ref");
    if (ours != g_seconds.end() && ref != g_seconds.end() && ref->second > 0)
      std::fprintf(stderr, "%s: ours %.1f ms, reference %.1f ms, ratio %.2fx (bar <= 1.2x)\n", area, ours->second * 1e3,
                  ref->second * 1e3, ours->second / ref->second);
  }
  return 0;
}
