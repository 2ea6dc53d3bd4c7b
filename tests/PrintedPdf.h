#pragma once
// A printed PDF read back with poppler's tools: its text page by page and its page size.
#include <QFileInfo>
#include <QImage>
#include <QRectF>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

namespace testsupport {

struct PrintedPdf {
  bool exists = false;
  QStringList pages;  // the text of each page
  QSizeF pageSizePt;  // of the first page
  QString text() const { return pages.join(u'\n'); }
  // The text without blanks and line breaks: what a wrapped line printed, whole.
  QString joined() const { return text().remove(QRegularExpression(QStringLiteral("\\s"))); }
};

inline QString runTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(30000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

inline PrintedPdf ReadPdf(const QString& path) {
  PrintedPdf pdf;
  pdf.exists = QFileInfo(path).isFile() && QFileInfo(path).size() > 0;
  if (!pdf.exists) return pdf;
  QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                                       QStringLiteral("-")});
  // Every page ends in a form feed.
  pdf.pages = text.split(u'\f');
  if (!pdf.pages.isEmpty()) pdf.pages.removeLast();
  const QString info = runTool(QStringLiteral("pdfinfo"), {path});
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
  if (m.hasMatch()) pdf.pageSizePt = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
  return pdf;
}

// Each word of a PDF with its box (points, from the page's top left corner).
struct PdfWord {
  int page = 0;
  QRectF box;
  QString text;
};

inline std::vector<PdfWord> ReadPdfWords(const QString& path) {
  std::vector<PdfWord> words;
  const QString html = runTool(QStringLiteral("pdftotext"),
                               {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                QStringLiteral("-")});
  static const QRegularExpression tag(QStringLiteral(
      "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  int page = -1;
  for (auto it = tag.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(0).startsWith(QLatin1String("<page"))) {
      ++page;
      continue;
    }
    words.push_back({page, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                  QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                     m.captured(5)});
  }
  return words;
}

// Pixels darker than mid-grey on the first page rendered at a low resolution: what a page
// printed as a picture shows.
inline int DarkPixels(const QString& path) {
  const QString png = path + QStringLiteral(".page");
  runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-gray"),
                                       QStringLiteral("-png"), QStringLiteral("-singlefile"), path, png});
  const QImage image(png + QStringLiteral(".png"));
  int dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) ++dark;
  return dark;
}

// What a user does in the print dialog to print into a PDF file.
inline void PrintToPdf(QPrinter& printer, const QString& path) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
}

}  // namespace testsupport
