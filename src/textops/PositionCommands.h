#pragma once
// The caret's position in the status strip (column and line length or position and
// text end, line and line count, selection length, the current character's code in the
// document's encoding), the go-to commands of "Перейти на" and of the fields' pop-up
// menu, the go-to box, and the two display settings with their menu items.
//
// The fields follow the selection once per turn of the event loop, however many changes
// a key makes, and every figure is a lookup: typing in a long text costs what typing in
// a short one does.
#include <QString>
#include <memory>

#include "host/FeatureModule.h"
#include "textops/CaretFigures.h"

class QTimer;

namespace tvx::platform {
class CodePageConverter;
}

namespace tvx::textops {

class PositionCommands : public host::FeatureModule, public host::PositionService {
 public:
  explicit PositionCommands(host::WindowContext& context);
  ~PositionCommands() override;

  // host::PositionService
  void ShowLabelPozText() override;
  void SuspendPositionDisplay(bool on) override;

  // A refresh at the next turn of the event loop; several requests make one refresh.
  void RequestRefresh();

  // The go-to box for kind k (GotoKind).
  void GotoDialog(int kind);
  // "Начало", "Середина", "Конец" (0, 1, 2) of the pop-up, opened from field 3 or 4.
  void GotoMenuCommand(int item);
  // A click on status field 3 or 4.
  void FieldClicked(int field, Qt::KeyboardModifiers modifiers, QPoint popupAt);
  // "ShowPozText" 0 or 1; "ShowCodeCur" item 1 or 2 (the checked one again turns it off).
  void SetPozMode(int mode);
  void ToggleCodeDisplay(int item);

  // The figures as the last refresh computed them.
  const CaretFigures& figures() const { return figures_; }

  // host::FeatureModule
  void ReadSettings() override;
  void WindowReady() override;
  void EditModeChanged(bool edit) override;

 private:
  void onSelectionChange();
  void onKeyDown(int* keyCode, int* shift);
  void onKeyUp(int* keyCode, int* shift);
  void RefreshMenuChecks();
  void WriteKey(const QString& key, int value);
  QString CharCode(int selStart, int selEnd);
  int Mode() const;

  QTimer* refresh_ = nullptr;
  CaretFigures figures_;
  int suspended_ = 0;
  bool autoKeyDown_ = false;       // a key held in a partly loaded text: the fields wait for its release
  int popupFrom_ = 3;              // the field that opened the pop-up
  QString lastAnswer_[3];          // the last accepted answer of the go-to box, per kind
  std::unique_ptr<platform::CodePageConverter> converter_;
};

}  // namespace tvx::textops
