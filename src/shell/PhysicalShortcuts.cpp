#include "shell/PhysicalShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QVariant>
#include <QWidget>

#include "document/EditorKeys.h"
#include "host/WindowContext.h"

namespace tvx::shell {

namespace {

// The Qt key of the US layout at the place of a virtual key; 0 for keys Qt names the same
// under every layout.
int LatinKeyOf(int vk) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return vk;
  switch (vk) {
    case 186: return Qt::Key_Semicolon;
    case 188: return Qt::Key_Comma;
    case 190: return Qt::Key_Period;
    case 191: return Qt::Key_Slash;
    case 192: return Qt::Key_QuoteLeft;
    case 219: return Qt::Key_BracketLeft;
    case 221: return Qt::Key_BracketRight;
    case 222: return Qt::Key_Apostrophe;
    default: return 0;
  }
}

}  // namespace

PhysicalShortcuts::PhysicalShortcuts(QWidget* window) : QObject(window), window_(window) {
  qApp->installEventFilter(this);
}

PhysicalShortcuts::~PhysicalShortcuts() { qApp->removeEventFilter(this); }

bool PhysicalShortcuts::Dispatch(const QKeyEvent& event) {
  const Qt::KeyboardModifiers mods =
      event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
  if (!(mods & (Qt::ControlModifier | Qt::AltModifier))) return false;
  // Only keys the layout gave a letter of another script: a Latin key is Qt's own business.
  const int key = event.key();
  if (key < 0x100 || key >= Qt::Key_Escape) return false;
  const int latin = LatinKeyOf(document::VirtualKeyCode(event));
  if (latin == 0) return false;
  const QKeySequence wanted(QKeyCombination(mods, Qt::Key(latin)));
  for (QAction* action : window_->findChildren<QAction*>()) {
    if (!action->shortcuts().contains(wanted)) continue;
    if (action->isEnabled()) action->trigger();
    return true;
  }
  return false;
}

bool PhysicalShortcuts::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (widget->window() != window_) return false;
  // A widget with keys of its own (the substitution list's Ctrl+S) reads them itself.
  for (QWidget* w = widget; w; w = w->parentWidget())
    if (w->property(host::kOwnKeysProperty).toBool()) return false;
  return Dispatch(*static_cast<QKeyEvent*>(event));
}

}  // namespace tvx::shell
