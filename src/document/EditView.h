#pragma once
// The Qt view inside HSRichEdit. Plain text goes to a QPlainTextEdit, whose layout only
// lays out what is shown, so a big file is there at once; rich text needs QTextEdit,
// which lays out the whole document but draws paragraph formats and wraps at a page
// width. The control drives either through this interface, and the view hands its
// events to the control, which decides what the view itself may do with them.
#include <QAbstractScrollArea>
#include <QTextCursor>
#include <QTextEdit>

class QKeyEvent;
class QTextDocument;

namespace tvx::document {

class HSRichEdit;

class EditViewApi {
 public:
  virtual ~EditViewApi() = default;

  virtual QAbstractScrollArea* area() = 0;
  virtual QTextDocument* document() const = 0;
  virtual bool isRich() const = 0;

  virtual QTextCursor textCursor() const = 0;
  virtual void setTextCursor(const QTextCursor& cursor) = 0;
  virtual QRect cursorRect(const QTextCursor& cursor) const = 0;
  virtual void ensureCursorVisible() = 0;
  virtual void setPlainText(const QString& text) = 0;

  virtual void undo() = 0;
  virtual void redo() = 0;
  virtual void cut() = 0;
  virtual void copy() = 0;
  virtual void paste() = 0;
  virtual bool canPaste() const = 0;

  virtual void setReadOnly(bool readOnly) = 0;
  virtual void setTextInteractionFlags(Qt::TextInteractionFlags flags) = 0;
  virtual bool overwriteMode() const = 0;
  virtual void setOverwriteMode(bool on) = 0;
  virtual void setAcceptRichText(bool accept) = 0;

  virtual void mergeCurrentCharFormat(const QTextCharFormat& format) = 0;
  virtual QTextCharFormat currentCharFormat() const = 0;
  virtual void setCurrentCharFormat(const QTextCharFormat& format) = 0;
  virtual void setExtraSelections(const QList<QTextEdit::ExtraSelection>& selections) = 0;

  // mode 0 no wrapping, 1 at the view's width, 2 at pixels.
  virtual void setWrap(int mode, int pixels) = 0;
  // The position under a point of the viewport; exact: -1 unless the point is on a character.
  virtual int positionAt(QPointF point, bool exact) const = 0;
  // Scrolls so that the display line holding pos is the first one shown.
  virtual void scrollToLineOf(int pos) = 0;
  // The view's own handling, for keys the control lets through.
  virtual void baseKeyPress(QKeyEvent* event) = 0;
};

// A view of the given kind, a child of parent, reporting to owner.
EditViewApi* MakeEditView(bool rich, HSRichEdit* owner, QWidget* parent);

}  // namespace tvx::document
