#include "textops/ConvertCommands.h"

#include "document/HSRichEdit.h"
#include "search/RequireSelection.h"
#include "textops/CaseConversion.h"

namespace tvx::textops {

ConvertCommands::ConvertCommands(host::WindowContext& context)
    : FeatureModule(context), layouts_(MakeKeyboardLayoutState(platform::InstalledKeyboardLayouts())) {
  for (int i = 0; i < 5; ++i) OnMenu(QStringLiteral("mnu_OtherS(%1)").arg(i), [this, i] { ConvertCommand(i); });
  // Ctrl+I in the editor, which the editor leaves to us.
  connect(&TextCmd(), &document::HSRichEdit::InvertLayoutRequested, this, [this] {
    if (!ctx_.process().loading && ctx_.doc().editMode) ConvertCommand(4);
  });
}

void ConvertCommands::ConvertCommand(int index) {
  // Any other index does nothing, not even the selection check.
  if (index < 0 || index > 4) return;
  document::HSRichEdit& edit = TextCmd();
  if (!search::RequireSelection(edit, ctx_.messages())) return;
  int start = 0, end = 0;
  edit.GetSelection(start, end);
  const QString before = edit.TextInRange(start, end);
  QString after;
  switch (index) {
    case 0: after = ToLowerCase(before); break;
    case 1: after = ToUpperCase(before); break;
    case 2: after = ToTitleCase(before); break;
    case 3: after = InvertCase(before, layouts_.other); break;
    default: after = InvertLayout(before, layouts_.other); break;
  }
  // An unchanged text is not replaced, so no empty Undo step is recorded; the selection below is
  // set all the same.
  if (after != before) {
    const bool wasLocked = edit.Locked();
    edit.SetLocked(true);
    edit.BeginUndoGroup();
    edit.ReplaceRange(start, end, after);
    edit.EndUndoGroup();
    edit.SetLocked(wasLocked);
  }
  // The new selection's end is measured on the converted text, not on the original range.
  edit.SetSelection(start, start + int(after.size()));
}

void ConvertCommands::SwitchKeyboardLayout(bool document) {
  textops::SwitchKeyboardLayout(layouts_, document, ctx_.process().encoding.groupPrimaryLanguage);
}

void ConvertCommands::SampleKeyboardLayout() { textops::SampleKeyboardLayout(layouts_); }

}  // namespace tvx::textops
