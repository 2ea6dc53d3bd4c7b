#pragma once
// The paragraph commands carried out on the editor: which paragraphs a selection touches,
// selecting the previous or next paragraph, and a line operation put back as one edit.
#include <QString>
#include <functional>

namespace tvx::document {
class HSRichEdit;
}

namespace tvx::textops {

// The position after the last character of the text.
int TextEnd(const document::HSRichEdit& edit);
// The position after the paragraph mark that ends the paragraph holding pos; the end of
// the text for the last paragraph, which has no mark.
int ParagraphEnd(const document::HSRichEdit& edit, int pos);

struct ParagraphRange {
  int start = 0;
  int end = 0;
  bool endsWithBreak = false;  // false only when the range runs to the end of a text without a final mark
};

// Every paragraph the selection [selStart, selEnd) touches; a selection that ends just
// after a paragraph mark does not touch the paragraph after it.
ParagraphRange ParagraphsOfSelection(const document::HSRichEdit& edit, int selStart, int selEnd);

// next: the paragraph holding the selection's end, so that repeating it walks down;
// otherwise the paragraph before the one holding the selection's start (the first
// paragraph itself at the top). The paragraph is selected with its mark, caret at its
// start. Nothing happens on the empty last paragraph.
void SelectParagraph(document::HSRichEdit& edit, bool next);

// feedback(text) shows the busy pointer and text; feedback({}) takes them away.
using LineFeedback = std::function<void(const QString& text)>;

// Runs operation code (textops::LineOp) over the paragraphs the selection touches and puts
// the result back as one Undo step, selected. False, and nothing changed, when an indent
// has no selection or a selection inside one line that leaves some of it out: the Tab key
// then types instead.
bool ApplyLineOperation(document::HSRichEdit& edit, int code, const QString& text, const LineFeedback& feedback = {});

}  // namespace tvx::textops
