// Printing 100 pages of text into a PDF file: the editor's own printing (the text laid
// out at the printer's resolution with the page margins, page by page) against Qt's
// QTextDocument::print of the same text in the same font. Run in Release, e.g.:
//   build/bench/bench_integration --benchmark_filter=Print100Pages --benchmark_repetitions=3
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cmath>
#include <memory>
#include <string>

#include "document/HSRichEdit.h"

namespace {

using tvx::document::HSRichEdit;

constexpr int kPages = 100;

QFont PrintFont() { return QFont(QStringLiteral("DejaVu Sans"), 11); }

std::unique_ptr<QPrinter> PdfPrinter(const QString& path) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setFullPage(true);
  printer->setPageSize(QPageSize(QPageSize::A4));
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(path);
  return printer;
}

// Lines of Russian and English words, enough for kPages pages of the editor's page
// (A4 less its 15 mm top and bottom margins); each line fits the line width.
QString PagesOfText() {
  const QString path = QStringLiteral("/dev/null");
  const auto printer = PdfPrinter(path);
  const qreal lineHeight = std::ceil(QFontMetricsF(PrintFont(), printer.get()).height());
  const qreal textHeight = (297.0 - 30.0) / 25.4 * printer->resolution();
  const int lines = int(textHeight / lineHeight) * kPages;
  QStringList out;
  for (int i = 0; i < lines; ++i)
    out << QStringLiteral("%1. Съешь же ещё этих мягких французских булок; the quick fox.")
               .arg(i + 1);
  return out.join(u'\n');
}

const QString& Text() {
  static const QString text = PagesOfText();
  return text;
}

void Print100Pages_ours(benchmark::State& state) {
  QTemporaryDir dir;
  HSRichEdit edit;
  edit.SetFont(PrintFont(), Qt::black, 0, false, 4);
  edit.SetText(Text());
  int pages = 0;
  for (auto _ : state) {
    const auto printer = PdfPrinter(dir.filePath(QStringLiteral("ours.pdf")));
    const auto result = edit.PrintDocDC(*printer, QStringLiteral("bench"), 0, 0);
    if (result != HSRichEdit::PrintResult::Printed) {
      state.SkipWithError(("not printed: " + std::to_string(int(result))).c_str());
      break;
    }
    pages = int(edit.LastPrintPages().size());
  }
  state.counters["pages"] = pages;
  state.counters["PDF_KB"] = QFileInfo(dir.filePath(QStringLiteral("ours.pdf"))).size() / 1024.0;
}

void Print100Pages_reference(benchmark::State& state) {
  QTemporaryDir dir;
  QTextDocument doc;
  doc.setDefaultFont(PrintFont());
  doc.setPlainText(Text());
  for (auto _ : state) {
    const auto printer = PdfPrinter(dir.filePath(QStringLiteral("reference.pdf")));
    doc.print(printer.get());
  }
  state.counters["PDF_KB"] = QFileInfo(dir.filePath(QStringLiteral("reference.pdf"))).size() / 1024.0;
}

}  // namespace

BENCHMARK(Print100Pages_ours)->Name("Print100Pages/ours")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(Print100Pages_reference)->Name("Print100Pages/reference")->Unit(benchmark::kMillisecond)->MinTime(2.0);
