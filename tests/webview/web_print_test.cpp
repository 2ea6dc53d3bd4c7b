// A page of the web view printed, previewed and set up through the engine's own printing.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPageLayout>
#include <QWebEngineView>

#include "printing/PrintWindow.h"

namespace {

using printtest::PrintWindowTest;
using tvx::platform::ShownBox;

class WebPrintWindowTest : public PrintWindowTest {
 protected:
  void OpenPage() {
    testsupport::writeAll(path("work/page.htm"),
                          "<html><head><meta charset=\"utf-8\"><title>Страница</title></head>"
                          "<body><p>Привет из веб-страницы</p></body></html>");
    w = start({"/list", path("work/page.htm")});
    ASSERT_EQ(w->docKind(), tvx::document::DocKind::Web);
    // Printing waits for the page to be there.
    auto* view = w->findChild<QWebEngineView*>();
    ASSERT_NE(view, nullptr);
    QElapsedTimer t;
    t.start();
    bool loaded = false;
    // The connection goes with this function: later loads (the view emptied at close)
    // must not write to its stack.
    QObject scope;
    QObject::connect(view, &QWebEngineView::loadFinished, &scope, [&] { loaded = true; });
    while (!loaded && view->title() != QStringLiteral("Страница") && t.elapsed() < 10000)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(view->title(), QStringLiteral("Страница"));
  }
};

TEST_F(WebPrintWindowTest, APagePrintsAndPreviewsThroughTheWebView) {
  OpenPage();
  EXPECT_TRUE(w->menuItem("mnu_printPreview")->isEnabled());
  EXPECT_FALSE(w->menuItem("mnu_printSetup")->isEnabled());
  // The engine prints a page as a picture at the printer's resolution: a low one keeps
  // this quick.
  printer().setResolution(100);

  answerPrintTo(pdf("page"));
  Trigger("mnu_print");
  EXPECT_EQ(lastBox().kind, ShownBox::Kind::Print);
  const testsupport::PrintedPdf page = testsupport::ReadPdf(pdf("page"));
  ASSERT_TRUE(page.exists);
  EXPECT_EQ(page.pages.size(), 1);
  const int inked = testsupport::DarkPixels(pdf("page"));
  EXPECT_GT(inked, 20) << "the page's text is on the paper";

  dialogs_.answerPreview(pdf("preview"));
  Trigger("mnu_printPreview");
  EXPECT_EQ(lastBox().kind, ShownBox::Kind::Preview);
  EXPECT_NEAR(testsupport::DarkPixels(pdf("preview")), inked, inked / 10) << "the preview shows what prints";

  // The page's own page setup: the printer's margins, not the text's.
  dialogs_.answerPageSetup(QMargins(3000, 3000, 3000, 3000));
  Trigger("mnu_printPage");
  EXPECT_EQ(lastBox().kind, ShownBox::Kind::PageSetup);
  EXPECT_FALSE(marginsKeyWritten());
  EXPECT_EQ(commands().margins(), tvx::printing::PageMarginsMm{});
  EXPECT_NEAR(printer().pageLayout().margins(QPageLayout::Millimeter).left(), 30.0, 0.01);
  EXPECT_EQ(dialogs_.unanswered(), 0);
}

}  // namespace
