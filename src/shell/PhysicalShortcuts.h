#pragma once
// Menu shortcuts by the physical key. Under a layout without Latin letters (Russian alone)
// Ctrl+Я is not Ctrl+Z to Qt, so no menu shortcut fires; this filter takes a key press with
// Ctrl or Alt whose key is a letter of another script, finds the Latin key at the same
// place, and runs the window's menu item that has that shortcut.
#include <QObject>

class QKeyEvent;
class QWidget;

namespace tvx::shell {

class PhysicalShortcuts : public QObject {
 public:
  // Watches the key presses of window's widgets (a filter on the application).
  explicit PhysicalShortcuts(QWidget* window);
  ~PhysicalShortcuts() override;

  // The menu item for the key, run when it is enabled; false when there is none.
  bool Dispatch(const QKeyEvent& event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
};

}  // namespace tvx::shell
