#pragma once
// Rich Text Format into a QTextDocument (Qt has no RTF reader of its own).
//
// What is read: fonts with their character sets, sizes, bold, italic, underline, strike,
// text and background colours, raised and lowered text, hidden text (dropped), paragraph
// alignment, indents and spacing; text as bytes of a code page (\'hh and raw bytes) or as
// \uN. Destinations this editor cannot show (pictures, headers, style sheets, document
// information, footnote texts, anything else under \*) are skipped; a field shows its
// result, and a footnote mark its number. Paragraph ends, line breaks, table rows and
// section ends all become paragraph ends, a table cell ends in a tab: the editor keeps
// characters that take a position without ending a paragraph out.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>

class QTextCursor;

namespace tvx::document {

// More fonts (a face in one size and style) than any real document uses: Qt keeps each in a
// cache whose upkeep grows with the square of their number once there are several thousand.
// Text in fonts beyond these is shown in the editor's own font.
constexpr int kRtfMaxFonts = 2000;

struct RtfReadResult {
  bool ok = false;            // the data is RTF and what it held was inserted
  QString error;              // why not, or what was wrong with it; empty when all is well
  bool truncated = false;     // the data ended inside the document: what came before it is in
  bool interrupted = false;   // the step callback stopped the reading: what came before it is in
  bool tooManyFonts = false;  // more than kRtfMaxFonts fonts: the rest have the editor's font
};

struct RtfReadOptions {
  // Called after about every stepBytes of the data with the bytes read and the total, each
  // time between two edit blocks (the document is whole and may be shown); false stops the
  // reading there. Without it, the insertion is one edit block.
  std::function<bool(qint64 done, qint64 total)> step;
  qint64 stepBytes = qint64(256) << 10;
};

// Inserts the document described by `rtf` at the cursor, replacing its selection, as one
// edit block (one per step with options.step); the cursor ends after the inserted text.
// Bytes are decoded with the code page of their font's character set, else of \ansicpg,
// else defaultCodePage. Large data is read with the document's layout switched off and
// laid out again afterwards, as a whole.
//
// When the cursor's selection is the whole document (or the document is empty), the data is
// a whole document: its final \par is the last paragraph's end, not an empty paragraph more,
// and the last paragraph takes its paragraph format. Inserted into other text, every \par
// ends a paragraph and carries its format; a last paragraph without \par takes none.
RtfReadResult ReadRtf(const QByteArray& rtf, QTextCursor& cursor, int defaultCodePage,
                      const RtfReadOptions& options = {});

// Windows code page of an RTF \fcharset; 0 when the character set names none (1, default:
// the document's code page). OEM (255) follows the document's ANSI code page (866 for 1251).
int RtfCharsetCodePage(int charset, int ansiCodePage);

}  // namespace tvx::document
