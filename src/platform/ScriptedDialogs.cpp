#include "platform/ScriptedDialogs.h"

#include <QDialog>

#include <QPageLayout>
#include <QPrinter>
#include <utility>

namespace tvx::platform {

// Returns nullopt, leaving the queue untouched, when it is empty or its front holds another type;
// a queued FileAnswer met by messageBox therefore stays queued for the next fileDialog, and the
// message box counts as unanswered.
template <typename T>
std::optional<T> ScriptedDialogs::take() {
  if (answers_.empty() || !std::holds_alternative<T>(answers_.front())) return std::nullopt;
  T answer = std::get<T>(answers_.front());
  answers_.pop_front();
  return answer;
}

MsgResult ScriptedDialogs::messageBox(const MessageBoxRequest& r) {
  // std::exchange clears the action before it runs, so it runs once, and an action that arms a new
  // one for the next box is not wiped.
  if (auto action = std::exchange(messageAction_, nullptr)) action();
  ShownBox box{ShownBox::Kind::Message, r.title, r.text, r.icon, r.buttons, false, {}};
  // Without a scripted answer the result depends only on the buttons offered, through
  // CautiousAnswer.
  MsgResult result = CautiousAnswer(r.buttons);
  if (auto answer = take<MsgResult>()) {
    result = *answer;
    box.answered = true;
  }
  shown_.push_back(box);
  return result;
}

std::optional<QString> ScriptedDialogs::inputBox(const InputBoxRequest& r) {
  ShownBox box{ShownBox::Kind::Input, r.title, r.prompt, MsgIcon::None, MsgButtons::OkCancel, false, r.text};
  std::optional<QString> result;
  if (auto answer = take<InputAnswer>()) {
    // The scripted text may itself be nullopt, which models Cancel; the box still counts as
    // answered.
    result = answer->text;
    box.answered = true;
  }
  shown_.push_back(box);
  return result;
}

std::optional<FileDialogResult> ScriptedDialogs::fileDialog(const FileDialogRequest& r) {
  if (auto action = std::exchange(fileAction_, nullptr)) action(r);
  ShownBox box{ShownBox::Kind::File, r.title, r.title, MsgIcon::None, MsgButtons::OkCancel, false, {}};
  std::optional<FileDialogResult> result;
  if (auto answer = take<FileAnswer>()) {
    result = answer->file;
    // A negative encodingIndex in the scripted file means "keep what the dialog offered": scripted
    // -1 with request 3 returns 3.
    if (result && result->encodingIndex < 0) result->encodingIndex = r.encodingIndex;
    box.answered = true;
  }
  shown_.push_back(box);
  return result;
}

SpellCheckAnswer ScriptedDialogs::spellCheck(const SpellCheckRequest& r) {
  ShownBox box{ShownBox::Kind::Spell, r.title, r.word, MsgIcon::None, MsgButtons::OkCancel, false, r.context};
  // Every request is kept, answered or not, for spellRequests().
  spellRequests_.push_back(r);
  // Unscripted, the default-constructed answer is returned.
  SpellCheckAnswer result;
  if (auto answer = take<SpellCheckAnswer>()) {
    result = *answer;
    box.answered = true;
  }
  shown_.push_back(box);
  return result;
}

// ---- Printing dialogs

bool ScriptedDialogs::printDialog(const PrintDialogRequest& r) {
  ShownBox box;
  // No title or text is recorded for print boxes; the kind tells print from printer setup.
  box.kind = r.setupOnly ? ShownBox::Kind::PrinterSetup : ShownBox::Kind::Print;
  box.buttons = MsgButtons::OkCancel;
  box.selectionOffered = r.selection;
  bool accepted = false;
  if (auto answer = take<PrintAnswer>()) {
    box.answered = true;
    accepted = answer->accept;
    // choose runs only on acceptance and only when the request carries a printer.
    if (accepted && answer->choose && r.printer) answer->choose(*r.printer);
  }
  shown_.push_back(box);
  return accepted;
}

std::optional<QMargins> ScriptedDialogs::pageSetupDialog(const PageSetupRequest& r) {
  ShownBox box;
  box.kind = ShownBox::Kind::PageSetup;
  box.buttons = MsgButtons::OkCancel;
  box.initialMargins = r.margins;
  std::optional<QMargins> result;
  if (auto answer = take<PageSetupAnswer>()) {
    box.answered = true;
    result = answer->margins;
    // The real dialog leaves its margins in the printer.
    if (result && r.printer)
      r.printer->setPageMargins(QMarginsF(result->left(), result->top(), result->right(), result->bottom()) / 100.0,
                                QPageLayout::Millimeter);
  }
  shown_.push_back(box);
  return result;
}

void ScriptedDialogs::printPreview(const PrintPreviewRequest& r) {
  ShownBox box;
  box.kind = ShownBox::Kind::Preview;
  if (auto answer = take<PreviewAnswer>()) {
    box.answered = true;
    // Without a paint callback or printer the answer is still consumed and the box answered, but
    // no PDF is written.
    if (r.paint && r.printer) {
      // The pages the preview shows, on a printer like the one it starts from.
      QPrinter pages(QPrinter::HighResolution);
      pages.setOutputFormat(QPrinter::PdfFormat);
      pages.setOutputFileName(answer->pdfPath);
      pages.setResolution(r.printer->resolution());
      pages.setPageLayout(r.printer->pageLayout());
      pages.setFullPage(r.printer->fullPage());
      r.paint(&pages);
    }
  }
  shown_.push_back(box);
}

// Counts over every box shown so far, not only the latest.
int ScriptedDialogs::unanswered() const {
  int n = 0;
  for (const ShownBox& b : shown_)
    if (!b.answered) ++n;
  return n;
}

// ---- The program's own modal windows ----

int ScriptedDialogs::modalWindow(QDialog& window) {
  ShownBox box{ShownBox::Kind::Window, window.windowTitle(), window.windowTitle(), MsgIcon::None,
               MsgButtons::OkCancel, false, {}};
  // Result starts at 0 so a window that the action does not accept reports rejection.
  window.setResult(0);
  window.show();
  if (!windowActions_.empty()) {
    // The action is moved out and popped before it runs, so nested windows it opens take the
    // following actions.
    const auto action = std::move(windowActions_.front());
    windowActions_.pop_front();
    box.answered = true;
    action(window);
  }
  // A window the action left open is closed by rejection, which sets its result.
  if (window.isVisible()) window.reject();
  shown_.push_back(box);
  return window.result();
}

}  // namespace tvx::platform

// ---- Font and colour dialogs
namespace tvx::platform {

std::optional<FontChoice> ScriptedDialogs::fontDialog(const FontChoice& initial) {
  ShownBox box{ShownBox::Kind::Font, {}, {}, MsgIcon::None, MsgButtons::OkCancel, false, {}};
  box.initialFont = initial;
  std::optional<FontChoice> result;
  if (auto answer = take<FontAnswer>()) {
    // The scripted font may be nullopt, modelling Cancel, and the box still counts as answered.
    result = answer->font;
    box.answered = true;
  }
  shown_.push_back(box);
  return result;
}

std::optional<QColor> ScriptedDialogs::colourDialog(const QColor& initial) {
  ShownBox box{ShownBox::Kind::Colour, {}, {}, MsgIcon::None, MsgButtons::OkCancel, false, {}};
  box.initialColour = initial;
  std::optional<QColor> result;
  if (auto answer = take<ColourAnswer>()) {
    // A nullopt colour likewise models Cancel while marking the box answered.
    result = answer->colour;
    box.answered = true;
  }
  shown_.push_back(box);
  return result;
}

}  // namespace tvx::platform
