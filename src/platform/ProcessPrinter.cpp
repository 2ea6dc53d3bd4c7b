/*
 * Keeps the printer behind a pointer that stays empty until printer() is first called, which makes
 * it at high resolution and full-page.
 */
#include "platform/ProcessPrinter.h"

#include <QPrinter>

namespace tvx::platform {

ProcessPrinter::ProcessPrinter() = default;
ProcessPrinter::~ProcessPrinter() = default;

QPrinter& ProcessPrinter::printer() {
  if (!printer_) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setFullPage(true);
  }
  return *printer_;
}

}  // namespace tvx::platform
