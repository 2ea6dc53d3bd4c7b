#include "search/EditorBatch.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "document/HSRichEdit.h"
#include "document/TextMirror.h"

namespace tvx::search {

namespace {

QTextDocument* DocumentOf(document::HSRichEdit& edit) {
  return edit.Document();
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

// True when every paragraph from the one holding from to the one holding to has one and
// the same paragraph format and all their text one character format: then replacing the
// whole stretch at once gives exactly what replacing the spans one by one would.
bool OneFormatThroughout(QTextDocument* doc, int from, int to) {
  QTextBlock block = doc->findBlock(from);
  const QTextBlock end = doc->findBlock(to).next();
  if (!block.isValid()) return false;
  const int blockFormat = block.blockFormatIndex();
  const int charFormat = block.charFormatIndex();
  for (; block.isValid() && block != end; block = block.next()) {
    if (block.blockFormatIndex() != blockFormat || block.charFormatIndex() != charFormat) return false;
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormatIndex() != charFormat) return false;
  }
  return true;
}

// The spans in the text as it is now, in text order, when they follow each other one way
// (a downward pass, or an upward one that leaves the text before each span as it was).
bool OriginalSpans(const std::vector<TextSpan>& spans, qsizetype replacementLength, std::vector<TextSpan>& out) {
  out.clear();
  out.reserve(spans.size());
  qsizetype shift = 0;  // position after the replacements minus position before them
  for (const TextSpan& span : spans) {
    const TextSpan original{int(span.start - shift), span.length};
    if (!out.empty() && original.start < out.back().start + out.back().length) break;
    out.push_back(original);
    shift += replacementLength - span.length;
  }
  if (out.size() == spans.size()) return true;
  out.assign(spans.rbegin(), spans.rend());
  for (size_t i = 1; i < out.size(); ++i)
    if (out[i].start < out[i - 1].start + out[i - 1].length) return false;
  return true;
}

// The stretch from the first span's start to the last one's end (spans in text order, in
// the text as it is now) as the replacements leave it.
QString ReplacedStretch(const document::TextMirror& text, const std::vector<TextSpan>& spans,
                        const QString& replacement) {
  QString out;
  qsizetype readPos = spans.front().start;
  for (const TextSpan& span : spans) {
    out += text.mid(readPos, span.start - readPos);
    out += replacement;
    readPos = span.start + span.length;
  }
  return out;
}

// Below this many spans the document's own piecewise edits cost little.
constexpr size_t kStretchMinSpans = 64;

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
  if (!background && spans.size() >= kStretchMinSpans) {
    // Thousands of small edits cost the document an undo record and a fragment split
    // each; one edit of the whole stretch costs one, when it loses no formats.
    std::vector<TextSpan> original;
    if (OriginalSpans(spans, text.size(), original) &&
        OneFormatThroughout(doc, original.front().start, original.back().start + original.back().length)) {
      edit.ReplaceRange(original.front().start, original.back().start + original.back().length,
                        ReplacedStretch(edit.Mirror(), original, text));
      return;
    }
  }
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
