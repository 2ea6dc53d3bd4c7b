#pragma once
// Rich Text Format into a QTextDocument (Qt has no RTF reader of its own).
//
// What is read: fonts with their character sets, sizes, bold, italic, underline, strike,
// text and background colours, raised and lowered text, hidden text (dropped), paragraph
// alignment, indents and spacing; text as bytes of a code page (\'hh and raw bytes) or as
// \uN. Destinations this editor cannot show (pictures, headers, style sheets, document
// information, anything under \*) are skipped; a field shows its result. Paragraph ends,
// line breaks, table rows and section ends all become paragraph ends, a table cell ends in
// a tab: the editor keeps characters that take a position without ending a paragraph out.
#include <QByteArray>
#include <QString>

class QTextCursor;

namespace tvx::document {

struct RtfReadResult {
  bool ok = false;         // the data is RTF and what it held was inserted
  QString error;           // why not, or what was wrong with it; empty when all is well
  bool truncated = false;  // the data ended inside the document: what came before it is in
};

// Inserts the document described by `rtf` at the cursor, replacing its selection, as one
// edit block; the cursor ends after the inserted text. Bytes are decoded with the code page
// of their font's character set, else of \ansicpg, else defaultCodePage.
//
// When the cursor's selection is the whole document (or the document is empty), the data is
// a whole document: its final \par is the last paragraph's end, not an empty paragraph more,
// and the last paragraph takes its paragraph format. Inserted into other text, every \par
// ends a paragraph and carries its format; a last paragraph without \par takes none.
RtfReadResult ReadRtf(const QByteArray& rtf, QTextCursor& cursor, int defaultCodePage);

// Windows code page of an RTF \fcharset; 0 when the character set names none (1, default:
// the document's code page). OEM (255) follows the document's ANSI code page (866 for 1251).
int RtfCharsetCodePage(int charset, int ansiCodePage);

}  // namespace tvx::document
