#pragma once
// What the editor offers the clipboard and drags, and what it takes from them: the text
// always, and from a rich document its formats too, as RTF (our own writer and reader)
// and as HTML, the forms word processors and browsers exchange.
class QMimeData;
class QTextCursor;

namespace tvx::document {

// The cursor's selection as an offer; rich: with its formats.
QMimeData* MakeClipboardOffer(const QTextCursor& selection, bool rich, int ansiCodePage);

// Whether data carries formatted text that InsertRichText reads.
bool HasRichText(const QMimeData* data);

// Puts the formatted text of data (RTF before HTML) in place of the cursor's selection as
// one edit; the cursor ends after it. False when data carries none: nothing changed.
bool InsertRichText(const QMimeData* data, QTextCursor& cursor, int ansiCodePage);

}  // namespace tvx::document
