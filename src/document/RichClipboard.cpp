#include "document/RichClipboard.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "document/RtfReader.h"
#include "document/RtfWriter.h"

namespace tvx::document {

namespace {

// The names programs on this desktop give RTF; the first two are what we offer.
const char* const kRtfFormats[] = {"text/rtf", "application/rtf", "text/richtext"};

QByteArray RtfOf(const QMimeData* data) {
  for (const char* format : kRtfFormats) {
    const QString name = QString::fromLatin1(format);
    if (!data->hasFormat(name)) continue;
    const QByteArray bytes = data->data(name);
    if (bytes.startsWith("{\\rtf") || bytes.startsWith("{\\RTF")) return bytes;
  }
  return {};
}

}  // namespace

QMimeData* MakeClipboardOffer(const QTextCursor& selection, bool rich, int ansiCodePage) {
  auto* data = new QMimeData;
  // Plain text with this system's line ends.
  QString text = selection.selectedText();
  text.replace(QChar::ParagraphSeparator, u'\n');
  data->setText(text);
  if (rich && selection.hasSelection()) {
    const QByteArray rtf =
        WriteRtf(*selection.document(), selection.selectionStart(), selection.selectionEnd(), ansiCodePage, true);
    for (const char* format : {kRtfFormats[0], kRtfFormats[1]}) data->setData(QString::fromLatin1(format), rtf);
    data->setHtml(QTextDocumentFragment(selection).toHtml());
  }
  return data;
}

bool HasRichText(const QMimeData* data) { return data && (!RtfOf(data).isEmpty() || data->hasHtml()); }

bool InsertRichText(const QMimeData* data, QTextCursor& cursor, int ansiCodePage) {
  if (!data) return false;
  QByteArray rtf = RtfOf(data);
  if (rtf.isEmpty() && data->hasHtml()) {
    // HTML goes through our RTF writer and reader, which keep what the editor shows as
    // text (no frames, objects or line separators) with the formats we keep.
    QTextDocument html;
    html.setDefaultFont(cursor.document()->defaultFont());
    html.setHtml(data->html());
    if (html.isEmpty()) return false;
    rtf = WriteRtf(html, 0, -1, ansiCodePage, true);
  }
  if (rtf.isEmpty()) return false;
  return ReadRtf(rtf, cursor, ansiCodePage).ok;
}

}  // namespace tvx::document
