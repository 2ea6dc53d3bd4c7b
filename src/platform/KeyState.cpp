/*
 * Keeps the process-wide key tracker: install puts an event filter on the application object that
 * records presses and releases into the down set and, while busy, swallows keyboard, shortcut and
 * mouse input, noting only Escape.
 */
#include "platform/KeyState.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

namespace tvx::platform {

KeyState& KeyState::instance() {
  static KeyState state;
  return state;
}

void KeyState::install() {
  if (installed_ || !QCoreApplication::instance()) return;
  QCoreApplication::instance()->installEventFilter(this);
  installed_ = true;
}

void KeyState::setDown(int qtKey, bool down) {
  if (down) down_.insert(qtKey);
  else down_.remove(qtKey);
}

void KeyState::setBusy(bool busy) {
  busy_ = busy;
  // Cleared on entering and on leaving busy, so an Escape from one run never counts for the next.
  escapePressed_ = false;
}

bool KeyState::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      // Auto-repeat sends extra release and press pairs while a key is held; skipping them keeps
      // the key counted as down.
      if (!key->isAutoRepeat()) setDown(key->key(), event->type() == QEvent::KeyPress);
      if (busy_) {
        if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Escape) escapePressed_ = true;
        return true;
      }
      break;
    }
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
      if (busy_) return true;
      break;
    case QEvent::ApplicationDeactivate:
      // Releases that happen in another application's window never reach us.
      down_.clear();
      break;
    default: break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tvx::platform
