#pragma once
// Many small changes to the editor's document made as one: one undo step, and one
// re-layout of the changed paragraphs at the end instead of one per change. A change
// made through the control's own selection calls lays out every paragraph after it
// again, which makes thousands of them on a big text take minutes.
//
// These reach the view's document directly and belong in the editor control itself;
// the control's own bookkeeping (search mirror, undo groups, change notice) follows
// the document's signals and stays in step.
#include <QColor>
#include <QString>
#include <vector>

namespace tvx::document {
class HSRichEdit;
}

namespace tvx::search {

struct TextSpan {
  int start = 0;
  int length = 0;
};

// Replaces each span with text, in order: each span's position counts in the text as
// the replacements before it left it. text is in the editor's form (one CR per
// paragraph end). With a background, each inserted text takes that background colour.
void ReplaceSpans(document::HSRichEdit& edit, const std::vector<TextSpan>& spans, const QString& text,
                  const QColor* background = nullptr);

// Gives the spans a background colour; the document's modified state stays as it was.
void ColourSpans(document::HSRichEdit& edit, const std::vector<TextSpan>& spans, const QColor& background);

}  // namespace tvx::search
