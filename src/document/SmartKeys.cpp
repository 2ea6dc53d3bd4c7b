/*
 * Computes caret and selection positions for Home, End and Enter as arithmetic on facts the caller
 * reads from the editor. Only ParagraphIndent reads the editor itself, through HSRichEdit's
 * document and text ranges.
 */
#include "document/SmartKeys.h"

#include <QTextBlock>
#include <QTextDocument>

#include "document/HSRichEdit.h"

namespace tvx::document {

std::optional<AnchorCaret> SmartHome(const HomeFacts& f, bool shift) {
  const int s = f.s, e = f.e, p = f.p, l = f.l, i = f.indent;
  const bool handled = shift ? ((s <= l && (l != p || i > 0)) || (i > 0 && l == p))
                             : ((s == l && l != p) || (i > 0 && (s == l || l == p)));
  if (!handled) return std::nullopt;
  const int first = p + i;
  // The target alternates between the indent's end and the paragraph start: with p 100 and indent
  // 4 it is 104, and from 104 it is 100.
  const int target = s == first ? p : first;
  if (!shift) return AnchorCaret{target, target};
  // With no selection or a backward one, the anchor stays at e and the caret moves.
  if (s == e || f.backward) return AnchorCaret{e, target};
  // A forward selection keeps its start where it can.
  if (first == s) return AnchorCaret{first, first};
  if (first < s) return AnchorCaret{first, s};
  if (first < e) return AnchorCaret{s, first};
  return AnchorCaret{s, p};
}

AnchorCaret SmartEnd(const EndFacts& f, bool shift) {
  int t = f.e;
  if (f.e != f.lineStartOfE || f.sOnLineOfE) {
    t = f.lineEndOfE;
    // A wrapped line that is not the paragraph's last ends before its last character.
    if (t != f.pe) t = std::max(f.lineStartOfE, t - 1);
  }
  // A caret already at that line end goes on to the paragraph end.
  if (t == f.e) t = f.pe;
  return shift ? AnchorCaret{f.s, t} : AnchorCaret{t, t};
}

QString AutoIndentText(const QString& indent, int column) {
  // The indent is cut to column characters, so Enter inside the indent carries only the blanks
  // before the caret; a negative column gives none.
  return QStringLiteral("\r\n") + (indent.size() > column ? indent.left(std::max(0, column)) : indent);
}

QString LeadingBlanks(QStringView paragraph) {
  qsizetype n = 0;
  while (n < paragraph.size() && (paragraph[n] == u' ' || paragraph[n] == u'\t')) ++n;
  return paragraph.left(n).toString();
}

QString ParagraphIndent(const HSRichEdit& edit, int pos) {
  const QTextBlock block = edit.Document()->findBlock(std::max(0, pos));
  const int start = block.position();
  const int end = start + block.length() - 1;
  QString indent;
  // Reads 256 characters at a time and stops at the first piece holding a non-blank.
  for (int from = start; from < end; from += 256) {
    const QString piece = edit.TextInRange(from, std::min(end, from + 256));
    const QString blanks = LeadingBlanks(piece);
    indent += blanks;
    if (blanks.size() < piece.size()) break;
  }
  return indent;
}

}  // namespace tvx::document
