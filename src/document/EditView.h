#pragma once
// The Qt text view inside HSRichEdit. It only hands its events to the control, which
// decides what the view itself may do with them.
#include <QTextEdit>

namespace tvx::document {

class HSRichEdit;

class EditView final : public QTextEdit {
 public:
  EditView(HSRichEdit* owner, QWidget* parent);

  // The view's own handling, for keys the control lets through.
  void baseKeyPress(QKeyEvent* event) { QTextEdit::keyPressEvent(event); }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  QMimeData* createMimeDataFromSelection() const override;

 private:
  HSRichEdit* owner_;
};

}  // namespace tvx::document
