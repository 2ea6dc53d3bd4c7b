// Rich Text Format: reading into a QTextDocument, writing it out, the two together, and a
// file loaded into the editor.
#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <iostream>
#include <random>
#include <vector>

#include "TestSupport.h"
#include "document/HSRichEdit.h"
#include "document/RtfReader.h"
#include "document/RtfWriter.h"
#include "document/TextMirror.h"
#include "document/TextStreaming.h"

namespace {

namespace document = tvx::document;
using tvx::document::ReadRtf;
using tvx::document::RtfReadResult;
using tvx::document::WriteRtf;

// Paragraphs joined with '\n'; no-break spaces and other specials stay as they are.
QString plain(const QTextDocument& doc) {
  // toRawText keeps no-break spaces, which toPlainText turns into ordinary spaces, and puts U+2029
  // between blocks; that is swapped for '\n' so expected texts can be written simply.
  return doc.toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

// What ReadRtf reported, together with the document's text after the read.
struct ReadOutcome {
  RtfReadResult result;
  QString text;
};

// The cursor selects the whole document, so ReadRtf replaces all of it; this is the whole-document
// case that the insertion tests below set against reading at a point.
ReadOutcome readInto(QTextDocument& doc, const QByteArray& rtf, int defaultCodePage = 1252) {
  QTextCursor cursor(&doc);
  cursor.select(QTextCursor::Document);
  ReadOutcome out;
  out.result = ReadRtf(rtf, cursor, defaultCodePage);
  out.text = plain(doc);
  return out;
}

// A throwaway document, for checks that need only the text and the result.
ReadOutcome read(const QByteArray& rtf, int defaultCodePage = 1252) {
  QTextDocument doc;
  return readInto(doc, rtf, defaultCodePage);
}

// The character at pos as the reader and writer see it.
struct Look {
  QString family;
  double points = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  QString fore;  // colour name, "" for none
  QString back;
  // QTextCharFormat's vertical alignment as an int, 0 for normal text.
  int vertical = 0;
  bool operator==(const Look&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Look& l) {
  return os << l.family.toStdString() << ' ' << l.points << (l.bold ? " b" : "") << (l.italic ? " i" : "")
            << (l.underline ? " u" : "") << (l.strike ? " s" : "") << " fg=" << l.fore.toStdString()
            << " bg=" << l.back.toStdString() << " v=" << l.vertical;
}

// A cursor's charFormat is that of the character before it, hence pos + 1 to read the character at
// pos.
Look lookAt(QTextDocument& doc, int pos) {
  QTextCursor c(&doc);
  c.setPosition(pos + 1);
  const QTextCharFormat f = c.charFormat();
  Look l;
  // Only the first of the font families is compared.
  l.family = f.property(QTextFormat::FontFamilies).toStringList().value(0);
  l.points = f.fontPointSize();
  // Any weight from DemiBold up counts as bold.
  l.bold = f.fontWeight() >= QFont::DemiBold;
  l.italic = f.fontItalic();
  l.underline = f.fontUnderline();
  l.strike = f.fontStrikeOut();
  // A colour is recorded only when a brush is set, so a format with no colour gives an empty name
  // rather than black.
  if (f.foreground().style() != Qt::NoBrush) l.fore = f.foreground().color().name();
  if (f.background().style() != Qt::NoBrush) l.back = f.background().color().name();
  l.vertical = f.verticalAlignment();
  return l;
}

struct ParaLook {
  int align = 0;
  double left = 0, right = 0, first = 0, top = 0, bottom = 0;
  bool operator==(const ParaLook&) const = default;
};

std::ostream& operator<<(std::ostream& os, const ParaLook& p) {
  return os << "align=" << p.align << " l=" << p.left << " r=" << p.right << " fi=" << p.first
            << " t=" << p.top << " b=" << p.bottom;
}

ParaLook paraLook(const QTextBlock& block) {
  const QTextBlockFormat f = block.blockFormat();
  // Only the horizontal part of the alignment is kept, so a vertical flag cannot upset the
  // comparison.
  return {int(f.alignment() & Qt::AlignHorizontal_Mask), f.leftMargin(), f.rightMargin(),
          f.textIndent(), f.topMargin(), f.bottomMargin()};
}

// ------------------------------------------------------------------------------ reading

TEST(RtfReaderTest, DecodesTextOfEveryKind) {
  // defaultCodePage is what bytes decode by when nothing in the RTF names a code page; several
  // cases set it to another page than the one that must win.
  struct Case {
    const char* name;
    QByteArray rtf;
    int defaultCodePage;
    QString text;
  } cases[] = {
      {"ansicpg decides the bytes", R"({\rtf1\ansi\ansicpg1251\deff0{\fonttbl{\f0 Arial;}}\f0 \'cf\'f0\'e8\'e2\'e5\'f2})",
       1252, QString::fromUtf16(u"Привет")},
      {"raw bytes too", "{\\rtf1\\ansi\\ansicpg1251 \xe0\xe1}", 1252, QString::fromUtf16(u"аб")},
      {"no ansicpg: the default code page", R"({\rtf1\ansi \'e0\'e1})", 1251, QString::fromUtf16(u"аб")},
      {"a font's charset beats ansicpg",
       R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset0 Arial;}{\f1\fcharset204 Arial Cyr;}}\f0 caf\'e9 \f1\'e0\'e1\f0\'e9})",
       1251, QString::fromUtf16(u"café абé")},
      {"Greek and Central European charsets",
       R"({\rtf1\ansi{\fonttbl{\f0\fcharset161 A;}{\f1\fcharset238 B;}}\f0\'e1\'e2\f1\'b9\'e6})", 1251,
       QString::fromUtf16(u"αβąć")},
      {"OEM charset of a Russian document", R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset255 Terminal;}}\f0\'a0\'e0})",
       1251, QString::fromUtf16(u"ар")},
      {"uN with its fallback skipped", R"({\rtf1\uc1\u1055?\u1088 ?\u1080\'e8 x})", 1252,
       QString::fromUtf16(u"При x")},
      {"negative uN and a surrogate pair", R"({\rtf1\u-3913?\u-10179?\u-8704?})", 1252,
       QString::fromUtf16(u"\uF0B7😀")},
      {"uc2 skips two, uc0 none", R"({\rtf1\uc2\u1103\'ff\'ffa\uc0\u1102 b})", 1252, QString::fromUtf16(u"яaюb")},
      {"a group end stops the skipping and restores uc", R"({\rtf1{\uc3\u1103}x{\uc0\u1102}\u1101?y})", 1252,
       QString::fromUtf16(u"яxюэy")},
      {"Shift-JIS pairs, trail bytes as plain characters", R"({\rtf1\ansi\ansicpg932 \'82\'a0\'83@\'95\\x})", 1252,
       QString::fromUtf16(u"あァ表x")},
      {"a lead byte without its trail", R"({\rtf1\ansi\ansicpg932 a\'81})", 1252, QString::fromUtf16(u"a\uFFFD")},
      {"GBK through a font's charset", R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset134 SimSun;}}\f0\'c4\'e3\'ba\'c3!})",
       1251, QString::fromUtf16(u"你好!")},
      {"named characters and escapes",
       R"({\rtf1 a\emdash b\endash c\bullet\lquote x\rquote\ldblquote y\rdblquote\~z\_w\-v\{\}\\})", 1252,
       QString::fromUtf16(u"a—b–c•‘x’“y”\u00A0z\u2011w\u00ADv{}\\")},
      {"the delimiter space is eaten, the next one is text", R"({\rtf1 \b bold\b0  x\tab y})", 1252,
       QString("bold x\ty")},
      {"field shows its result", R"({\rtf1 see {\field{\*\fldinst{HYPERLINK "http://x"}}{\fldrslt{\ul here}}} and {\field{\fldinst PAGE}{\fldrslt 7}}})",
       1252, QString("see here and 7")},
      {"a result marked optional is shown too",
       R"({\rtf1 see {\field{\*\fldinst{HYPERLINK "http://x"}}{\*\fldrslt{\ul here}}} now})", 1252, QString("see here now")},
      {"a result inside a skipped group stays out", R"({\rtf1 a{\*\bkmkstart x{\*\fldrslt no}}b{\header{\field{\fldrslt no}}}c})",
       1252, QString("abc")},
      {"footnote marks are numbered, the notes stay out of the text",
       R"({\rtf1 One{\super\chftn}{\footnote\pard\plain{\super\chftn} First note.\par}, two{\cs16\super\chftn)"
       R"({\footnote{\super\chftn} Second\par note.}} and three{\super\chftn}{\footnote\ftnalt x}.})",
       1252, QString("One1, two2 and three3.")},
      {"destinations skipped",
       "{\\rtf1{\\*\\generator Riched20 10.0;}{\\info{\\title T}{\\author A}}{\\stylesheet{\\s0 Normal;}}"
       "{\\header H}{\\footer F}a{\\pict\\wmetafile8\\picw10 0102ff{}ab\\bin3 }}}}b{\\*\\unknown zz}c\\bin4 {}\\xd}",
       1252, QString("abcd")},
      {"hidden text dropped", R"({\rtf1 a{\v hidden\par}b})", 1252, QString("ab")},
      {"table cells end in tabs, rows in paragraphs",
       R"({\rtf1\trowd\cellx100\cellx200 a\cell b\cell\row\trowd c\cell\cell d\cell\row})", 1252,
       QString("a\tb\nc\t\td")},
      {"par, line, sect and a page break in text end paragraphs", R"({\rtf1 a\par b\line c\sect d\page e\par\page f})",
       1252, QString("a\nb\nc\nd\ne\nf")},
      {"unicode paragraph and line separators become paragraphs", R"({\rtf1 a\u8232?b\u8233?c\u65532?\u64976?})",
       1252, QString("a\nb\nc")},
      {"unknown words are ignored", R"({\rtf1\nosuchword12 a\zz-5 b})", 1252, QString("ab")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case here must read fully: ok and not truncated.
    const ReadOutcome out = read(c.rtf, c.defaultCodePage);
    EXPECT_TRUE(out.result.ok);
    EXPECT_FALSE(out.result.truncated);
    EXPECT_EQ(out.text, c.text) << out.text.toStdString();
  }
}

TEST(RtfReaderTest, CharacterFormatsFollowGroups) {
  QTextDocument doc;
  const ReadOutcome out = readInto(
      doc,
      R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}{\f1\froman Times New Roman;}})"
      R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;}\f0\fs20 A{\b B{\i\f1\fs32 C}D}{\ul E\ul0 e}{\strike F})"
      R"({\cf1\highlight2 G}{\super H}{\sub I\nosupersub i}J\b K\plain L\f1\i\cb1 M\ulnone N\ul O})");
  ASSERT_TRUE(out.result.ok);
  ASSERT_EQ(out.text, QString("ABCDEeFGHIiJKLMNO"));
  // \fs20 is in half-points, so 10 points; the \fs32 below gives 16.
  const Look arial{"Arial", 10};
  // Takes a copy of the look, changes it and returns it, so each entry states only what differs
  // from Arial 10.
  const auto with = [](Look l, auto change) {
    change(l);
    return l;
  };
  const struct {
    char ch;
    Look look;
  } expected[] = {
      {'A', arial},
      {'B', with(arial, [](Look& l) { l.bold = true; })},
      {'C', {"Times New Roman", 16, true, true}},
      {'D', with(arial, [](Look& l) { l.bold = true; })},
      {'E', with(arial, [](Look& l) { l.underline = true; })},
      {'e', arial},
      {'F', with(arial, [](Look& l) { l.strike = true; })},
      {'G', with(arial, [](Look& l) { l.fore = "#ff0000"; l.back = "#0000ff"; })},
      {'H', with(arial, [](Look& l) { l.vertical = QTextCharFormat::AlignSuperScript; })},
      {'I', with(arial, [](Look& l) { l.vertical = QTextCharFormat::AlignSubScript; })},
      {'i', arial},
      {'J', arial},
      {'K', with(arial, [](Look& l) { l.bold = true; })},
      {'L', {"Arial", 0}},  // \plain: the default font, the editor's size
      {'M', {"Times New Roman", 0, false, true, false, false, "", "#ff0000"}},
      {'N', {"Times New Roman", 0, false, true, false, false, "", "#ff0000"}},
      {'O', {"Times New Roman", 0, false, true, true, false, "", "#ff0000"}},
  };
  // Each letter occurs once in the text, upper and lower case counted apart, so indexOf finds the
  // one meant.
  for (const auto& e : expected) {
    const int pos = int(out.text.indexOf(QLatin1Char(e.ch)));
    EXPECT_EQ(lookAt(doc, pos), e.look) << "at " << e.ch;
  }

  // Font names given as \uN, their fallback bytes skipped.
  QTextDocument named;
  ASSERT_EQ(readInto(named, R"({\rtf1{\fonttbl{\f0\fcharset204 \u1040\'c0\u1088\'f0\u1080\'e8\u1072\'e0\u1083\'eb;})"
                            R"({\f1\uc2 Noto \u26085\'93\'fa\u26412\'96\'7b;}}\f0 a\f1 b})")
                .text,
            QString("ab"));
  EXPECT_EQ(lookAt(named, 0).family, QString::fromUtf16(u"Ариал"));
  EXPECT_EQ(lookAt(named, 1).family, QString::fromUtf16(u"Noto 日本"));
}

TEST(RtfReaderTest, ParagraphFormatsGoWithTheirParagraphEnds) {
  QTextDocument doc;
  const ReadOutcome out = readInto(
      doc, R"({\rtf1\pard\qc\li720\ri360\fi-180\sb120\sa240 centred\par\pard\qr right{\ql !}\par\pard\qj just\par)"
           R"(\pard plain\par})");
  ASSERT_EQ(out.text, QString("centred\nright!\njust\nplain"));  // the last \par ends the last paragraph
  // Twips are divided by 15: \li720 gives 48, \ri360 24, \fi-180 -12, \sb120 8 and \sa240 16.
  const ParaLook expected[] = {
      {int(Qt::AlignHCenter), 48, 24, -12, 8, 16},
      {int(Qt::AlignRight)},  // a group's paragraph format ends with the group
      {int(Qt::AlignJustify)},
      {int(Qt::AlignLeft)},
  };
  int i = 0;
  // Walks the blocks in order; the document must hold exactly the four expected.
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next(), ++i) EXPECT_EQ(paraLook(b), expected[i]) << i;

  // An empty paragraph takes the size in force at its end, which its line is drawn with.
  QTextDocument empty;
  // \fs40 is 20 points and \fs20 is 10, so the three empty paragraphs take 20, 20 and 10; the
  // block holding b is not checked.
  ASSERT_EQ(readInto(empty, R"({\rtf1\fs40\par\par\fs20\par\fs30 b\par})").text, QString("\n\n\nb"));
  const double sizes[] = {20, 20, 10};
  for (int k = 0; k < 3; ++k) EXPECT_EQ(empty.findBlockByNumber(k).charFormat().fontPointSize(), sizes[k]) << k;
}

TEST(RtfReaderTest, WholeDocumentOrInsertion) {
  // A whole document's final \par is its last paragraph end.
  EXPECT_EQ(read(R"({\rtf1 a\par})").text, QString("a"));
  EXPECT_EQ(read(R"({\rtf1 a\par\par})").text, QString("a\n"));
  // A group after the final \par that adds no text does not stop that \par counting as the last.
  EXPECT_EQ(read(R"({\rtf1 a\par}{\*\themedata 00})").text, QString("a"));

  // Inserted into text, every \par is a paragraph end and carries its format; the text after
  // the last one keeps the paragraph it was put into.
  QTextDocument doc;
  doc.setPlainText("XY");
  QTextCursor cursor(&doc);
  cursor.setPosition(1);
  // Inserted at position 1 of "XY": the text after the last \par, "c", joins the paragraph that
  // "Y" was in.
  const RtfReadResult r = ReadRtf(R"({\rtf1\pard\qc{\b a}\par\pard\qr b\par c})", cursor, 1252);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(plain(doc), QString("Xa\nb\ncY"));
  // X, a, \n, b, \n and c take positions 0 to 5, so the cursor ends at 6.
  EXPECT_EQ(cursor.position(), 6);  // after the inserted text
  EXPECT_EQ(paraLook(doc.findBlockByNumber(0)).align, int(Qt::AlignHCenter));
  EXPECT_EQ(paraLook(doc.findBlockByNumber(1)).align, int(Qt::AlignRight));
  EXPECT_EQ(paraLook(doc.findBlockByNumber(2)).align, int(Qt::AlignLeft));
  // Only the inserted a is bold; the X before it keeps its own format.
  EXPECT_TRUE(lookAt(doc, 1).bold);
  EXPECT_FALSE(lookAt(doc, 0).bold);

  // One undo step takes the whole insertion back.
  doc.undo();
  EXPECT_EQ(plain(doc), QString("XY"));

  // A selection is replaced.
  cursor.setPosition(0);
  cursor.setPosition(1, QTextCursor::KeepAnchor);
  // The selection holds X; the inserted text and its \par replace it, leaving "Z" with "Y" as the
  // next paragraph.
  ReadRtf(R"({\rtf1 Z\par})", cursor, 1252);
  EXPECT_EQ(plain(doc), QString("Z\nY"));
}

TEST(RtfReaderTest, DamagedInputGivesWhatCouldBeRead) {
  struct Case {
    const char* name;
    QByteArray rtf;
    bool ok;
    bool truncated;
    QString text;
  } cases[] = {
      {"not RTF", "hello {\\rtf1 x}", false, false, ""},
      {"empty", "", false, false, ""},
      {"header only", "{\\rtf", true, true, ""},
      {"unclosed", "{\\rtf1 abc", true, true, "abc"},
      {"unclosed inner groups", "{\\rtf1 {\\b abc\\par {\\i d", true, true, "abc\nd"},
      {"cut in a hex byte", "{\\rtf1 ab\\'e", true, true, "ab"},
      {"bad hex digits", "{\\rtf1 a\\'zzb\\'4g}", true, false, "azzbg"},
      {"cut after a backslash", "{\\rtf1 ab\\", true, true, "ab"},
      {"bin past the end", "{\\rtf1 ab\\bin99 xyz}", true, true, "ab"},
      {"negative bin", "{\\rtf1 a\\bin-5 b}", true, false, "ab"},
      {"huge numbers", "{\\rtf1\\fs99999999999999 a\\u99999999999999 ?b\\li-99999999999 c}", true, false, "a\uFFFFbc"},
      {"text after the end", "{\\rtf1 ab}}} cd", true, false, "ab"},
      {"NUL and control bytes", QByteArray("{\\rtf1 a\0\x01\x1f" "b\tc}", 15), true, false, "ab\tc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTextDocument doc;
    // The document starts with text, so a read refused as not RTF can be told from one that
    // yielded nothing.
    doc.setPlainText("old");
    QTextCursor cursor(&doc);
    cursor.select(QTextCursor::Document);
    const RtfReadResult r = ReadRtf(c.rtf, cursor, 1252);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.truncated, c.truncated);
    // An error message is given exactly when the input was not RTF or was cut short.
    EXPECT_EQ(r.error.isEmpty(), c.ok && !c.truncated);
    EXPECT_EQ(plain(doc), c.ok ? c.text : QString("old"));  // not RTF leaves the document alone
  }
}

TEST(RtfReaderTest, DeepNestingAndRandomBytesNeverHang) {
  // 200000 opening braces deep: the read must neither run out of stack nor lose the text inside
  // and after them.
  QByteArray deep = "{\\rtf1 a";
  deep += QByteArray(200000, '{');
  deep += "\\b x";
  deep += QByteArray(200000, '}');
  deep += "y";
  const ReadOutcome d = read(deep);
  EXPECT_TRUE(d.result.ok);
  EXPECT_EQ(d.text, QString("axy"));

  static const char* const kPieces[] = {"{", "}", "\\", "\\'", "\\u", "\\bin", "\\par", "\\*", "\\fonttbl", "\\f",
                                        "\\colortbl", ";", "-", "12", "9999999", " ", "\xe0", "\xff", "\\uc", "a"};
  // A fixed seed makes every run produce the same 300 inputs.
  std::mt19937 rng(20240601);
  for (int round = 0; round < 300; ++round) {
    // Two rounds in three begin with a header, the rest with nothing.
    QByteArray data = round % 3 ? QByteArray("{\\rtf1") : QByteArray();
    const int pieces = int(rng() % 400);
    for (int k = 0; k < pieces; ++k) {
      if (rng() % 4 == 0) data += char(rng() % 256);
      else data += kPieces[rng() % std::size(kPieces)];
    }
    QTextDocument doc;
    // Odd rounds decode by 1251, even ones by the multi-byte 932.
    const ReadOutcome out = readInto(doc, data, round % 2 ? 1251 : 932);
    // ok depends only on the "{\rtf" start, never on what follows it.
    EXPECT_EQ(out.result.ok, data.startsWith("{\\rtf")) << round;
    // Line breaks of every kind become paragraphs, so no U+2028 may reach the text.
    EXPECT_FALSE(out.text.contains(QChar::LineSeparator)) << round;
  }
}

// ------------------------------------------------------------------------------ writing

TEST(RtfWriterTest, CharactersByCodePage) {
  // Outside ASCII every character goes by its number, then one byte for readers without \u:
  // the ANSI code page's, or '?'.
  struct Case {
    QString text;
    int codePage;
    QByteArray written;
  } cases[] = {
      {QString::fromUtf16(u"Пр"), 1251, "\\u1055\\'cf\\u1088\\'f0"},
      {QString::fromUtf16(u"Пр"), 1252, "\\u1055?\\u1088?"},
      {QString::fromUtf16(u"αé"), 1253, "\\u945\\'e1\\u233?"},
      {QString::fromUtf16(u"😀"), 1251, "\\u-10179?\\u-8704?"},
      {QString::fromUtf16(u"a{b}c\\d"), 1251, "a\\{b\\}c\\\\d"},
      {QString::fromUtf16(u"a\tb"), 1251, "a\\tab b"},
      {QString::fromUtf16(u"ｱ日"), 932, "\\u-143\\'b1\\u26085?"},  // a single-byte katakana of 932
  };
  for (const Case& c : cases) {
    QTextDocument doc;
    doc.setPlainText(c.text);
    // 0 to -1 writes the whole document, as the round trip tests also rely on.
    const QByteArray rtf = WriteRtf(doc, 0, -1, c.codePage);
    // The header names the given code page with \ansicpg and the font table follows at once.
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg" + QByteArray::number(c.codePage) + "\\deff0{\\fonttbl"))
        << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(c.written)) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\uc1"));
    EXPECT_TRUE(rtf.endsWith("}\n"));
  }
}

TEST(RtfWriterTest, NoReaderTakesTheTextForAnotherCodePage) {
  // Some readers take a font's code page from its name ("Arial Greek"), whatever \fcharset
  // says: bytes of the ANSI code page would read as other letters there.
  QTextDocument doc;
  QTextCursor c(&doc);
  QTextCharFormat f;
  f.setFontFamilies({QString::fromUtf16(u"Шрифт Ω")});
  c.insertText(QString::fromUtf16(u"Привет, ёж! Ελλάδα € «»"), f);
  const QByteArray rtf = WriteRtf(doc, 0, -1, 1251);
  // The file is ASCII, and each escaped byte is the one fallback (\uc1) of the \uN before it.
  QString rest = QString::fromLatin1(rtf);
  rest.remove(QRegularExpression(R"(\\u-?\d+(\\'[0-9a-f]{2}|\?))"));
  EXPECT_FALSE(rest.contains(u"\\'")) << rtf.toStdString();
  EXPECT_FALSE(rest.contains(QRegularExpression(R"(\\u-?\d)"))) << rtf.toStdString();
  // Every byte below 0x80: the file is plain ASCII.
  EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](char b) { return uchar(b) < 0x80; }));

  for (const QByteArray& greek : {QByteArray("\\fcharset161"), QByteArray("\\cpg1253")}) {
    SCOPED_TRACE(greek.toStdString());
    QByteArray guessed = rtf;
    guessed.replace("\\fcharset204", "\\fcharset204" + greek);
    QTextDocument back;
    const ReadOutcome out = readInto(back, guessed, 1251);
    EXPECT_EQ(out.text, QString::fromUtf16(u"Привет, ёж! Ελλάδα € «»"));
    EXPECT_EQ(lookAt(back, 0).family, QString::fromUtf16(u"Шрифт Ω"));
  }
}

TEST(RtfWriterTest, FontAndColourTablesListWhatIsUsed) {
  QTextDocument doc;
  QTextCursor c(&doc);
  QTextCharFormat red;
  red.setFontFamilies({"Liberation Serif"});
  red.setForeground(QColor(255, 0, 0));
  c.insertText("a", red);
  QTextCharFormat blue;
  blue.setFontFamilies({"Liberation Serif"});
  blue.setBackground(QColor(0, 0, 255));
  c.insertText("b", blue);
  const QByteArray rtf = WriteRtf(doc, 0, -1, 1251);
  // The one font used is f1, written with \fcharset204 for code page 1251, and the family used
  // twice gets no second entry.
  EXPECT_TRUE(rtf.contains("{\\f1\\fnil\\fcharset204 Liberation Serif;}")) << rtf.toStdString();
  EXPECT_FALSE(rtf.contains("{\\f2"));
  // The colour table opens with an empty entry, then the colours in the order the text first uses
  // them.
  EXPECT_TRUE(rtf.contains("{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}")) << rtf.toStdString();
}

TEST(RtfWriterTest, RaisedTextIsClosedBeforeAParagraphEnd) {
  // LibreOffice drops raised text still open at \par, and the paragraph end with it.
  QTextDocument doc;
  QTextCursor c(&doc);
  QTextCharFormat raised;
  raised.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  c.insertText("x");
  c.insertText("2", raised);
  c.insertBlock();
  c.insertText("y", QTextCharFormat());
  const QByteArray rtf = WriteRtf(doc, 0, -1, 1251);
  // \nosupersub comes before \par, so the raised run is closed first.
  EXPECT_TRUE(rtf.contains("\\super 2\\nosupersub\\par")) << rtf.toStdString();
}

// ------------------------------------------------------------------------------ both ways

class RtfRoundTripTest : public ::testing::Test {
 protected:
  // Builds five paragraphs: centred, right, justified, an empty left-aligned one, and a last one
  // with CJK and Cyrillic-Greek font names. The runs mix font, size, weight, colour, background,
  // italic, underline, strike, raised and lowered text, braces and a backslash.
  void SetUp() override {
    QTextCursor c(&doc_);
    // Each run starts from DejaVu Sans 11 and applies only the given change.
    const auto run = [&](const QString& text, auto change) {
      QTextCharFormat f;
      f.setFontFamilies({"DejaVu Sans"});
      f.setFontPointSize(11);
      change(f);
      c.insertText(text, f);
    };
    // Sets the current block's alignment, left margin, first line indent and space after.
    const auto para = [&](Qt::Alignment align, double left, double indent, double after) {
      QTextBlockFormat b;
      b.setAlignment(align);
      b.setLeftMargin(left);
      b.setTextIndent(indent);
      b.setBottomMargin(after);
      c.setBlockFormat(b);
    };
    para(Qt::AlignHCenter, 48, 0, 16);
    run(QString::fromUtf16(u"Привет, "), [](QTextCharFormat& f) {
      f.setFontFamilies({"PT Serif"});
      f.setFontPointSize(14);
      f.setFontWeight(QFont::Bold);
    });
    run(QString::fromUtf16(u"мир!"), [](QTextCharFormat& f) { f.setForeground(QColor("#c00000")); });
    c.insertBlock();
    para(Qt::AlignRight, 0, 24, 0);
    run(QString::fromUtf16(u"Ελληνικά"), [](QTextCharFormat& f) {
      f.setFontItalic(true);
      f.setFontPointSize(9.5);
      f.setBackground(QColor("#ffff00"));
    });
    run(QString::fromUtf16(u"\t😀\t"), [](QTextCharFormat& f) { f.setFontUnderline(true); });
    run(QString::fromUtf16(u"x²"), [](QTextCharFormat& f) {
      f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    });
    c.insertBlock();
    para(Qt::AlignJustify, 30, -15, 0);
    run(QString::fromUtf16(u"{braces} \\ back, ёжик"), [](QTextCharFormat& f) { f.setFontStrikeOut(true); });
    run(QString::fromUtf16(u" H₂O"), [](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); });
    c.insertBlock();
    para(Qt::AlignLeft, 0, 0, 0);
    // A second insertBlock right after leaves the fourth paragraph empty.
    c.insertBlock();
    run(QString::fromUtf16(u"日本語 é\u00A0ß"), [](QTextCharFormat& f) { f.setFontFamilies({"Noto Sans CJK JP"}); });
    run(QString::fromUtf16(u" ёж"), [](QTextCharFormat& f) { f.setFontFamilies({QString::fromUtf16(u"Шрифт Ω 明朝")}); });
  }

  // Every character and paragraph of b looks as in a, from a's position from on.
  void expectSame(QTextDocument& a, QTextDocument& b, int from = 0) {
    // Compares each character of b, '\n' aside, with a's character at from + i, then each
    // paragraph of b with the one of a at the same offset.
    const QString text = plain(b);
    for (int i = 0; i < text.size(); ++i) {
      if (text[i] == u'\n') continue;
      EXPECT_EQ(lookAt(b, i), lookAt(a, from + i)) << "at " << i << " '" << QString(text[i]).toStdString() << "'";
    }
    for (QTextBlock blockB = b.begin(); blockB.isValid(); blockB = blockB.next()) {
      const QTextBlock blockA = a.findBlock(from + blockB.position());
      EXPECT_EQ(paraLook(blockB), paraLook(blockA)) << "paragraph at " << blockB.position();
    }
  }

  QTextDocument doc_;
};

TEST_F(RtfRoundTripTest, WholeDocumentComesBackTheSame) {
  for (int codePage : {1251, 1252, 932}) {
    SCOPED_TRACE(codePage);
    const QByteArray rtf = WriteRtf(doc_, 0, -1, codePage);
    QTextDocument back;
    // 1253 is none of the three code pages written, so decoding by the default would show.
    const ReadOutcome out = readInto(back, rtf, 1253);  // the header's code page decides
    ASSERT_TRUE(out.result.ok);
    EXPECT_FALSE(out.result.truncated);
    EXPECT_EQ(out.text, plain(doc_));
    EXPECT_EQ(back.blockCount(), doc_.blockCount());
    expectSame(doc_, back);
    // Written again, it is the same file.
    EXPECT_EQ(WriteRtf(back, 0, -1, codePage).toStdString(), rtf.toStdString());
  }
}

TEST_F(RtfRoundTripTest, RangeComesBackAsItsText) {
  const QString all = plain(doc_);
  const struct {
    int from, to;
  } ranges[] = {{3, 12}, {10, 30}, {0, 9}, {25, int(all.size())}, {5, 5}};
  for (const auto& r : ranges) {
    SCOPED_TRACE(r.from);
    QTextDocument back;
    // Inserted between < and >, so a stray paragraph end or a lost character at either side of the
    // range shows.
    back.setPlainText("<>");
    QTextCursor cursor(&back);
    cursor.setPosition(1);
    ASSERT_TRUE(ReadRtf(WriteRtf(doc_, r.from, r.to, 1251), cursor, 1251).ok);
    EXPECT_EQ(plain(back), "<" + all.mid(r.from, r.to - r.from) + ">");
    QTextDocument only;
    // Also read alone into an empty document, to compare each character's and paragraph's look
    // with the original from r.from on.
    readInto(only, WriteRtf(doc_, r.from, r.to, 1251), 1251);
    expectSame(doc_, only, r.from);
  }
}

TEST_F(RtfRoundTripTest, EveryCutOfTheFileReadsAPrefix) {
  const QByteArray rtf = WriteRtf(doc_, 0, -1, 1251);
  const QString all = plain(doc_);
  for (qsizetype cut = 0; cut < rtf.size(); ++cut) {
    QTextDocument back;
    const ReadOutcome out = readInto(back, rtf.left(cut));
    // "{\rtf" is five bytes, so any cut shorter than that is not RTF at all.
    ASSERT_EQ(out.result.ok, cut >= 5) << cut;
    if (!out.result.ok) continue;
    // The written file ends in "}\n", so a cut dropping only the newline is still complete, and
    // every shorter one is truncated.
    EXPECT_EQ(out.result.truncated, cut < rtf.size() - 1) << cut;
    // A cut inside \uN may leave another character last; everything before it is the text.
    EXPECT_TRUE(all.startsWith(out.text.chopped(out.text.isEmpty() ? 0 : 1))) << cut << ' ' << out.text.toStdString();
  }
}

TEST(RtfReaderTest, AMegabyteOfFormattedRussianReadsAndWritesBack) {
  // About 300 pages: paragraphs of Cyrillic as \'hh bytes, a format change every few words.
  const QByteArray words[] = {"\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2", "\\'ec\\'e8\\'f0", "\\'f2\\'e5\\'ea\\'f1\\'f2",
                              "\\'e4\\'eb\\'e8\\'ed\\'ed\\'fb\\'e9", "\\'f4\\'e0\\'e9\\'eb"};
  const char* const formats[] = {"\\b ", "\\b0 ", "\\i ", "\\i0 ", "\\cf1 ", "\\cf0 ", "\\fs28 ", "\\fs24 "};
  QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}}"
                   "{\\colortbl ;\\red192\\green0\\blue0;}\n";
  int paragraphs = 0;
  qsizetype letters = 0;
  // Paragraphs are added until the file passes 1,000,000 bytes; every seventh is centred with
  // space after, the rest justified with a first-line indent.
  while (rtf.size() < 1'000'000) {
    rtf += paragraphs % 7 == 0 ? "\\pard\\qc\\sa120 " : "\\pard\\qj\\fi360 ";
    for (int w = 0; w < 60; ++w) {
      // Every fifth word is preceded by a format change, cycling through the list and shifted by
      // the paragraph's number.
      if (w % 5 == 4) rtf += formats[(w / 5 + paragraphs) % std::size(formats)];
      const QByteArray& word = words[(w + paragraphs) % std::size(words)];
      rtf += word;
      rtf += ' ';
      // Four bytes per \'hh letter, plus the space after the word: a 24 byte word counts 7.
      letters += word.size() / 4 + 1;
    }
    rtf += "\\par\n";
    ++paragraphs;
  }
  rtf += "}";

  QTextDocument doc;
  const ReadOutcome out = readInto(doc, rtf, 1252);
  ASSERT_TRUE(out.result.ok);
  EXPECT_FALSE(out.result.truncated);
  // The final \par ends the last paragraph, so paragraphs and blocks match.
  EXPECT_EQ(doc.blockCount(), paragraphs);
  // Each paragraph's letters and spaces, plus one '\n' between each pair of paragraphs.
  EXPECT_EQ(out.text.size(), letters + paragraphs - 1);
  EXPECT_TRUE(out.text.startsWith(QString::fromUtf16(u"Привет мир текст")));

  // Written and read again, it is the same text and, written once more, the same file.
  const QByteArray written = WriteRtf(doc, 0, -1, 1251);
  QTextDocument back;
  EXPECT_EQ(readInto(back, written, 1251).text, out.text);
  // The second write must match the first byte for byte.
  EXPECT_TRUE(WriteRtf(back, 0, -1, 1251) == written);
}

// ------------------------------------------------------------------------------ loading a file

class RtfLoadTest : public testsupport::TempHomeTest {
 protected:
  // The rich view's QTextEdit document, where LoadRtfFromFile puts the text.
  QTextDocument& doc() { return *qobject_cast<QTextEdit*>(edit_.RichEdithWnd())->document(); }
  document::LoadResult load(const QByteArray& rtf) {
    testsupport::writeAll(path("a.rtf"), rtf);
    // Reads with 1251 as the default code page, the hooks reporting progress, polling Esc and
    // announcing a stopped load.
    return document::LoadRtfFromFile(edit_, path("a.rtf"), 1251, hooks_);
  }

  document::StreamHooks hooks_;
  document::HSRichEdit edit_;
};

// Paragraphs "p0", "p1" ... as RTF.
QByteArray numberedParagraphs(int count) {
  QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 ";
  for (int i = 0; i < count; ++i) rtf += "p" + QByteArray::number(i) + "\\par\n";
  return rtf + "}";
}

TEST_F(RtfLoadTest, ProgressAsItReadsAndEscKeepsWhatWasRead) {
  constexpr int kParagraphs = 150000;  // about 1.7 MB
  const QByteArray rtf = numberedParagraphs(kParagraphs);
  std::vector<std::pair<qint64, qint64>> progress;
  hooks_.progress = [&](qint64 amount, qint64 total) { progress.emplace_back(amount, total); };
  int polls = 0;
  int messages = 0;
  // ++polls is at least 1, so Esc is never reported: the whole file loads while polls counts the
  // looks.
  hooks_.escapePressed = [&] { return ++polls == 0; };
  hooks_.loadInterrupted = [&] { ++messages; };

  document::LoadResult r = load(rtf);
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(r.interrupted);
  EXPECT_EQ(messages, 0);
  EXPECT_EQ(doc().blockCount(), kParagraphs);
  EXPECT_EQ(doc().lastBlock().text(), QStringLiteral("p%1").arg(kParagraphs - 1));
  EXPECT_TRUE(edit_.IsLoadAllText());
  EXPECT_FALSE(edit_.CanUndo()) << "opening a file is not an edit";
  ASSERT_GE(progress.size(), 4u);
  EXPECT_EQ(polls, int(progress.size())) << "Esc is looked at with every progress step";
  for (size_t i = 0; i < progress.size(); ++i) {
    // Every report is measured against the file's size, stays below it and rises.
    EXPECT_EQ(progress[i].second, rtf.size());
    EXPECT_LT(progress[i].first, rtf.size());
    if (i > 0) EXPECT_GT(progress[i].first, progress[i - 1].first);
  }

  // Esc at the second look: the first part stays, whole paragraphs but maybe the last, and
  // the load says it stopped.
  polls = 0;
  // True on the second look only, so the load stops after its first part.
  hooks_.escapePressed = [&] { return ++polls == 2; };
  r = load(rtf);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.interrupted);
  EXPECT_FALSE(r.damaged);
  EXPECT_EQ(messages, 1);
  EXPECT_FALSE(edit_.IsLoadAllText());
  const int kept = doc().blockCount();
  EXPECT_GT(kept, 1);
  // Stopped at the second of at least four progress steps, well before half the paragraphs.
  EXPECT_LT(kept, kParagraphs / 2);
  for (int i = 0; i + 1 < kept; ++i) ASSERT_EQ(doc().findBlockByNumber(i).text(), QStringLiteral("p%1").arg(i));
  // The last block may be cut inside its label, so it need only be a prefix of the label its
  // number would carry.
  EXPECT_TRUE(QStringLiteral("p%1").arg(kept - 1).startsWith(doc().lastBlock().text()));
  // characterCount counts the closing paragraph separator, hence the - 1.
  EXPECT_EQ(edit_.Mirror().size(), doc().characterCount() - 1) << "the editor's own copy of the text follows";
}

TEST_F(RtfLoadTest, FontsBeyondTheBoundTakeTheEditorsFontAndTheLoadSaysSo) {
  // Each paragraph in a font of its own: more than any real document has.
  constexpr int kFonts = tvx::document::kRtfMaxFonts + 20;
  QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl";
  for (int i = 0; i < kFonts; ++i) rtf += "{\\f" + QByteArray::number(i) + " Font" + QByteArray::number(i) + ";}";
  rtf += "}";
  // Each paragraph sits in its own group with its own font, then a \par outside the group.
  for (int i = 0; i < kFonts; ++i) rtf += "{\\f" + QByteArray::number(i) + " p" + QByteArray::number(i) + "}\\par\n";
  rtf += "}";

  const document::LoadResult r = load(rtf);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.damaged) << "saving would not give the file back";
  EXPECT_TRUE(r.warning.contains(QStringLiteral("больше %1 разных шрифтов").arg(tvx::document::kRtfMaxFonts)));
  EXPECT_FALSE(r.interrupted);
  ASSERT_EQ(doc().blockCount(), kFonts) << "all the text is read";
  EXPECT_EQ(doc().lastBlock().text(), QStringLiteral("p%1").arg(kFonts - 1));
  // Fonts within the bound keep their own names.
  EXPECT_EQ(lookAt(doc(), 0).family, QStringLiteral("Font0"));
  const int late = doc().findBlockByNumber(kFonts - 5).position();
  // Block kFonts - 5 uses font kRtfMaxFonts + 15, past the bound, so it has no family of its own
  // and shows in the editor's font.
  EXPECT_EQ(lookAt(doc(), late).family, QString());
}

}  // namespace
