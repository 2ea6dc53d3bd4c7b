#pragma once
// The process's one printer. Every print, printer-setup and page-setup dialog starts from
// it, and the setup dialogs leave the user's choices in it for the next print.
#include <memory>

class QPrinter;

namespace tvx::platform {

class ProcessPrinter {
 public:
  ProcessPrinter();
  ~ProcessPrinter();
  ProcessPrinter(const ProcessPrinter&) = delete;
  ProcessPrinter& operator=(const ProcessPrinter&) = delete;

  // Made on first use (asking the system for its printers takes a while): at the
  // printer's own resolution, drawing from the paper's corner, so that the margins the
  // program keeps are neither added to nor clamped by the printer's own.
  QPrinter& printer();
  bool made() const { return printer_ != nullptr; }

 private:
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace tvx::platform
