// The real page-setup dialog on the process's printer, offscreen: what it is given comes
// back unchanged when the user just presses OK, and a cancel leaves the printer as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTimer>

#include "platform/QtDialogs.h"

namespace {

// Closes the modal dialog once it is up, as the user's OK or Cancel would.
void CloseDialogWhenShown(bool accept) {
  QTimer::singleShot(50, [accept] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      if (accept) dialog->accept();
      else dialog->reject();
    } else {
      CloseDialogWhenShown(accept);
    }
  });
}

TEST(QtPrintDialogsTest, PageSetupGivesBackTheMarginsItWasGivenAndCancelChangesNothing) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setFullPage(true);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
  tvx::platform::QtDialogs dialogs;
  tvx::platform::PageSetupRequest request;
  request.printer = &printer;

  // Margins below what printers can reach stay as given.
  for (const QMargins& margins : {QMargins(2000, 1500, 1500, 1500), QMargins(1234, 1, 0, 2550)}) {
    request.margins = margins;
    CloseDialogWhenShown(true);
    EXPECT_EQ(dialogs.pageSetupDialog(request), std::optional<QMargins>(margins));
  }

  const QPageLayout before = printer.pageLayout();
  request.margins = QMargins(3000, 3000, 3000, 3000);
  CloseDialogWhenShown(false);
  EXPECT_EQ(dialogs.pageSetupDialog(request), std::nullopt);
  EXPECT_TRUE(printer.pageLayout().isEquivalentTo(before));
  EXPECT_EQ(printer.pageLayout().margins(QPageLayout::Millimeter), before.margins(QPageLayout::Millimeter));
}

}  // namespace
