// The editor's printing into PDF files, read back with poppler's tools: the page's
// geometry, the page table, what each page shows, the ranges and the bad cases.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "PrintedPdf.h"
#include "document/HSRichEdit.h"
#include "document/PagedText.h"
#include "document/TextMirror.h"

namespace {

using tvx::document::ComputeGeometry;
using tvx::document::HSRichEdit;
using tvx::document::MarginsTwips;
using tvx::document::MulDiv;
using tvx::document::PrintGeometry;
using PrintResult = tvx::document::HSRichEdit::PrintResult;

// Twips are 1440 per inch, so at 1440 dpi device units and twips coincide. In the twips case the
// text rectangle is 12240 - 1134 - 850 = 10256 wide and 15840 - 850 - 850 = 14140 high, and the
// origin sits at the left and top margins.
TEST(PrintGeometryTest, PageTextRectangleAndOriginFollowTheMarginsAndThePrintersOffset) {
  // Margins in the order left, top, right, bottom, the order GetPageMargins reports the editor's
  // defaults in below.
  const MarginsTwips standard{1134, 850, 850, 850};
  struct Case {
    const char* name;
    int dpi;
    QSize paper;
    QPoint unprintable;
    MarginsTwips margins;
    // Page size and text rectangle are in twips, while the origin is in device units, which is why
    // the 600 dpi cases put it at 473 and 354 or at the 50 unit offset.
    int pageWidth, pageHeight, originX, originY;
    QSize text;
  };
  const Case cases[] = {
      // One device unit per twip: every figure can be read off directly.
      {"twips", 1440, {12240, 15840}, {0, 0}, standard, 12240, 15840, 1134, 850, {10256, 14140}},
      // A margin inside the strip the printer cannot reach: the text starts at its edge,
      // the rectangle keeps its size.
      {"offset", 1440, {12240, 15840}, {1200, 100}, standard, 12240, 15840, 1200, 850, {10256, 14140}},
      // 600 dpi: twips from device units and back, rounded to the nearest.
      {"600 dpi", 600, {4961, 7016}, {0, 0}, standard, 11906, 16838, 473, 354, {9922, 15138}},
      {"no margins", 600, {4961, 7016}, {50, 50}, {0, 0, 0, 0}, 11906, 16838, 50, 50, {11906, 16838}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // At 600 dpi the paper 4961 x 7016 becomes 11906 x 16838 twips, and margins of 1134 and 850
    // twips become 473 and 354 device units; the rectangle is 11906 - 1984 = 9922 by 16838 - 1700
    // = 15138. With an unprintable strip of {1200, 100} the origin takes the larger of margin and
    // strip on each axis.
    const PrintGeometry g = ComputeGeometry(c.dpi, c.dpi, c.paper, c.unprintable, c.margins);
    EXPECT_EQ(g.pageWidth, c.pageWidth);
    EXPECT_EQ(g.pageHeight, c.pageHeight);
    EXPECT_EQ(g.originX, c.originX);
    EXPECT_EQ(g.originY, c.originY);
    EXPECT_EQ(g.textRect, QRect(QPoint(0, 0), c.text));
    EXPECT_TRUE(g.hasRoom());
  }
  // Margins wider than the paper leave no rectangle at all.
  EXPECT_FALSE(ComputeGeometry(1440, 1440, {12240, 15840}, {}, {7000, 850, 7000, 850}).hasRoom());
}

// MulDiv(a, b, c) gives a * b / c rounded to the nearest, and 0 when c is 0 rather than failing.
TEST(PrintGeometryTest, MulDivRoundsToTheNearest) {
  EXPECT_EQ(MulDiv(4961, 1440, 600), 11906);  // 11906.4
  EXPECT_EQ(MulDiv(1134, 600, 1440), 473);    // 472.5: halves away from zero
  EXPECT_EQ(MulDiv(-1134, 600, 1440), -473);
  EXPECT_EQ(MulDiv(850, 600, 1440), 354);     // 354.17
  EXPECT_EQ(MulDiv(5, 7, 0), 0);
}

// A text of numbered lines, each a paragraph, so that each page's lines can be told apart.
QString NumberedLines(int count) {
  QStringList lines;
  // Each number is zero padded to four digits, so labels such as Строка0003 all have one length
  // and none is a prefix of another.
  for (int i = 1; i <= count; ++i) lines << QStringLiteral("Строка%1 съешь же ещё этих мягких булок").arg(i, 4, 10, QChar(u'0'));
  // The '\r' goes only between lines, none after the last, so the text holds exactly count
  // paragraphs.
  return lines.join(u'\r');
}

// The parameter picks the rich view (true) or the plain one (false) of the same editor, so every
// printing test runs on both.
class PrintEngineTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    edit = std::make_unique<HSRichEdit>();
    edit->SetRichView(GetParam());
    edit->resize(400, 300);
    edit->show();
    edit->SetFont(font(), Qt::black, 0, false, 4);
    // Full page printing measures from the paper's corner rather than from the printable area; the
    // geometry's origin accounts for the strip the printer cannot reach.
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setFullPage(true);
    printer->setPageSize(QPageSize(QPageSize::A4));
  }

  static QFont font() { return QFont(QStringLiteral("DejaVu Sans"), 12); }

  // Prints into a new PDF file; its path.
  QString print(int first = 0, int last = 0, PrintResult expected = PrintResult::Printed) {
    // A new numbered file per call, out1.pdf, out2.pdf and so on, so a test that prints more than
    // once can still read each result.
    const QString pdf = dir_.filePath(QStringLiteral("out%1.pdf").arg(++files_));
    testsupport::PrintToPdf(*printer, pdf);
    // Checked with EXPECT rather than ASSERT, so the path is still returned and the caller can
    // look at what was or was not written.
    EXPECT_EQ(edit->PrintDocDC(*printer, QStringLiteral("Документ"), first, last), expected);
    return pdf;
  }

  // The page table covers [from, to) without a gap, every page taking characters.
  void expectPagesCover(int from, int to) {
    // One record per printed page, each with the start and end character positions it printed.
    const auto& pages = edit->LastPrintPages();
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.front().start, from);
    EXPECT_EQ(pages.back().end, to);
    for (size_t i = 0; i < pages.size(); ++i) {
      EXPECT_LT(pages[i].start, pages[i].end) << i;
      if (i + 1 < pages.size()) EXPECT_EQ(pages[i].end, pages[i + 1].start) << i;
    }
  }

  QTemporaryDir dir_;
  int files_ = 0;
  std::unique_ptr<HSRichEdit> edit;
  std::unique_ptr<QPrinter> printer;
};

INSTANTIATE_TEST_SUITE_P(BothViews, PrintEngineTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Rich" : "Plain"; });

TEST_P(PrintEngineTest, EveryLinePrintsOnceInOrderOnThePagesTheMarginsGive) {
  const int lineCount = 150;
  edit->SetText(NumberedLines(lineCount));
  const int length = int(edit->Mirror().size());
  // Lines a page takes, from the font's height at the printer's resolution (a line takes
  // whole device units).
  const qreal lineHeight = std::ceil(QFontMetricsF(font(), printer.get()).height());
  int lastPages = 0;
  for (const int topMm : {15, 60, 150}) {
    SCOPED_TRACE(topMm);
    // 56.6929 twips per millimetre (1440 / 25.4): 15, 60 and 150 mm give 850, 3402 and 8504 twips.
    const int top = int(std::lround(topMm * 56.6929));
    edit->SetPageMargins(1134, top, 850, 850);
    const testsupport::PrintedPdf pdf = testsupport::ReadPdf(print());
    ASSERT_TRUE(pdf.exists);
    expectPagesCover(0, length);
    // A4 is 16838 twips high; what the top and bottom margins leave is turned into device units by
    // resolution / 1440.
    const qreal textHeight = (16838 - top - 850) * printer->resolution() / 1440.0;
    const int perPage = int(textHeight / lineHeight);
    // Rounded up: 150 lines at 60 a page take (150 + 59) / 60 = 3 pages.
    const int expectedPages = (lineCount + perPage - 1) / perPage;
    EXPECT_EQ(pdf.pages.size(), expectedPages);
    EXPECT_EQ(int(edit->LastPrintPages().size()), expectedPages);
    EXPECT_GT(expectedPages, lastPages);  // a bigger top margin, more pages
    lastPages = expectedPages;
    // Each page shows the lines its record names, each line once.
    int next = 1;
    for (int p = 0; p < int(pdf.pages.size()); ++p) {
      const QString& page = pdf.pages[p];
      EXPECT_TRUE(page.contains(QStringLiteral("съешь же ещё этих мягких булок"))) << p;
      // The first ten characters of the page's record are the start of its first line, which the
      // page's extracted text must begin with.
      const QString firstLabel = edit->TextInRange(edit->LastPrintPages()[size_t(p)].start,
                                                   edit->LastPrintPages()[size_t(p)].start + 10);
      EXPECT_TRUE(page.trimmed().startsWith(firstLabel)) << p << " " << page.left(40).toStdString();
      while (next <= lineCount && page.contains(QStringLiteral("Строка%1").arg(next, 4, 10, QChar(u'0')))) ++next;
    }
    EXPECT_EQ(next, lineCount + 1);
    // Each label appears exactly once in the whole PDF, so no line is printed on two pages.
    EXPECT_EQ(pdf.text().count(QStringLiteral("Строка")), lineCount);
  }
}

TEST_P(PrintEngineTest, AHundredPagesEachStartWhereThePageBeforeEnded) {
  // Far down the text, rounding in the page height would put a line across two pages.
  const int lineCount = 6000;
  edit->SetText(NumberedLines(lineCount));
  edit->SetFont(QFont(QStringLiteral("DejaVu Sans"), 11), Qt::black, 0, false, 4);
  edit->SetPageMargins(1134, 850, 850, 850);
  const testsupport::PrintedPdf pdf = testsupport::ReadPdf(print());
  expectPagesCover(0, int(edit->Mirror().size()));
  const qreal lineHeight = std::ceil(QFontMetricsF(QFont(QStringLiteral("DejaVu Sans"), 11), printer.get()).height());
  // The same lines-per-page sum as above, with top and bottom margins both 850 twips.
  const int perPage = int((16838 - 850 - 850) * printer->resolution() / 1440.0 / lineHeight);
  EXPECT_EQ(int(edit->LastPrintPages().size()), (lineCount + perPage - 1) / perPage);
  EXPECT_GE(pdf.pages.size(), 100);
  EXPECT_EQ(pdf.pages.size(), qsizetype(edit->LastPrintPages().size()));
  EXPECT_EQ(pdf.text().count(QStringLiteral("Строка")), lineCount);
}

TEST_P(PrintEngineTest, ALongLineWrapsInsideTheRightMarginAndLosesNothing) {
  const QString longWord = QString(400, QChar(u'ж'));
  QString text = QStringLiteral("начало ");
  for (int i = 0; i < 60; ++i) text += QStringLiteral("слово%1 ").arg(i);
  text += longWord + QStringLiteral(" последнееслово");
  edit->SetText(text);
  const QString pdfPath = print();
  const testsupport::PrintedPdf pdf = testsupport::ReadPdf(pdfPath);
  ASSERT_TRUE(pdf.exists);
  // joined() is compared without the spaces between words, as the expected prefix shows, so the
  // 400 letter word broken over lines must still come out whole and straight before the last word.
  EXPECT_TRUE(pdf.joined().contains(longWord + QStringLiteral("последнееслово")));
  EXPECT_TRUE(pdf.joined().startsWith(QStringLiteral("началослово0слово1")));
  // Every word lies between the margins of an A4 page (in points: 20 mm and 15 mm).
  const qreal pageWidth = 595.28, left = 20 / 25.4 * 72, right = pageWidth - 15 / 25.4 * 72;
  const auto words = testsupport::ReadPdfWords(pdfPath);
  ASSERT_GT(words.size(), 60u);
  for (const auto& w : words) {
    EXPECT_GE(w.box.left(), left - 1) << w.text.toStdString();
    EXPECT_LE(w.box.right(), right + 1) << w.text.toStdString();
  }
  EXPECT_EQ(words.back().text, QStringLiteral("последнееслово"));
}

TEST_P(PrintEngineTest, TheSelectionAlonePrintsAndThePagesCountItsPositions) {
  edit->SetText(NumberedLines(200));
  const int start = edit->TextInRange(0, 5000).indexOf(QStringLiteral("Строка0003"));
  const int end = edit->TextInRange(0, 5000).indexOf(QStringLiteral("Строка0005"));
  edit->SetSelection(start, end);
  const testsupport::PrintedPdf pdf = testsupport::ReadPdf(print());
  ASSERT_TRUE(pdf.exists);
  EXPECT_EQ(pdf.pages.size(), 1);
  EXPECT_TRUE(pdf.text().contains(QStringLiteral("Строка0003")));
  EXPECT_TRUE(pdf.text().contains(QStringLiteral("Строка0004")));
  EXPECT_FALSE(pdf.text().contains(QStringLiteral("Строка0002")));
  EXPECT_FALSE(pdf.text().contains(QStringLiteral("Строка0005")));
  // With a selection the page table runs over the selection's positions, not from 0.
  expectPagesCover(start, end);
  // The selection is left as it was.
  int s = 0, e = 0;
  edit->GetSelection(s, e);
  EXPECT_EQ(std::pair(s, e), std::pair(start, end));
}

TEST_P(PrintEngineTest, PageRangesAreClampedToThePagesThereAre) {
  edit->SetText(NumberedLines(150));
  const testsupport::PrintedPdf all = testsupport::ReadPdf(print());
  const int count = int(all.pages.size());
  ASSERT_GE(count, 3);
  struct Case {
    int first, last;
    int firstShown, lastShown;  // pages, from 1
  };
  // Pages count from 1. Both 0 prints all, a first page past the end prints only the last, a last
  // page past the end stops at the last, and negative numbers print everything.
  const Case cases[] = {{0, 0, 1, count}, {count + 2, 0, count, count}, {2, count + 4, 2, count},
                        {2, 2, 2, 2},     {-3, -1, 1, count}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
    const testsupport::PrintedPdf pdf = testsupport::ReadPdf(print(c.first, c.last));
    ASSERT_EQ(pdf.pages.size(), c.lastShown - c.firstShown + 1);
    // A page of a range prints just as it does in the full print, so the first and last are
    // compared with that print.
    EXPECT_EQ(pdf.pages.front(), all.pages[c.firstShown - 1]);
    EXPECT_EQ(pdf.pages.back(), all.pages[c.lastShown - 1]);
  }
}

TEST_P(PrintEngineTest, ProgressGoesPageByPageAndStoppingEndsAfterThePageInHand) {
  edit->SetText(NumberedLines(150));
  std::vector<std::pair<int, int>> progress;
  bool stopAfterFirst = false;
  QObject::connect(edit.get(), &HSRichEdit::ProgressStatus, edit.get(), [&](int amount, int total) {
    progress.emplace_back(amount, total);
    // amount > 0 skips the opening (-1, -1) report, so the stop is asked for while the first page
    // is being reported.
    if (stopAfterFirst && amount > 0) edit->StopPrinting();
  });
  const testsupport::PrintedPdf pdf = testsupport::ReadPdf(print());
  const auto& pages = edit->LastPrintPages();
  const int length = pages.back().end;
  // The reports go (-1, -1) at the start, then each page's end against the total length, then
  // (length, length) at the finish.
  std::vector<std::pair<int, int>> expected{{-1, -1}};
  for (const auto& p : pages) expected.emplace_back(p.end, length);
  expected.emplace_back(length, length);
  EXPECT_EQ(progress, expected);
  EXPECT_EQ(edit->ProgressType(), 3);  // until PrintDoc is done with it

  progress.clear();
  stopAfterFirst = true;
  const testsupport::PrintedPdf stopped = testsupport::ReadPdf(print(0, 0, PrintResult::Stopped));
  // Only the opening report and the first page's came before the stop took hold.
  EXPECT_EQ(progress.size(), 2u);
  EXPECT_LE(stopped.pages.size(), 1);
  EXPECT_GT(pdf.pages.size(), 1);
}

TEST_P(PrintEngineTest, AnEmptyTextPrintsNoPage) {
  std::vector<std::pair<int, int>> progress;
  QObject::connect(edit.get(), &HSRichEdit::ProgressStatus, edit.get(),
                   [&](int amount, int total) { progress.emplace_back(amount, total); });
  const QString pdf = print();
  EXPECT_FALSE(QFileInfo::exists(pdf));
  EXPECT_TRUE(edit->LastPrintPages().empty());
  // With nothing to print, the start and a (0, 0) finish are all that is reported, and no file is
  // made.
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{-1, -1}, {0, 0}}));
}

TEST_P(PrintEngineTest, MarginsThatLeaveNoRoomForALineStopAtOnce) {
  edit->SetText(NumberedLines(20));
  struct Case {
    const char* name;
    MarginsTwips margins;
  };
  const Case cases[] = {
      {"wider than the paper", {8000, 850, 8000, 850}},
      {"taller than the paper", {1134, 9000, 850, 9000}},
      {"less than a line high", {1134, 8000, 850, 8700}},
      {"negative width", {12000, 850, 850, 850}},
  };
  // Less than a line high: top 8000 and bottom 8700 leave 138 of A4's 16838 twips. Negative width:
  // 12000 and 850 exceed its 11906.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit->SetPageMargins(c.margins.left, c.margins.top, c.margins.right, c.margins.bottom);
    QElapsedTimer t;
    t.start();
    const QString pdf = print(0, 0, PrintResult::NoRoom);
    // Ten seconds bounds the time taken, so a loop that never manages to place a line fails here
    // rather than hanging.
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_FALSE(QFileInfo::exists(pdf));
  }
}

TEST(PrintMarginsTest, TheControlKeepsItsMarginsAndTheWrapWidthFollowsThem) {
  HSRichEdit edit;
  int l = 0, t = 0, r = 0, b = 0;
  edit.GetPageMargins(l, t, r, b);
  EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{1134, 850, 850, 850}));
  // The text width with the default margins of 1134 and 850 twips, before the change.
  const int width = edit.PageTextWidthTwips();
  edit.SetPageMargins(2000, 100, 1000, 200);
  EXPECT_EQ((std::vector<int>{edit.LeftMargin(), edit.TopMargin(), edit.RightMargin(), edit.BottomMargin()}),
            (std::vector<int>{2000, 100, 1000, 200}));
  // The page keeps its width; the text gets what is left of it.
  EXPECT_EQ(edit.PageTextWidthTwips(), width + 1134 + 850 - 2000 - 1000);
}

}  // namespace
