/*
 * Default answers of the Dialogs base: a cautious answer for message boxes nobody answers, and
 * base versions of the optional dialogs that show nothing and report rejection or cancellation.
 */
#include "platform/Dialogs.h"

namespace tvx::platform {

// Picks the button that commits to least: Ok for a plain box, No for YesNo, and Cancel for both
// sets that include it.
MsgResult CautiousAnswer(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok: return MsgResult::Ok;
    case MsgButtons::YesNo: return MsgResult::No;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel: return MsgResult::Cancel;
  }
  // Reached only with a value outside the enum, and keeps the cautious choice.
  return MsgResult::Cancel;
}

// 0 is QDialog's rejected result; the window is never shown.
int Dialogs::modalWindow(QDialog& window) {
  (void)window;
  return 0;
}

}  // namespace tvx::platform

// ---- Font and colour dialogs
namespace tvx::platform {

std::optional<FontChoice> Dialogs::fontDialog(const FontChoice&) { return std::nullopt; }
std::optional<QColor> Dialogs::colourDialog(const QColor&) { return std::nullopt; }

// ---- Printing dialogs

bool Dialogs::printDialog(const PrintDialogRequest&) { return false; }

std::optional<QMargins> Dialogs::pageSetupDialog(const PageSetupRequest&) { return std::nullopt; }

void Dialogs::printPreview(const PrintPreviewRequest&) {}

}  // namespace tvx::platform
