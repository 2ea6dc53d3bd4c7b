#include "document/EditView.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>

#include "document/HSRichEdit.h"

namespace tvx::document {

EditView::EditView(HSRichEdit* owner, QWidget* parent) : QTextEdit(parent), owner_(owner) {}

bool EditView::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride &&
      owner_->viewShortcutOverride(static_cast<QKeyEvent*>(event)))
    return true;
  return QTextEdit::event(event);
}

void EditView::keyPressEvent(QKeyEvent* event) { owner_->viewKeyPress(event); }

void EditView::keyReleaseEvent(QKeyEvent* event) {
  owner_->viewKeyRelease(event);
  QTextEdit::keyReleaseEvent(event);
}

void EditView::mousePressEvent(QMouseEvent* event) {
  owner_->viewMousePress(event);
  QTextEdit::mousePressEvent(event);
}

void EditView::mouseReleaseEvent(QMouseEvent* event) {
  owner_->viewMouseRelease(event);
  QTextEdit::mouseReleaseEvent(event);
}

void EditView::mouseDoubleClickEvent(QMouseEvent* event) {
  owner_->viewMouseDoubleClick(event);
  QTextEdit::mouseDoubleClickEvent(event);
}

void EditView::mouseMoveEvent(QMouseEvent* event) {
  QTextEdit::mouseMoveEvent(event);
  owner_->viewMouseMove(event);  // after the view, which sets its own pointer shape
}

void EditView::focusInEvent(QFocusEvent* event) {
  QTextEdit::focusInEvent(event);
  owner_->viewFocusIn();
}

void EditView::dragEnterEvent(QDragEnterEvent* event) {
  if (!owner_->viewDrag(event, false)) QTextEdit::dragEnterEvent(event);
}

void EditView::dragMoveEvent(QDragMoveEvent* event) {
  if (!owner_->viewDrag(event, false)) QTextEdit::dragMoveEvent(event);
}

void EditView::dropEvent(QDropEvent* event) {
  if (!owner_->viewDrag(event, true)) QTextEdit::dropEvent(event);
}

void EditView::resizeEvent(QResizeEvent* event) {
  QTextEdit::resizeEvent(event);
  owner_->viewGeometryChanged();
}

void EditView::contextMenuEvent(QContextMenuEvent* event) {
  // The menu's Undo and Redo must take the program's undo groups into account.
  QMenu* menu = createStandardContextMenu(event->pos());
  for (QAction* action : menu->actions()) {
    if (action->objectName() == QLatin1String("edit-undo")) {
      QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
      QObject::connect(action, &QAction::triggered, this, [this] { owner_->viewUndo(); });
    } else if (action->objectName() == QLatin1String("edit-redo")) {
      QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
      QObject::connect(action, &QAction::triggered, this, [this] { owner_->viewRedo(); });
    }
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

// Tab and Shift+Tab belong to the program's key handlers, even in a read-only view.
bool EditView::focusNextPrevChild(bool) { return false; }

bool EditView::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasText() && !source->text().isEmpty();
}

void EditView::insertFromMimeData(const QMimeData* source) { owner_->viewInsert(source); }

QMimeData* EditView::createMimeDataFromSelection() const {
  // Plain text with this system's line ends; no HTML that would bring frames along.
  auto* data = new QMimeData;
  QString text = textCursor().selectedText();
  text.replace(QChar::ParagraphSeparator, u'\n');
  data->setText(text);
  return data;
}

}  // namespace tvx::document
