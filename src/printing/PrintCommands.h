#pragma once
// Printing: the page margins of the window (kept in the settings file), page setup,
// printer setup, preview, and printing the text or the selection, or the page the web
// view shows through the web view's own printing.
#include <functional>

#include "host/FeatureModule.h"
#include "printing/PageMargins.h"

class QPrinter;

namespace tvx::printing {

class PrintCommands final : public host::FeatureModule {
 public:
  // Prints the page the web view shows on a printer and returns when it is done; false
  // when there is no page or it could not be printed.
  using WebPagePrinter = std::function<bool(QPrinter&)>;
  PrintCommands(host::WindowContext& context, WebPagePrinter webPagePrinter);
  ~PrintCommands() override;

  void ReadSettings() override { ReadPageMargins(); }

  void PrintCommand();
  void PrinterSetupCommand();
  void PageSetupCommand();
  void PreviewCommand();

  // The stored margins become the window's and the editor's.
  void ReadPageMargins();
  void ApplyPageMargins();
  // Writes the margins when their text differs from the one read at start.
  void SavePageMargins();
  const PageMarginsMm& margins() const { return margins_; }

 private:
  QPrinter& printer();
  platform::Dialogs& dialogs();
  bool webShown() const;
  void PrintText(const QString& busyText);

  WebPagePrinter webPagePrinter_;
  PageMarginsMm margins_;
  QString marginsAtStart_;
};

}  // namespace tvx::printing
