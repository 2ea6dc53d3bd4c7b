#pragma once
// Replacing the editor's selection with a text: the one way the text commands put their
// results into the document.
#include <QString>
#include <functional>

namespace tvx::document {
class HSRichEdit;
}

namespace tvx::search {

// feedback(text) shows the busy pointer with text in the progress display;
// feedback({}) takes both away.
using BusyFeedback = std::function<void(const QString& text)>;

// Replaces the selection with text as one change. With isSelLen the inserted text is
// selected afterwards (from the old selection start to the caret after the insertion),
// otherwise the caret stands behind it. With feedback, "Вставка фрагмента текста ..."
// is shown and the editor is locked while the text goes in.
void InsertSelText(document::HSRichEdit& edit, const QString& text, bool isSelLen,
                   const BusyFeedback& feedback = {});

}  // namespace tvx::search
