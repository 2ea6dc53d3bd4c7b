#pragma once
// A QTextDocument, or a range of it, as Rich Text Format: the fonts, sizes, styles,
// colours and paragraph formats that RtfReader reads back.
#include <QByteArray>

class QTextDocument;

namespace tvx::document {

// [from, to) of the document as RTF; to = -1 is the text end. Characters outside ASCII go
// out as \uN, each followed by one byte for readers that do not know \u: the character in
// the ANSI code page, or '?'. Paragraphs are separated by \par; the whole document also
// ends its last paragraph with \par, as word processors do, so that reading it back gives
// the same paragraphs. A piece for inserting into other text (the clipboard's) never
// ends with that \par: its last paragraph joins the text it is inserted into.
QByteArray WriteRtf(const QTextDocument& doc, int from, int to, int ansiCodePage, bool piece = false);

// The \fcharset of fonts written for an ANSI code page (1 = default when none fits).
int RtfCharsetForCodePage(int codePage);

}  // namespace tvx::document
