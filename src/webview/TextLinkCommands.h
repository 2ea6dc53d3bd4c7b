#pragma once
// The links the editor marks in a text document: the link under the pointer is named in
// the status line; a double-click follows it (a file here, as a document of the window;
// mail, remote addresses and anything with Ctrl outside the window; a file with Shift in
// a window of its own once the key is let go); a press on it selects it, or with Shift
// puts the caret at its start.
#include <QString>

#include "host/FeatureModule.h"

namespace tvx::webview {

class TextLinkCommands : public host::FeatureModule {
 public:
  explicit TextLinkCommands(host::WindowContext& context);

  // Every opening (and switch of the mode) passes through here: the link is left.
  void EditModeChanged(bool edit) override;

 private:
  void LinkOver(int start, int end);
  // x, y: the pointer in twips, as the editor reports it.
  void PointerMoved(int x, int y);
  void ButtonDown(int button, int shift);
  void ButtonUp(int button, int shift);
  void KeyUp(int key);
  void LeaveLink();
  void Follow(int shift);

  bool hover_ = false;  // the pointer is on the link [start_, end_)
  int start_ = 0;
  int end_ = 0;
  QString link_;
  bool doubleClicked_ = false;  // the next release of the left button follows the link
  bool shiftPending_ = false;   // the link opens in a window of its own when Shift is let go
};

}  // namespace tvx::webview
