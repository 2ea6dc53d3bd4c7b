#pragma once
// "Преобразовать текст": case conversions and the keyboard-layout inversion of the
// selection, each as one Undo step that leaves the result selected; and the input
// language that searches switch to the document's while they read the text.
#include "host/FeatureModule.h"
#include "host/Services.h"
#include "textops/KeyboardLayout.h"

namespace tvx::textops {

class ConvertCommands : public host::FeatureModule, public host::KeyboardLayoutService {
 public:
  explicit ConvertCommands(host::WindowContext& context);

  // mnu_OtherS(index): 0 lower case, 1 upper case, 2 title case, 3 inverted case,
  // 4 inverted keyboard layout.
  void ConvertCommand(int index);

  const KeyboardLayoutState& layouts() const { return layouts_; }

  // host::KeyboardLayoutService
  void SwitchKeyboardLayout(bool document) override;
  void SampleKeyboardLayout() override;

 private:
  KeyboardLayoutState layouts_;
};

}  // namespace tvx::textops
