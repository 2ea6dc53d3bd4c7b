#pragma once
// Dialogs answered from a script, for tests: answers are taken in order, and every
// box shown is recorded. A box with no answer left gets the cautious answer and is
// counted as unanswered, so a test notices boxes it did not expect.
#include <deque>
#include <functional>
#include <variant>
#include <vector>

#include "platform/Dialogs.h"

namespace tvx::platform {

struct ShownBox {
  enum class Kind { Message, Input, File, Window, Font, Colour, Spell, Print, PrinterSetup, PageSetup, Preview };
  Kind kind = Kind::Message;
  QString title;
  QString text;  // message text, input prompt, or file dialog title
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons = MsgButtons::Ok;
  bool answered = false;
  QString initialText;  // what an input box offered in its field
  // What a font or colour dialog opened on.
  FontChoice initialFont;
  QColor initialColour;
  // What a print dialog offered (a selection to print), and the margins a page-setup
  // dialog opened with.
  bool selectionOffered = false;
  QMargins initialMargins;
};

class ScriptedDialogs final : public Dialogs {
 public:
  void answerMessage(MsgResult result) { answers_.push_back(result); }
  void answerInput(std::optional<QString> text) { answers_.push_back(InputAnswer{std::move(text)}); }
  void answerFile(std::optional<FileDialogResult> file) { answers_.push_back(FileAnswer{std::move(file)}); }
  void answerSpell(SpellAction action, QString replacement = QString()) {
    answers_.push_back(SpellCheckAnswer{action, std::move(replacement)});
  }
  // What the user does while the next file dialog, or message box, is open (select files
  // for the preview, move the focus ...); runs once, before the box is answered.
  void duringNextFileDialog(std::function<void(const FileDialogRequest&)> action) { fileAction_ = std::move(action); }
  void duringNextMessage(std::function<void()> action) { messageAction_ = std::move(action); }

  MsgResult messageBox(const MessageBoxRequest& request) override;
  std::optional<QString> inputBox(const InputBoxRequest& request) override;
  std::optional<FileDialogResult> fileDialog(const FileDialogRequest& request) override;
  SpellCheckAnswer spellCheck(const SpellCheckRequest& request) override;

  // ---- The program's own modal windows ----
  // What the user does in the next window shown (click its controls, press its buttons);
  // the window is shown without blocking while the action runs and is rejected afterwards
  // if the action left it open. A window with no action left is rejected, unanswered.
  void answerWindow(std::function<void(QDialog&)> action) { windowActions_.push_back(std::move(action)); }
  int modalWindow(QDialog& window) override;
  // ---- Font and colour dialogs
  void answerFont(std::optional<FontChoice> font) { answers_.push_back(FontAnswer{std::move(font)}); }
  void answerColour(std::optional<QColor> colour) { answers_.push_back(ColourAnswer{std::move(colour)}); }
  std::optional<FontChoice> fontDialog(const FontChoice& initial) override;
  std::optional<QColor> colourDialog(const QColor& initial) override;

  // ---- Printing dialogs
  // Accepts the next print or printer-setup dialog (false: cancels it); choose does to the
  // printer what the user does in the dialog (another printer, a file to print to ...).
  void answerPrint(bool accept, std::function<void(QPrinter&)> choose = {}) {
    answers_.push_back(PrintAnswer{accept, std::move(choose)});
  }
  // The margins the user leaves in the next page-setup dialog; nullopt cancels it.
  void answerPageSetup(std::optional<QMargins> margins) { answers_.push_back(PageSetupAnswer{margins}); }
  // The next preview shows its pages: they are drawn into a PDF file at pdfPath.
  void answerPreview(const QString& pdfPath) { answers_.push_back(PreviewAnswer{pdfPath}); }
  bool printDialog(const PrintDialogRequest& request) override;
  std::optional<QMargins> pageSetupDialog(const PageSetupRequest& request) override;
  void printPreview(const PrintPreviewRequest& request) override;

  const std::vector<ShownBox>& shown() const { return shown_; }
  int unanswered() const;
  // Every spelling dialog shown, as it was asked.
  const std::vector<SpellCheckRequest>& spellRequests() const { return spellRequests_; }
  size_t pendingAnswers() const { return answers_.size(); }

 private:
  struct InputAnswer { std::optional<QString> text; };
  struct FileAnswer { std::optional<FileDialogResult> file; };
  struct FontAnswer { std::optional<FontChoice> font; };
  struct ColourAnswer { std::optional<QColor> colour; };
  struct PrintAnswer {
    bool accept = false;
    std::function<void(QPrinter&)> choose;
  };
  struct PageSetupAnswer { std::optional<QMargins> margins; };
  struct PreviewAnswer { QString pdfPath; };
  using Answer = std::variant<MsgResult, InputAnswer, FileAnswer, FontAnswer, ColourAnswer, SpellCheckAnswer,
                              PrintAnswer, PageSetupAnswer, PreviewAnswer>;

  template <typename T>
  std::optional<T> take();

  std::deque<Answer> answers_;
  std::function<void(const FileDialogRequest&)> fileAction_;
  std::function<void()> messageAction_;
  std::deque<std::function<void(QDialog&)>> windowActions_;
  std::vector<ShownBox> shown_;
  std::vector<SpellCheckRequest> spellRequests_;
};

}  // namespace tvx::platform
