/*
 * Replaces the editor's selection with text and, with isSelLen, reselects from the old selection
 * start to the caret. With feedback, the editor is locked meanwhile and its earlier lock state is
 * restored.
 */
#include "search/InsertSelText.h"

#include "document/HSRichEdit.h"
#include "messages/Catalogs.h"

namespace tvx::search {

void InsertSelText(document::HSRichEdit& edit, const QString& text, bool isSelLen, const BusyFeedback& feedback) {
  const bool wasLocked = edit.Locked();
  if (feedback) {
    feedback(messages::CatalogEntry(9, 12));
    edit.SetLocked(true);
  }
  int start = 0, end = 0;
  edit.GetSelection(start, end);
  edit.SetSelText(text);
  if (isSelLen) {
    int caretStart = 0, caret = 0;
    edit.GetSelection(caretStart, caret);
    edit.SetSelection(start, caret);
  }
  if (feedback) {
    edit.SetLocked(wasLocked);
    feedback({});
  }
}

}  // namespace tvx::search
