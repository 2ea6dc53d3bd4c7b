#pragma once
// The editor's own keys that are not menu items: smart Home and End, Shift+Down over a
// whole paragraph, auto-indent on Enter, the overwrite question on Insert, scrolling by
// one line, Undo and Redo from Alt+arrows, the apostrophe on Ctrl+' and Esc.
#include "host/FeatureModule.h"

namespace tvx::document {

class KeyCommands : public host::FeatureModule {
 public:
  explicit KeyCommands(host::WindowContext& context);

  // Each returns true when it handled the key (the editor then does nothing with it).
  bool SmartHomeKey(bool shift);
  bool SmartEndKey(bool shift);
  bool ShiftDownKey();
  void AutoIndentKey();
  void OverwriteQuestion();
  void EscapeKey(bool shift);

 private:
  void onKeyDown(int* keyCode, int* shift);
};

}  // namespace tvx::document
