#pragma once
// Every message box, input box and file dialog of the program goes through this
// interface, so that program logic runs headless: tests answer from a script.
#include <QMargins>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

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
