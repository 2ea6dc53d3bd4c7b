#pragma once
// Which keys are down right now, as far as this process has seen: an application-wide
// event filter follows key presses and releases. Long runs poll it for Escape, and the
// message-box convention asks whether the Escape that closed a box is still down.
#include <QObject>
#include <QSet>

namespace tvx::platform {

class KeyState final : public QObject {
 public:
  // The keyboard is one per process, and so is this tracker.
  static KeyState& instance();

  // Starts following the keys of the running application (idempotent).
  void install();

  bool isDown(int qtKey) const { return down_.contains(qtKey); }
  void setDown(int qtKey, bool down);  // used by tests and by the event filter
  void releaseAll() { down_.clear(); }

  // While a long run is busy, keyboard and mouse input to the program's windows is
  // swallowed (so nothing re-enters the run through processEvents); Escape is still
  // recorded, and escapePressed() tells whether it was pressed since the run began.
  void setBusy(bool busy);
  bool busy() const { return busy_; }
  bool escapePressed() const { return escapePressed_; }
  void clearEscapePressed() { escapePressed_ = false; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QSet<int> down_;
  bool installed_ = false;
  bool busy_ = false;
  bool escapePressed_ = false;
};

}  // namespace tvx::platform
