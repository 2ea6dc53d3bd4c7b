/*
 * Turns a QTextDocument range into RTF bytes in one pass. Writer walks the range's blocks and
 * fragments and turns each fragment's character format into RunProps. It writes only the control
 * words that differ from the last ones written, then escapes the text. Fonts and colours are
 * numbered as the body first meets them, so the header with the font and colour tables is built
 * after the body and put in front of it. WriteRtf builds a fresh Writer for each call.
 */
#include "document/RtfWriter.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QStringList>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>
#include <vector>

#include "platform/CodePageConverter.h"
#include "platform/IcuConvert.h"

namespace tvx::document {

namespace {

// Character properties of one run as table indices or 0/1 flags; propsOf never yields -1, so
// against a fresh written_ the first run writes every word.
struct RunProps {
  int font = -1;
  int halfPoints = -1;
  int bold = -1;  // -1 before anything was written
  int italic = -1;
  int underline = -1;
  int strike = -1;
  // Colour-table index, where 0 is the table's empty first entry, the reader's default colour.
  int fore = -1;
  int back = -1;
  // 0 normal, 1 raised, 2 lowered, matching \super, \sub and \nosupersub in writeProps.
  int vertical = -1;
};

class Writer {
 public:
  Writer(const QTextDocument& doc, int ansiCodePage);
  QByteArray write(int from, int to, bool piece);

 private:
  RunProps propsOf(const QTextCharFormat& f);
  int fontIndex(const QString& family);
  int colourIndex(const QColor& colour);
  void writeProps(const RunProps& p);
  void writeText(QStringView text);
  void writeParagraph(const QTextBlockFormat& f);
  void writeParagraphEnd();

  const QTextDocument& doc_;
  const QFont defaultFont_;
  int codePage_ = 1252;
  QHash<char16_t, uchar> ansi_;  // characters the code page holds in one byte
  // Families in table order; the position is the \f number, and position 0 is the default family
  // registered by the constructor.
  QStringList fonts_;
  QHash<QString, int> fontIndex_;
  // Colour i here is \cf number i+1, since the written table starts with an empty entry.
  std::vector<QColor> colours_;
  // Keyed by QRgb, so colours with equal red, green and blue share one entry.
  QHash<QRgb, int> colourIndex_;
  // The properties last emitted; writeProps compares against it so each run writes only what
  // changed.
  RunProps written_;
  // Body bytes while write walks the document; swapped out afterwards and reused for the header.
  QByteArray out_;
};

Writer::Writer(const QTextDocument& doc, int ansiCodePage) : doc_(doc), defaultFont_(doc.defaultFont()) {
  // A page the platform cannot convert falls back to 1252, which then also fixes \ansicpg and
  // \fcharset.
  codePage_ = platform::isCodePageAvailable(ansiCodePage) ? ansiCodePage : 1252;
  // One byte at a time, so that a double-byte page still gives its single-byte characters
  // and its lead bytes (which decode to nothing whole) stay out.
  platform::CodePageConverter converter(codePage_);
  // Only bytes 0x80 to 0xFF are probed, since ASCII is written literally; a converter that fails
  // to open leaves ansi_ empty, so every non-ASCII character falls back to '?'.
  for (int b = 0x80; b < 0x100 && converter.isValid(); ++b) {
    const char byte = char(b);
    const QString s = converter.decode(&byte, 1, true);
    // If two bytes decode to the same character, insert keeps the later, higher byte.
    if (converter.invalidSequences() == 0 && s.size() == 1 && s[0] != QChar(0xFFFD) && s[0].unicode() >= 0x80)
      ansi_.insert(s[0].unicode(), uchar(b));
    converter.reset();
  }
  // Registering the default family first makes it font 0, the one \deff0 names.
  fontIndex(defaultFont_.family());
}

int Writer::fontIndex(const QString& family) {
  if (const auto it = fontIndex_.constFind(family); it != fontIndex_.constEnd()) return *it;
  fonts_.append(family);
  return *fontIndex_.insert(family, int(fonts_.size()) - 1);
}

// The first new colour gets 1 because the size is read after the push, which keeps 0 for the
// table's empty entry.
int Writer::colourIndex(const QColor& colour) {
  const QRgb rgb = colour.rgb();
  if (const auto it = colourIndex_.constFind(rgb); it != colourIndex_.constEnd()) return *it;
  colours_.push_back(colour);
  return *colourIndex_.insert(rgb, int(colours_.size()));
}

RunProps Writer::propsOf(const QTextCharFormat& f) {
  RunProps p;
  QString family;
  if (f.hasProperty(QTextFormat::FontFamilies))
    family = f.property(QTextFormat::FontFamilies).toStringList().value(0);
  if (family.isEmpty()) family = defaultFont_.family();
  p.font = fontIndex(family);

  qreal points = defaultFont_.pointSizeF();
  // A default font sized in pixels has no point size; pixels count 0.75 points each, so 16 px
  // gives 12 pt.
  if (points <= 0) points = defaultFont_.pixelSize() * 0.75;
  if (f.hasProperty(QTextFormat::FontPointSize)) points = f.fontPointSize();
  else if (f.hasProperty(QTextFormat::FontPixelSize)) points = f.intProperty(QTextFormat::FontPixelSize) * 0.75;
  // \fs counts half points, so 10.5 pt gives 21; at least 1, so a zero size still writes a
  // positive value.
  p.halfPoints = std::max(1, qRound(points * 2));

  // Weights from DemiBold up count as bold, since RTF has only on and off.
  p.bold = (f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold : defaultFont_.bold()) ? 1 : 0;
  p.italic = (f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : defaultFont_.italic()) ? 1 : 0;
  const bool underlineSet =
      f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline);
  p.underline = (underlineSet ? f.fontUnderline() : defaultFont_.underline()) ? 1 : 0;
  p.strike = (f.hasProperty(QTextFormat::FontStrikeOut) ? f.fontStrikeOut() : defaultFont_.strikeOut()) ? 1 : 0;
  // A run without its own brush gets 0, the reader's default, and adds no table entry.
  p.fore = f.foreground().style() != Qt::NoBrush ? colourIndex(f.foreground().color()) : 0;
  p.back = f.background().style() != Qt::NoBrush ? colourIndex(f.background().color()) : 0;
  switch (f.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript: p.vertical = 1; break;
    case QTextCharFormat::AlignSubScript: p.vertical = 2; break;
    default: p.vertical = 0; break;
  }
  return p;
}

// Example: after a bold 12 pt run, a plain 12 pt run in the same font writes just \b0 and a space.
void Writer::writeProps(const RunProps& p) {
  const qsizetype before = out_.size();
  const auto number = [this](const char* word, int n) {
    out_ += word;
    out_ += QByteArray::number(n);
  };
  const auto toggle = [this](int now, int was, const char* on, const char* off) {
    if (now != was) out_ += now ? on : off;
  };
  if (p.font != written_.font) number("\\f", p.font);
  if (p.halfPoints != written_.halfPoints) number("\\fs", p.halfPoints);
  toggle(p.bold, written_.bold, "\\b", "\\b0");
  toggle(p.italic, written_.italic, "\\i", "\\i0");
  toggle(p.underline, written_.underline, "\\ul", "\\ulnone");
  toggle(p.strike, written_.strike, "\\strike", "\\strike0");
  if (p.fore != written_.fore) number("\\cf", p.fore);
  if (p.back != written_.back) number("\\highlight", p.back);
  if (p.vertical != written_.vertical)
    out_ += p.vertical == 1 ? "\\super" : p.vertical == 2 ? "\\sub" : "\\nosupersub";
  written_ = p;
  // With no change at all not even the space is written, so the text follows the previous run
  // directly.
  if (out_.size() != before) out_ += ' ';  // the control words' delimiter
}

void Writer::writeText(QStringView text) {
  static const char kHex[] = "0123456789abcdef";
  for (const QChar qc : text) {
    const char16_t c = qc.unicode();
    // RTF's syntax characters take a backslash: a{b} becomes a\{b\}.
    if (c == u'\\' || c == u'{' || c == u'}') {
      out_ += '\\';
      out_ += char(c);
    } else if (c == u'\t') {
      out_ += "\\tab ";
    } else if (c == u'\u2028') {
      out_ += "\\line ";
    } else if (c < 0x20 || c == u'\uFFFC' || c == u'\uFDD0' || c == u'\uFDD1') {
      // control characters and embedded objects have no text to write
    } else if (c < 0x80) {
      out_ += char(c);
    } else {
      // By its number, which no reader can take for a character of another code page (some
      // take the page from a font's name); signed 16-bit, each half of a surrogate pair on
      // its own. Then one byte (\uc1) for readers without \u: the ANSI code page's, or '?'.
      out_ += "\\u";
      out_ += QByteArray::number(int(qint16(c)));
      if (const auto it = ansi_.constFind(c); it != ansi_.constEnd()) {
        out_ += "\\'";
        // The fallback byte as \'hh in lowercase hex, so byte 0xE9 gives \'e9.
        out_ += kHex[*it >> 4];
        out_ += kHex[*it & 15];
      } else {
        out_ += '?';
      }
    }
  }
}

// \pard clears the previous paragraph's properties, so each paragraph writes its own set again,
// leaving out spacings that are zero.
void Writer::writeParagraph(const QTextBlockFormat& f) {
  out_ += "\\pard";
  const Qt::Alignment align = f.alignment() & Qt::AlignHorizontal_Mask;
  // Left alignment writes nothing, since that is what \pard leaves.
  if (align & Qt::AlignHCenter) out_ += "\\qc";
  else if (align & (Qt::AlignRight | Qt::AlignTrailing)) out_ += "\\qr";
  else if (align & Qt::AlignJustify) out_ += "\\qj";
  // Document units are pixels at 96 dots per inch: 15 twips each.
  const auto twips = [](qreal px) { return qRound(px * 15); };
  // The indent level counts in indentWidth steps added to the margin: margin 10 px, level 2, width
  // 40 gives 90 px, or 1350 twips.
  const int left = twips(f.leftMargin() + f.indent() * doc_.indentWidth());
  const struct {
    const char* word;
    int value;
  } values[] = {{"\\li", left},
                {"\\ri", twips(f.rightMargin())},
                {"\\fi", twips(f.textIndent())},
                {"\\sb", twips(f.topMargin())},
                {"\\sa", twips(f.bottomMargin())}};
  for (const auto& v : values) {
    if (v.value == 0) continue;
    out_ += v.word;
    out_ += QByteArray::number(v.value);
  }
  out_ += ' ';
}

void Writer::writeParagraphEnd() {
  // Raised or lowered text open at a paragraph end makes LibreOffice drop that text and the
  // paragraph end with it.
  if (written_.vertical > 0) {
    out_ += "\\nosupersub";
    written_.vertical = 0;
  }
  out_ += "\\par\n";
}

QByteArray Writer::write(int from, int to, bool piece) {
  // characterCount includes the final paragraph separator, so end stops before it.
  const int end = std::max(0, doc_.characterCount() - 1);
  if (to < 0 || to > end) to = end;
  // A from past to is clamped to to, giving an empty range instead of a reversed one.
  from = std::clamp(from, 0, to);
  const bool whole = !piece && from == 0 && to == end;

  // The body first: it names the fonts and colours the header lists.
  const QTextBlock first = doc_.findBlock(from);
  // Each block after the first is preceded by a paragraph end, so n blocks give n-1 \par before
  // the optional final one.
  for (QTextBlock block = first; block.isValid() && block.position() <= to; block = block.next()) {
    if (block != first) writeParagraphEnd();
    writeParagraph(block.blockFormat());
    bool any = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const int start = std::max(fragment.position(), from);
      const int stop = std::min(fragment.position() + fragment.length(), to);
      if (start >= stop) continue;
      writeProps(propsOf(fragment.charFormat()));
      // Offsets within the fragment: a fragment at 100 of length 20, with from 105 and to 112,
      // writes its characters 5 to 11.
      writeText(QStringView(fragment.text()).mid(start - fragment.position(), stop - start));
      any = true;
    }
    // An empty paragraph keeps the size its line is drawn with.
    if (!any) {
      RunProps p = propsOf(block.charFormat());
      p.vertical = 0;  // closed at the paragraph end anyway
      writeProps(p);
    }
  }
  if (whole) writeParagraphEnd();

  QByteArray head = "{\\rtf1\\ansi\\ansicpg" + QByteArray::number(codePage_) + "\\deff0{\\fonttbl";
  const QByteArray charset = QByteArray::number(RtfCharsetForCodePage(codePage_));
  QByteArray body;
  // The body leaves out_ so that writeText can build the font table into out_ for the header.
  body.swap(out_);
  for (qsizetype i = 0; i < fonts_.size(); ++i) {
    out_ += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset" + charset + ' ';
    QString name = fonts_[i];
    // A semicolon ends a font entry, so it is removed from names; other characters get writeText's
    // escaping.
    writeText(name.remove(u';'));
    out_ += ";}";
  }
  out_ += '}';
  // No table when no run had a brush; every \cf and \highlight written is then 0.
  if (!colours_.empty()) {
    out_ += "{\\colortbl ;";
    for (const QColor& c : colours_)
      out_ += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
              "\\blue" + QByteArray::number(c.blue()) + ';';
    out_ += '}';
  }
  head += out_;
  head += "\n\\uc1\n";
  head += body;
  head += "}\n";
  return head;
}

}  // namespace

int RtfCharsetForCodePage(int codePage) {
  switch (codePage) {
    case 1252: return 0;
    case 932: return 128;
    case 949: return 129;
    case 1361: return 130;
    case 936: return 134;
    case 950: return 136;
    case 1253: return 161;
    case 1254: return 162;
    case 1258: return 163;
    case 1255: return 177;
    case 1256: return 178;
    case 1257: return 186;
    case 1251: return 204;
    case 874: return 222;
    case 1250: return 238;
    // Any code page not listed gives 1.
    default: return 1;
  }
}

QByteArray WriteRtf(const QTextDocument& doc, int from, int to, int ansiCodePage, bool piece) {
  Writer writer(doc, ansiCodePage);
  return writer.write(from, to, piece);
}

}  // namespace tvx::document
