#pragma once
// The paragraph commands of "Строки (абзацы)": selecting paragraphs, and changing or
// sorting every paragraph the selection touches, each as one Undo step. The texts given
// to "insert or delete at the start / at the end" are remembered in the settings file.
// The keys written in the items' captions run them from the editor.
#include <QString>
#include <optional>

#include "host/FeatureModule.h"

namespace tvx::textops {

class LineCommands : public host::FeatureModule {
 public:
  explicit LineCommands(host::WindowContext& context);

  // mnu_StrEdit(index).
  void StrEditCommand(int index);
  // Runs operation code (textops::LineOp) with its text on the paragraphs of the selection;
  // false when an indent does not apply (see textops::ApplyLineOperation).
  bool ApplyLineOperation(int code, const QString& text);

  // The remembered text of the start (false) or end (true) operations, as stored.
  QString RememberedText(bool atEnd);

  // host::FeatureModule: another settings file may remember other texts.
  void ReadSettings() override;

 private:
  // Asks for the text of item index (12..15); the text to apply, expanded, or nullopt.
  std::optional<QString> AskText(int index);

  QString remembered_[2];  // 0 start, 1 end, in the stored form
};

}  // namespace tvx::textops
