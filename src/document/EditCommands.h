#pragma once
// The editing commands of the "Правка" menu that work on the editor alone: undo and redo,
// the clipboard, "Выделить все", and the states of their items.
#include "host/FeatureModule.h"

namespace tvx::document {

class EditCommands : public host::FeatureModule {
 public:
  explicit EditCommands(host::WindowContext& context);

  // "Выделить все": the whole text, caret at the start.
  void SelectAllCommand();
  // Undo or Redo with the busy text, and the progress of a step made of many changes.
  void UndoRedoCommand(bool undo);
  void RefreshUndoStates(bool canUndo, bool canRedo);
  void RefreshEditStates(bool canCopy, bool canPaste, bool readOnly);

  void WindowReady() override;
  void EditModeChanged(bool edit) override;

 private:
  void RefreshStates();
};

}  // namespace tvx::document
