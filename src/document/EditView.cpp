#include "document/EditView.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <type_traits>

#include "document/HSRichEdit.h"

namespace tvx::document {

template <class Base>
class EditView final : public Base, public EditViewApi {
  static constexpr bool kRich = std::is_same_v<Base, QTextEdit>;

 public:
  EditView(HSRichEdit* owner, QWidget* parent) : Base(parent), owner_(owner) {
    Base::setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Base::setTabChangesFocus(false);
    // The pointer over a link is reported without a button held.
    Base::viewport()->setMouseTracking(true);
  }

  QAbstractScrollArea* area() override { return this; }
  QTextDocument* document() const override { return Base::document(); }
  bool isRich() const override { return kRich; }

  QTextCursor textCursor() const override { return Base::textCursor(); }
  void setTextCursor(const QTextCursor& cursor) override { Base::setTextCursor(cursor); }
  QRect cursorRect(const QTextCursor& cursor) const override { return Base::cursorRect(cursor); }
  void ensureCursorVisible() override { Base::ensureCursorVisible(); }
  void setPlainText(const QString& text) override { Base::setPlainText(text); }

  void undo() override { Base::undo(); }
  void redo() override { Base::redo(); }
  void cut() override { Base::cut(); }
  void copy() override { Base::copy(); }
  void paste() override { Base::paste(); }
  bool canPaste() const override { return Base::canPaste(); }

  void setReadOnly(bool readOnly) override { Base::setReadOnly(readOnly); }
  void setTextInteractionFlags(Qt::TextInteractionFlags flags) override { Base::setTextInteractionFlags(flags); }
  bool overwriteMode() const override { return Base::overwriteMode(); }
  void setOverwriteMode(bool on) override { Base::setOverwriteMode(on); }
  void setAcceptRichText(bool accept) override {
    if constexpr (kRich) Base::setAcceptRichText(accept);
  }

  void mergeCurrentCharFormat(const QTextCharFormat& format) override { Base::mergeCurrentCharFormat(format); }
  QTextCharFormat currentCharFormat() const override { return Base::currentCharFormat(); }
  void setCurrentCharFormat(const QTextCharFormat& format) override { Base::setCurrentCharFormat(format); }
  void setExtraSelections(const QList<QTextEdit::ExtraSelection>& selections) override {
    Base::setExtraSelections(selections);
  }

  void setWrap(int mode, int pixels) override {
    wrapMode_ = mode;
    wrapPixels_ = pixels;
    if constexpr (kRich) {
      if (mode == 2) Base::setLineWrapColumnOrWidth(std::max(1, pixels));
      Base::setLineWrapMode(mode == 0 ? QTextEdit::NoWrap
                            : mode == 1 ? QTextEdit::WidgetWidth
                                        : QTextEdit::FixedPixelWidth);
    } else {
      Base::setLineWrapMode(mode == 0 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
      fitPageWidth();
    }
  }

  int positionAt(QPointF point, bool exact) const override {
    QTextDocument* doc = Base::document();
    const int end = doc->characterCount() - 1;
    if constexpr (kRich) {
      // The point is moved off the top margin and off the boundary between two lines:
      // while the lazy layout has not reached the end, blocks not laid out yet lie at the
      // document's top and would answer for those points.
      const qreal margin = doc->documentMargin();
      QPointF contents = point + QPointF(Base::horizontalScrollBar()->value(), Base::verticalScrollBar()->value());
      contents.setY(std::max(contents.y(), margin + 0.5));
      const int pos = doc->documentLayout()->hitTest(contents, exact ? Qt::ExactHit : Qt::FuzzyHit);
      return exact ? pos : std::clamp(pos, 0, end);
    } else {
      const QTextCursor cursor = Base::cursorForPosition(point.toPoint());
      if (!exact) return std::clamp(cursor.position(), 0, end);
      // The plain layout answers no hit tests: find the line under the point and ask it.
      const QTextBlock block = cursor.block();
      const QTextLayout* layout = block.layout();
      if (!layout) return -1;
      const QPointF origin = Base::blockBoundingGeometry(block).translated(Base::contentOffset()).topLeft() +
                             layout->position();
      const QPointF local = point - origin;
      for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        if (local.y() < line.y() || local.y() >= line.y() + line.height()) continue;
        if (local.x() < line.x() || local.x() > line.x() + line.naturalTextWidth()) return -1;
        return block.position() + line.xToCursor(local.x(), QTextLine::CursorOnCharacter);
      }
      return -1;
    }
  }

  void scrollToLineOf(int pos) override {
    QTextDocument* doc = Base::document();
    const QTextBlock block = doc->findBlock(pos);
    doc->documentLayout()->blockBoundingRect(block);  // lays the block out
    const QTextLine line = block.layout()->lineForTextPosition(pos - block.position());
    if constexpr (kRich) {
      const qreal y = block.layout()->position().y() + (line.isValid() ? line.y() : 0);
      Base::verticalScrollBar()->setValue(qRound(y));
    } else {
      // This view scrolls by lines.
      Base::verticalScrollBar()->setValue(block.firstLineNumber() + (line.isValid() ? line.lineNumber() : 0));
    }
  }

  void baseKeyPress(QKeyEvent* event) override { Base::keyPressEvent(event); }

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride &&
        owner_->viewShortcutOverride(static_cast<QKeyEvent*>(event)))
      return true;
    return Base::event(event);
  }

  void keyPressEvent(QKeyEvent* event) override { owner_->viewKeyPress(event); }

  void keyReleaseEvent(QKeyEvent* event) override {
    owner_->viewKeyRelease(event);
    Base::keyReleaseEvent(event);
  }

  void mousePressEvent(QMouseEvent* event) override {
    owner_->viewMousePress(event);
    Base::mousePressEvent(event);
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    owner_->viewMouseRelease(event);
    Base::mouseReleaseEvent(event);
  }

  void mouseDoubleClickEvent(QMouseEvent* event) override {
    owner_->viewMouseDoubleClick(event);
    Base::mouseDoubleClickEvent(event);
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    Base::mouseMoveEvent(event);
    owner_->viewMouseMove(event);  // after the view, which sets its own pointer shape
  }

  void focusInEvent(QFocusEvent* event) override {
    Base::focusInEvent(event);
    owner_->viewFocusIn();
  }

  void dragEnterEvent(QDragEnterEvent* event) override {
    if (!owner_->viewDrag(event, false)) Base::dragEnterEvent(event);
  }

  void dragMoveEvent(QDragMoveEvent* event) override {
    if (!owner_->viewDrag(event, false)) Base::dragMoveEvent(event);
  }

  void dropEvent(QDropEvent* event) override {
    if (owner_->viewDrag(event, true)) return;
    owner_->viewTextDropBegins();
    Base::dropEvent(event);
    owner_->viewTextDropEnds();
  }

  void resizeEvent(QResizeEvent* event) override {
    if constexpr (!kRich) {
      // The plain view lays every paragraph out anew for a new width, even when it does not
      // wrap and the width changes no line: for a big text that is seconds and a layout
      // object per paragraph (hundreds of megabytes), at the first scroll bar and at every
      // resize of the window. Without wrapping it is told only the new height.
      if (wrapMode_ == 0 && event->oldSize().width() != event->size().width() &&
          Base::document()->blockCount() > kRelayoutBlocks) {
        QResizeEvent heightOnly(event->size(), QSize(event->size().width(), event->oldSize().height()));
        Base::resizeEvent(&heightOnly);
        fitPageWidth();
        owner_->viewGeometryChanged();
        return;
      }
    }
    Base::resizeEvent(event);
    if constexpr (!kRich) fitPageWidth();
    owner_->viewGeometryChanged();
  }

  void contextMenuEvent(QContextMenuEvent* event) override {
    // The menu's Undo and Redo must take the program's undo groups into account.
    QMenu* menu = Base::createStandardContextMenu(event->pos());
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
  bool focusNextPrevChild(bool) override { return false; }

  bool canInsertFromMimeData(const QMimeData* source) const override { return owner_->viewCanInsert(source); }

  void insertFromMimeData(const QMimeData* source) override { owner_->viewInsert(source); }

  // For the clipboard and for a drag alike.
  QMimeData* createMimeDataFromSelection() const override { return owner_->viewMimeData(); }

 private:
  // The plain view wraps only at its own width: a page width is its width less a margin
  // on the right. A view narrower than the page wraps at what it has.
  void fitPageWidth() {
    if constexpr (!kRich) {
      const int available = Base::viewport()->width() + Base::viewportMargins().right();
      const int spare = wrapMode_ == 2 ? std::max(0, available - wrapPixels_) : 0;
      if (spare != Base::viewportMargins().right()) Base::setViewportMargins(0, 0, spare, 0);
    }
  }

  static constexpr int kRelayoutBlocks = 10000;

  HSRichEdit* owner_;
  int wrapMode_ = 0;
  int wrapPixels_ = 0;
};

EditViewApi* MakeEditView(bool rich, HSRichEdit* owner, QWidget* parent) {
  if (rich) return new EditView<QTextEdit>(owner, parent);
  return new EditView<QPlainTextEdit>(owner, parent);
}

}  // namespace tvx::document
