#pragma once
// Every message box, input box and file dialog of the program goes through this
// interface, so that program logic runs headless: tests answer from a script.
#include <QString>
#include <optional>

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
};

struct FileDialogResult {
  QString path;
  int filterIndex = 0;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual MsgResult messageBox(const MessageBoxRequest& request) = 0;
  // nullopt when the user cancels.
  virtual std::optional<QString> inputBox(const InputBoxRequest& request) = 0;
  virtual std::optional<FileDialogResult> fileDialog(const FileDialogRequest& request) = 0;
};

// The answer a box gets when nobody answers it: OK for a plain box, otherwise the
// most cautious button (Cancel, else No).
MsgResult CautiousAnswer(MsgButtons buttons);

}  // namespace tvx::platform
