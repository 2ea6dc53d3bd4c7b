#pragma once
// How the text commands put their results into the document: the selection is replaced
// in one undoable step.
#include <QString>
#include <functional>

namespace tvx::document {
class HSRichEdit;
}

namespace tvx::search {

// feedback(text) shows the busy pointer with text in the progress display;
// feedback({}) takes both away.
using BusyFeedback = std::function<void(const QString& text)>;

// isSelLen: the new text stays selected, so a command can be applied to its own result;
// otherwise the caret ends behind it. feedback: for long texts, a busy note while the
// editor is locked and the text goes in.
void InsertSelText(document::HSRichEdit& edit, const QString& text, bool isSelLen,
                   const BusyFeedback& feedback = {});

}  // namespace tvx::search
