/*
 * Watches the widget that holds the focus for a page and turns the key presses listed in the web
 * view's key table into named window commands. Each press is looked up by modifier state, virtual
 * key, and the two conditions the owner supplies; keys that are not found pass on to the page.
 */
#include "host/WebViewKeys.h"

#include <QKeyEvent>
#include <QWidget>

#include "document/EditorKeys.h"
#include "host/KeyTable.h"
#include "host/WindowContext.h"

namespace tvx::host {

WebViewKeyFilter::WebViewKeyFilter(WindowContext& context, Conditions conditions, QObject* parent)
    : QObject(parent), ctx_(context), conditions_(std::move(conditions)) {}

void WebViewKeyFilter::Watch(QWidget* focusOwner) {
  if (focusOwner) focusOwner->installEventFilter(this);
}

bool WebViewKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const int state = document::ModifierStateOf(key->modifiers());
  // A condition with no callback counts as false.
  const bool fileManager = conditions_.fileManagerOn && conditions_.fileManagerOn();
  const bool picture = conditions_.pictureShown && conditions_.pictureShown();
  const WebKeyRow* row = FindWebViewKey(state, document::VirtualKeyCode(*key), fileManager, picture);
  // A key with no row goes on to the page.
  if (!row) return false;
  // Once a press: a held key repeats nothing.
  if (key->isAutoRepeat()) return true;
  // The command's result decides whether the key is consumed: false lets the page have it.
  return ctx_.RunCommand(QString::fromLatin1(row->command));
}

}  // namespace tvx::host
