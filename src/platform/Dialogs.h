#pragma once
// Every message box, input box and file dialog of the program goes through this
// interface, so that program logic runs headless: tests answer from a script.
#include <QColor>
#include <QMargins>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QDialog;
class QPrinter;

namespace tvx::platform {

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };

struct MessageBoxRequest {
  QString title;
  QString text;
  MsgIcon icon = MsgIcon::Information;
  MsgButtons buttons = MsgButtons::Ok;
  std::optional<MsgResult> defaultButton;  // none: the toolkit's usual default
};

struct InputBoxRequest {
  QString title;
  QString prompt;
  QString text;  // initial text of the field
};

struct FileDialogRequest {
  bool save = false;
  QString title;
  QString folder;
  QString fileName;
  QString filter;  // "Name|*.a;*.b|Other|*.*"
  int filterIndex = 0;
  QString defaultSuffix;
  // The encoding box below the file types ("Кодировка:"): its entries in order; an entry
  // "-" is a separator that cannot be chosen. Empty: no box.
  QStringList encodings;
  int encodingIndex = 0;
  bool encodingEnabled = true;
  // The preview check box ("Просмотр"). While it is on, every existing file selected in
  // the dialog, and every other encoding chosen for it, is handed to preview at once.
  bool showPreview = false;
  bool previewOn = false;
  std::function<void(const QString& path, int encodingIndex)> preview;
};

struct FileDialogResult {
  QString path;
  int filterIndex = 0;
  int encodingIndex = -1;  // -1: the entry the request started with
  bool previewOn = false;
};

// The text font as the font dialog shows and returns it.
struct FontChoice {
  QString family;
  int pointSize = 10;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
};

// The spelling check: one misspelt word at a time.
enum class SpellAction { Replace, ReplaceAll, Skip, SkipAll, AddToDictionary, Cancel };

struct SpellCheckRequest {
  QString title;
  QString word;         // as the text has it
  QString context;      // the text around it
  int wordStart = 0;    // where word begins in context
  QStringList suggestions;
};

struct SpellCheckAnswer {
  SpellAction action = SpellAction::Cancel;
  QString replacement;  // for Replace and ReplaceAll
};

// ---- Printing dialogs: each works on the process's printer and leaves the user's
// choices in it.
struct PrintDialogRequest {
  QPrinter* printer = nullptr;
  bool setupOnly = false;  // the printer's settings only: nothing is printed on OK
  bool selection = false;  // there is a selection, which the user may choose to print
};

struct PageSetupRequest {
  QPrinter* printer = nullptr;
  QMargins margins;  // left, top, right, bottom in hundredths of a millimetre
};

struct PrintPreviewRequest {
  QPrinter* printer = nullptr;
  // Draws the pages on the printer the preview gives it.
  std::function<void(QPrinter*)> paint;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual MsgResult messageBox(const MessageBoxRequest& request) = 0;
  // nullopt when the user cancels.
  virtual std::optional<QString> inputBox(const InputBoxRequest& request) = 0;
  virtual std::optional<FileDialogResult> fileDialog(const FileDialogRequest& request) = 0;

  // ---- The program's own modal windows (settings, About) ----
  // Shows a window the caller built, centred on the main window, until it closes; returns
  // its QDialog result (0: rejected). The base shows nothing and answers "rejected".
  virtual int modalWindow(QDialog& window);
  // ---- Font and colour dialogs. A backend without them answers as if cancelled.
  virtual std::optional<FontChoice> fontDialog(const FontChoice& initial);
  virtual std::optional<QColor> colourDialog(const QColor& initial);
  // ---- Spelling check
  // Dialogs that have no spelling dialog end the check.
  virtual SpellCheckAnswer spellCheck(const SpellCheckRequest& request) {
    (void)request;
    return {};
  }
  // ---- Printing dialogs. A backend without them answers as if cancelled.
  // True when the user accepted.
  virtual bool printDialog(const PrintDialogRequest& request);
  // The margins chosen (hundredths of a millimetre); nullopt when cancelled.
  virtual std::optional<QMargins> pageSetupDialog(const PageSetupRequest& request);
  virtual void printPreview(const PrintPreviewRequest& request);
};

// The answer a box gets when nobody answers it: OK for a plain box, otherwise the
// most cautious button (Cancel, else No).
MsgResult CautiousAnswer(MsgButtons buttons);

}  // namespace tvx::platform
