#pragma once
// A window for the printing commands: its printer, the print dialog answered with a PDF
// file to print into, the stored margins and the editor's.
#include <QPrinter>

#include "PrintedPdf.h"
#include "printing/PrintCommands.h"
#include "settings/Settings.h"
#include "textops/TextOpsWindow.h"

namespace printtest {

using tvx::platform::ShownBox;

// Numbered lines, each a paragraph, so that what each page shows can be told apart.
inline QString NumberedLines(int count) {
  QStringList lines;
  for (int i = 1; i <= count; ++i) lines << QStringLiteral("Строка%1 съешь же ещё этих мягких булок").arg(i, 4, 10, QChar(u'0'));
  return lines.join(u'\n');
}

class PrintWindowTest : public textopstest::TextOpsWindowTest {
 protected:
  void SetUp() override {
    TextOpsWindowTest::SetUp();
    // Stored margins are written in the user's number format: a Russian one here.
    oldLcAll_ = qgetenv("LC_ALL");
    hadLcAll_ = qEnvironmentVariableIsSet("LC_ALL");
    qputenv("LC_ALL", "ru_RU.UTF-8");
    QDir().mkpath(path("out"));
  }
  void TearDown() override {
    TextOpsWindowTest::TearDown();
    if (hadLcAll_) qputenv("LC_ALL", oldLcAll_);
    else qunsetenv("LC_ALL");
  }

  QPrinter& printer() { return process_->printer.printer(); }
  tvx::printing::PrintCommands& commands() {
    auto* m = w->findChild<tvx::printing::PrintCommands*>(QStringLiteral("PrintCommands"));
    EXPECT_NE(m, nullptr);
    return *m;
  }
  QString pdf(const QString& name) { return path("out/" + name + ".pdf"); }
  // The user accepts the print dialog, printing into the file.
  void answerPrintTo(const QString& file) {
    dialogs_.answerPrint(true, [file](QPrinter& p) { testsupport::PrintToPdf(p, file); });
  }
  QString storedMargins() { return tvx::settings::ReadIniString("Print", "Margins", ini()); }
  bool marginsKeyWritten() { return QString::fromUtf8(testsupport::readAll(ini())).contains("Margins"); }
  std::vector<int> editorMargins() {
    return {edit().LeftMargin(), edit().TopMargin(), edit().RightMargin(), edit().BottomMargin()};
  }
  const ShownBox& lastBox() { return dialogs_.shown().back(); }

  QByteArray oldLcAll_;
  bool hadLcAll_ = false;
};

}  // namespace printtest
