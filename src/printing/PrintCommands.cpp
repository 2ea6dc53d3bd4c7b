/*
 * Wires a window's four print menu commands and keeps its text margins. The margins are read from
 * the Margins key of the Print section in the current settings file and pushed to the editor in
 * twips. They are written back only when their text differs from what was read. Text documents
 * print through the editor's PrintDoc with a progress display that Escape can stop. For a web
 * view, the print dialog and the preview hand the window's printer to the WebPagePrinter callback.
 */
#include "printing/PrintCommands.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPrinter>
#include <QWidget>
#include <cmath>
#include <optional>

#include "document/HSRichEdit.h"
#include "host/StatusStrip.h"
#include "messages/Catalogs.h"
#include "messages/MessageBox.h"
#include "platform/BusyCursor.h"
#include "platform/KeyState.h"
#include "platform/LocaleInfo.h"
#include "settings/Settings.h"

namespace tvx::printing {

using document::DocKind;
using document::HSRichEdit;
using messages::CatalogEntry;

namespace {

const QString kSection = QStringLiteral("Print");
const QString kMarginsKey = QStringLiteral("Margins");
const QString kNoRoomText =
    QStringLiteral("Поля страницы не оставляют места для текста.\r\nУменьшите поля в макете страницы.");

}  // namespace

PrintCommands::PrintCommands(host::WindowContext& context, WebPagePrinter webPagePrinter)
    : host::FeatureModule(context), webPagePrinter_(std::move(webPagePrinter)) {
  setObjectName(QStringLiteral("PrintCommands"));
  // Wrapping as printed lays the text out on this window's printer's paper.
  TextCmd().SetPrinterSource([this] { return &printer(); });
  OnMenu(QStringLiteral("mnu_print"), [this] { PrintCommand(); });
  OnMenu(QStringLiteral("mnu_printSetup"), [this] { PrinterSetupCommand(); });
  OnMenu(QStringLiteral("mnu_printPage"), [this] { PageSetupCommand(); });
  OnMenu(QStringLiteral("mnu_printPreview"), [this] { PreviewCommand(); });
}

// Cleared so the editor does not call into a destroyed module.
PrintCommands::~PrintCommands() { TextCmd().SetPrinterSource({}); }

QPrinter& PrintCommands::printer() { return process().printer.printer(); }

platform::Dialogs& PrintCommands::dialogs() { return *ctx_.messages().dialogs; }

// Any document kind other than plain text counts as the web view.
bool PrintCommands::webShown() const { return ctx_.docKind() != DocKind::Text; }

// ---------------------------------------------------------------- margins

void PrintCommands::ReadPageMargins() {
  const QLocale locale = platform::NumberLocale();
  margins_ = ParseMarginsText(settings::ReadIniString(kSection, kMarginsKey, process().settings.currentPath), locale);
  // The baseline is the normalised text, so margins that have not changed produce the same text
  // and are not rewritten, however the stored text was spelled.
  marginsAtStart_ = MarginsText(margins_, locale);
  ApplyPageMargins();
}

void PrintCommands::ApplyPageMargins() {
  const document::MarginsTwips t = ToTwips(margins_);
  TextCmd().SetPageMargins(t.left, t.top, t.right, t.bottom);
}

void PrintCommands::SavePageMargins() {
  const QString text = MarginsText(margins_, platform::NumberLocale());
  // The baseline is not updated after a write, so later saves still compare against the text read
  // at start.
  if (text == marginsAtStart_) return;
  const QString& path = process().settings.currentPath;
  QString error;
  if (!settings::WriteIniString(kSection, kMarginsKey, text, path, &error))
    messages::ShowMessage(ctx_.messages(), messages::CatalogText(14, 10, {path}) + QStringLiteral("\r\n") + error,
                          platform::MsgIcon::Error);
}

// ---------------------------------------------------------------- commands

void PrintCommands::PageSetupCommand() {
  platform::PageSetupRequest request;
  request.printer = &printer();
  if (webShown()) {
    // A page prints with the printer's own margins, which this dialog sets.
    const QMarginsF mm = printer().pageLayout().margins(QPageLayout::Millimeter);
    // The printer's margins are rounded to hundredths of a millimetre; the dialog's result is not
    // used and margins_ stay as they were.
    request.margins = QMargins(int(std::lround(mm.left() * 100)), int(std::lround(mm.top() * 100)),
                               int(std::lround(mm.right() * 100)), int(std::lround(mm.bottom() * 100)));
    dialogs().pageSetupDialog(request);
    return;
  }
  request.margins = ToHundredths(margins_);
  // On cancel, margins_ keep their value, but they are still applied and saved; the save writes
  // nothing when the text is unchanged.
  if (const std::optional<QMargins> chosen = dialogs().pageSetupDialog(request)) margins_ = FromHundredths(*chosen);
  ApplyPageMargins();
  SavePageMargins();
}

void PrintCommands::PrinterSetupCommand() { TextCmd().PrintSetup(dialogs(), printer()); }

void PrintCommands::PreviewCommand() {
  // Preview exists only for the web view with a printer callback; a text document gets none.
  if (!webShown() || !webPagePrinter_) return;
  platform::PrintPreviewRequest request;
  request.printer = &printer();
  request.paint = [this](QPrinter* pages) { webPagePrinter_(*pages); };
  dialogs().printPreview(request);
}

void PrintCommands::PrintCommand() {
  // The status caption is set for both paths and cleared, along with the progress, after either
  // one.
  const QString busyText = CatalogEntry(9, 9);
  ctx_.status().SetLCaption(busyText);
  if (!webShown()) {
    PrintText(busyText);
    ctx_.SetFocusCurAll();
  } else {
    platform::PrintDialogRequest request;
    request.printer = &printer();
    // The callback's bool result is not checked.
    if (dialogs().printDialog(request) && webPagePrinter_) {
      const platform::BusyCursor busy;
      webPagePrinter_(printer());  // the page's own printing reports nothing we could add to
    }
  }
  ctx_.status().ClearProgress();
  ctx_.status().SetLCaption(QString());
}

void PrintCommands::PrintText(const QString& busyText) {
  HSRichEdit& edit = TextCmd();
  platform::KeyState& keys = platform::KeyState::instance();
  // The earlier busy state is restored afterwards rather than cleared.
  const bool keysWereBusy = keys.busy();
  // The hourglass and the swallowed input start with the pages, after the dialog.
  std::optional<platform::BusyCursor> busy;
  const QMetaObject::Connection progress =
      connect(&edit, &HSRichEdit::ProgressStatus, this, [&](int amount, int total) {
        // A negative amount is taken as the start of page output: from then on the busy cursor
        // shows and key input is held busy.
        if (amount < 0) {
          busy.emplace();
          keys.setBusy(true);
        }
        ctx_.status().ShowProgress(amount, total, busyText);
        // Pumping events lets the progress repaint and lets an Escape press reach KeyState, which
        // then stops printing.
        QCoreApplication::processEvents();
        if (keys.escapePressed()) edit.StopPrinting();
      });
  const HSRichEdit::PrintResult result = edit.PrintDoc(ctx_.window()->windowTitle(), dialogs(), printer());
  // The lambda captures busy, keys and busyText by reference, so it is disconnected before they go
  // out of scope.
  disconnect(progress);
  // Escape is sampled while input is still held busy, before the earlier state is restored.
  const bool escapeHeld = keys.isDown(Qt::Key_Escape);
  keys.setBusy(keysWereBusy);
  busy.reset();
  // Only a stopped print sets EscapeConsumed, to whether Escape was still down; other results
  // leave it as it was.
  if (result == HSRichEdit::PrintResult::Stopped) messages::EscapeConsumed() = escapeHeld;
  if (result == HSRichEdit::PrintResult::NoRoom)
    messages::ShowMessage(ctx_.messages(), kNoRoomText, platform::MsgIcon::Warning);
}

}  // namespace tvx::printing
