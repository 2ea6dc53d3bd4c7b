#include "search/EditorBatch.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "document/HSRichEdit.h"

namespace tvx::search {

namespace {

QTextDocument* DocumentOf(document::HSRichEdit& edit) {
  auto* view = qobject_cast<QTextEdit*>(edit.RichEdithWnd());
  return view ? view->document() : nullptr;
}

void SelectSpan(QTextCursor& cursor, int start, int length) {
  cursor.setPosition(start);
  cursor.setPosition(start + length, QTextCursor::KeepAnchor);
}

QTextCharFormat BackgroundFormat(const QColor& colour) {
  QTextCharFormat format;
  format.setBackground(colour);
  return format;
}

}  // namespace

void ReplaceSpans(document::HSRichEdit& edit, const std::vector<TextSpan>& spans, const QString& text,
                  const QColor* background) {
  if (spans.empty()) return;
  QTextDocument* doc = DocumentOf(edit);
  if (!doc) {
    // A control without a reachable document: its own calls, one change at a time.
    for (const TextSpan& span : spans) {
      edit.SetSelection(span.start, span.start + span.length);
      edit.SetSelText(text);
      if (background) {
        edit.SetSelection(span.start, span.start + int(text.size()));
        edit.SetSelBackColor(*background);
      }
    }
    return;
  }
  const QTextCharFormat format = background ? BackgroundFormat(*background) : QTextCharFormat();
  QTextCursor cursor(doc);
  cursor.beginEditBlock();
  for (const TextSpan& span : spans) {
    SelectSpan(cursor, span.start, span.length);
    if (text.isEmpty()) cursor.removeSelectedText();
    else cursor.insertText(text);
    if (background && !text.isEmpty()) {
      SelectSpan(cursor, span.start, int(text.size()));
      cursor.mergeCharFormat(format);
    }
  }
  cursor.endEditBlock();
}

void ColourSpans(document::HSRichEdit& edit, const std::vector<TextSpan>& spans, const QColor& background) {
  if (spans.empty()) return;
  const bool wasModified = edit.Modified();
  QTextDocument* doc = DocumentOf(edit);
  if (!doc) {
    for (const TextSpan& span : spans) {
      edit.SetSelection(span.start, span.start + span.length);
      edit.SetSelBackColor(background);
    }
  } else {
    const QTextCharFormat format = BackgroundFormat(background);
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (const TextSpan& span : spans) {
      if (span.length <= 0) continue;
      SelectSpan(cursor, span.start, span.length);
      cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
  }
  if (!wasModified && edit.Modified()) edit.SetModified(false);
}

}  // namespace tvx::search
