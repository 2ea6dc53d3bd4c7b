// Printing through the window with scripted dialogs: the text or the selection into a PDF
// file, page setup with the stored margins, printer setup and the bad cases.
#include <gtest/gtest.h>

#include <QPageSize>
#include <QTest>
#include <QTimer>

#include "host/StatusStrip.h"
#include "platform/KeyState.h"
#include "printing/PrintWindow.h"

namespace {

using printtest::NumberedLines;
using printtest::PrintWindowTest;
using tvx::platform::ShownBox;

TEST_F(PrintWindowTest, TheTextOrOnlyTheSelectionPrints) {
  Open(NumberedLines(120));
  struct Case {
    const char* name;
    int selectFrom, selectTo;  // lines, from 1; 0: no selection
    int firstLine, lastLine;
  };
  const Case cases[] = {{"whole text", 0, 0, 1, 120}, {"selection", 50, 52, 50, 52}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString text = Text();
    const auto lineStart = [&](int line) { return int(text.indexOf(QStringLiteral("Строка%1").arg(line, 4, 10, QChar(u'0')))); };
    if (c.selectFrom) Select(lineStart(c.selectFrom), lineStart(c.selectTo + 1));
    else Select(0, 0);
    const QString file = pdf(c.name);
    answerPrintTo(file);
    Trigger("mnu_print");
    EXPECT_EQ(lastBox().kind, ShownBox::Kind::Print);
    EXPECT_EQ(lastBox().selectionOffered, c.selectFrom != 0);
    const testsupport::PrintedPdf printed = testsupport::ReadPdf(file);
    ASSERT_TRUE(printed.exists);
    // Every numbered line carries the phrase once, so the count is the number of lines printed.
    EXPECT_EQ(printed.text().count(QStringLiteral("съешь же ещё этих мягких булок")), c.lastLine - c.firstLine + 1);
    for (int line : {c.firstLine - 1, c.firstLine, c.lastLine, c.lastLine + 1}) {
      const bool inRange = line >= c.firstLine && line <= c.lastLine;
      EXPECT_EQ(printed.text().contains(QStringLiteral("Строка%1").arg(line, 4, 10, QChar(u'0'))), inRange) << line;
    }
    // The job is named after the window; the busy text is gone afterwards.
    EXPECT_EQ(printer().docName(), w->windowTitle());
    EXPECT_NE(w->statusStrip().statusCaption(), QStringLiteral("Печать текста ..."));
  }
  // Every scripted answer must have been used by a dialog.
  EXPECT_EQ(dialogs_.unanswered(), 0);
}

TEST_F(PrintWindowTest, ACancelledPrintDialogPrintsNothing) {
  Open(NumberedLines(5));
  // The printer is pointed at the file first, so a print that went on after the cancel would
  // create it.
  testsupport::PrintToPdf(printer(), pdf("cancelled"));
  dialogs_.answerPrint(false);
  Trigger("mnu_print");
  EXPECT_EQ(lastBox().kind, ShownBox::Kind::Print);
  EXPECT_FALSE(QFileInfo::exists(pdf("cancelled")));
}

TEST_F(PrintWindowTest, StoredMarginsBecomeTheEditorsAtStart) {
  struct Case {
    const char* stored;
    std::vector<int> twips;  // left, top, right, bottom
  };
  // editorMargins lists left, top, right, bottom, so the stored "25 10 30 5" (left, right, top,
  // bottom) gives 1417, 1701, 567, 283.
  const Case cases[] = {
      {nullptr, {1134, 850, 850, 850}},
      {"25 10 30 5", {1417, 1701, 567, 283}},    // left right top bottom, in that order
      {"12,5 15 15 15", {709, 850, 850, 850}},   // the user's decimal separator
      {"25 15", {1134, 850, 850, 850}},          // fewer than four numbers: all defaults
      {"25 x 15 15", {1134, 850, 850, 850}},
      {"25  15 15 15", {1134, 850, 850, 850}},   // split at single blanks: an empty item
      {"25 10 30 5 99", {1417, 1701, 567, 283}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    // Margins are read when the window opens, so each case closes it, rewrites the ini file and
    // opens it again.
    Close();
    QFile::remove(ini());
    if (c.stored) ASSERT_TRUE(tvx::settings::WriteIniString("Print", "Margins", c.stored, ini()));
    Open("текст");
    EXPECT_EQ(editorMargins(), c.twips);
  }
}

TEST_F(PrintWindowTest, PageSetupWritesTheMarginsOnlyWhenTheyChanged) {
  struct Case {
    const char* name;
    std::optional<QMargins> answer;  // left, top, right, bottom in hundredths of a millimetre
    QString stored;                  // empty: nothing written
    std::vector<int> twips;
  };
  // Answers are in hundredths ordered left, top, right, bottom; fractions become 12.34 mm → 699.6
  // → 700 twips and 15.5 mm → 878.7 → 879.
  const Case cases[] = {
      {"changed", QMargins(2500, 3000, 1000, 500), QStringLiteral("25 10 30 5"), {1417, 1701, 567, 283}},
      {"fractions", QMargins(1234, 1500, 1500, 1550), QStringLiteral("12,34 15 15 15,5"), {700, 850, 850, 879}},
      {"accepted as it was", QMargins(2000, 1500, 1500, 1500), QString(), {1134, 850, 850, 850}},
      {"cancelled", std::nullopt, QString(), {1134, 850, 850, 850}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Close();
    QFile::remove(ini());
    Open("текст");
    dialogs_.answerPageSetup(c.answer);
    Trigger("mnu_printPage");
    ASSERT_EQ(lastBox().kind, ShownBox::Kind::PageSetup);
    // The dialog starts from the defaults in hundredths: 20 mm on the left, 15 mm elsewhere.
    EXPECT_EQ(lastBox().initialMargins, QMargins(2000, 1500, 1500, 1500));
    // This checks the raw file text, so it also catches a write of unchanged margins.
    EXPECT_EQ(marginsKeyWritten(), !c.stored.isEmpty());
    if (!c.stored.isEmpty()) EXPECT_EQ(storedMargins(), c.stored);
    EXPECT_EQ(editorMargins(), c.twips);
    // The next page setup starts from the margins the window has now.
    dialogs_.answerPageSetup(std::nullopt);
    Trigger("mnu_printPage");
    EXPECT_EQ(lastBox().initialMargins, c.answer.value_or(QMargins(2000, 1500, 1500, 1500)));
  }
  EXPECT_EQ(dialogs_.unanswered(), 0);
}

TEST_F(PrintWindowTest, NewMarginsPrintAtOnceAndMarginsBeyondThePageSaySo) {
  Open(NumberedLines(150));
  answerPrintTo(pdf("before"));
  Trigger("mnu_print");
  const int before = int(testsupport::ReadPdf(pdf("before")).pages.size());
  ASSERT_GE(before, 2);

  // A 120 mm top margin shrinks each page's text area, so the same 150 lines need more pages.
  dialogs_.answerPageSetup(QMargins(2000, 12000, 1500, 1500));  // 120 mm at the top
  Trigger("mnu_printPage");
  answerPrintTo(pdf("after"));
  Trigger("mnu_print");
  const testsupport::PrintedPdf after = testsupport::ReadPdf(pdf("after"));
  EXPECT_GT(int(after.pages.size()), before);
  EXPECT_EQ(after.text().count(QStringLiteral("Строка")), 150);

  // 150 mm and 100 mm at the sides of a 210 mm page.
  dialogs_.answerPageSetup(QMargins(15000, 1500, 10000, 1500));
  Trigger("mnu_printPage");
  answerPrintTo(pdf("no room"));
  Trigger("mnu_print");
  EXPECT_FALSE(QFileInfo::exists(pdf("no room")));
  ASSERT_EQ(lastBox().kind, ShownBox::Kind::Message);
  EXPECT_EQ(lastBox().icon, tvx::platform::MsgIcon::Warning);
  EXPECT_TRUE(lastBox().text.startsWith(QStringLiteral("Поля страницы не оставляют места для текста.")));
}

TEST_F(PrintWindowTest, PrinterSetupChoicesStayForTheNextPrint) {
  Open(NumberedLines(10));
  // Cancelled: the printer stays as it was.
  dialogs_.answerPrint(false, [](QPrinter& p) { p.setPageSize(QPageSize(QPageSize::A3)); });
  Trigger("mnu_printSetup");
  EXPECT_EQ(lastBox().kind, ShownBox::Kind::PrinterSetup);
  dialogs_.answerPrint(true, [](QPrinter& p) { p.setPageSize(QPageSize(QPageSize::A5)); });
  Trigger("mnu_printSetup");
  EXPECT_EQ(lastBox().kind, ShownBox::Kind::PrinterSetup);
  EXPECT_FALSE(lastBox().selectionOffered);

  answerPrintTo(pdf("a5"));
  Trigger("mnu_print");
  const testsupport::PrintedPdf printed = testsupport::ReadPdf(pdf("a5"));
  ASSERT_TRUE(printed.exists);
  // A5 is 148 × 210 mm, which is about 419.5 × 595.3 points.
  EXPECT_NEAR(printed.pageSizePt.width(), 419.5, 1.0);  // A5
  EXPECT_NEAR(printed.pageSizePt.height(), 595.3, 1.0);
  EXPECT_TRUE(printed.text().contains(QStringLiteral("Строка0010")));
}

TEST_F(PrintWindowTest, EscStopsAfterThePageBeingPrinted) {
  Open(NumberedLines(300));
  tvx::platform::KeyState::instance().install();  // as the program's start does
  bool pressed = false;
  QTimer esc;
  esc.setInterval(0);
  // The zero-interval timer fires on every pass of the event loop and presses Esc once, only while
  // KeyState reports busy, so it can fire only while the print is running.
  QObject::connect(&esc, &QTimer::timeout, [&] {
    if (pressed || !tvx::platform::KeyState::instance().busy()) return;
    pressed = true;
    QTest::keyClick(w.get(), Qt::Key_Escape);
  });
  esc.start();
  answerPrintTo(pdf("stopped"));
  Trigger("mnu_print");
  esc.stop();
  ASSERT_TRUE(pressed);
  EXPECT_FALSE(tvx::platform::KeyState::instance().busy());
  // The PDF has fewer pages than the editor laid out for the print.
  EXPECT_LT(testsupport::ReadPdf(pdf("stopped")).pages.size(), edit().LastPrintPages().size());
  EXPECT_TRUE(w->isVisible()) << "the Esc that stopped the print does not close the window";
}

TEST_F(PrintWindowTest, AnEmptyDocumentPrintsNothingAndSaysNothing) {
  Open("");
  answerPrintTo(pdf("empty"));
  Trigger("mnu_print");
  EXPECT_EQ(lastBox().kind, ShownBox::Kind::Print);
  EXPECT_FALSE(QFileInfo::exists(pdf("empty")));
  // Only the print dialog was shown; an empty document gives no message.
  EXPECT_EQ(dialogs_.shown().size(), 1u);
}

TEST_F(PrintWindowTest, WrappingAsPrintedFollowsThePaperOfThePrinterSetup) {
  QStringList words;
  for (int i = 0; i < 600; ++i) words << QStringLiteral("слово%1").arg(i);
  Open(words.join(u' '));
  // The window is wider than any page's text, so the line count follows the paper, not the window.
  w->resize(1400, 500);  // wider than the widest page's text
  struct Case {
    const char* what;
    QPageSize::PageSizeId paper;
    QPageLayout::Orientation orientation;
  } cases[] = {
      {"A5", QPageSize::A5, QPageLayout::Portrait},
      {"Letter across", QPageSize::Letter, QPageLayout::Landscape},
      {"A3", QPageSize::A3, QPageLayout::Portrait},
  };
  int previousLines = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs_.answerPrint(true, [&c](QPrinter& p) {
      p.setPageSize(QPageSize(c.paper));
      p.setPageOrientation(c.orientation);
    });
    Trigger("mnu_printSetup");
    edit().SetViewMode(2);
    QApplication::processEvents();
    const QSizeF paper = QPageSize(c.paper).size(QPageSize::Point);
    // Points times 20 give twips, and landscape swaps the sides: Letter across is 792 pt → 15840,
    // less 1134 and 850 gives 13856.
    const double paperWidth = (c.orientation == QPageLayout::Landscape ? paper.height() : paper.width()) * 20.0;
    // The text's width on that paper: less the margins (20 and 15 mm).
    EXPECT_NEAR(edit().PageTextWidthTwips(), paperWidth - 1134 - 850, 20.0);
    const int lines = edit().LineCount();
    // The cases are ordered by text width: A5 148 mm, Letter across 279.4 mm, A3 297 mm.
    if (previousLines) EXPECT_LT(lines, previousLines) << "wider paper, fewer lines";
    previousLines = lines;
  }
  // New margins narrow the same paper's text.
  const int before = edit().PageTextWidthTwips();
  dialogs_.answerPageSetup(QMargins(4000, 1500, 4000, 1500));
  Trigger("mnu_printPage");
  // 40 mm on each side is 2268 twips, so the width gains back the old 1134 + 850 and loses 2 ×
  // 2268.
  EXPECT_NEAR(edit().PageTextWidthTwips(), before + 1134 + 850 - 2 * 2268, 20.0);
}

}  // namespace
