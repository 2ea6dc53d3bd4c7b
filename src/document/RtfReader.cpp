/*
 * Reads RTF bytes into a QTextDocument through a cursor. Reader::parse walks the data once and
 * sends each brace, control word, control symbol and text byte to its handler. A stack of Group
 * copies holds the character state, paragraph state and destination of each nesting level. Text
 * gathers into a run of one CharState, raw code-page bytes waiting in runBytes_, and is inserted
 * with one format when the state changes or a paragraph ends; a paragraph end stays pending until
 * more content follows. The font and colour tables fill fonts_ and colours_, which later decide
 * code pages and formats. ReadRtf checks the header, may switch layout off, opens an edit block
 * and runs one Reader.
 */
#include "document/RtfReader.h"

#include <QColor>
#include <QFont>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QSet>
#include <unicode/ucnv.h>

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/IcuConvert.h"

namespace tvx::document {

namespace {

// Deeper nesting than this only comes from damaged data; its groups are counted, not kept.
constexpr int kMaxDepth = 1000;
// Indents and spacings are clamped to this many twips (22 inches at 1440 twips per inch) by the
// twips lambda in controlWord.
constexpr int kMaxTwips = 22 * 1440;
// From this size on the data is read with the layout off: Qt's layout of one large change
// that reaches past about eight million pixels down the document takes minutes or never
// ends, while laying the whole document out afresh afterwards takes linear time.
constexpr qsizetype kLayoutOffBytes = qsizetype(64) << 10;

// Maps a Windows ANSI code page to the OEM page of the same script, so that \fcharset255 follows
// the document's page, for example 1251 gives 866; an unknown page is returned as it is.
int oemCodePageFor(int ansiCodePage) {
  switch (ansiCodePage) {
    case 1250: return 852;
    case 1251: return 866;
    case 1252: return 437;
    case 1253: return 737;
    case 1254: return 857;
    case 1255: return 862;
    case 1256: return 720;
    case 1257: return 775;
    default: return ansiCodePage;  // the Asian and Thai systems use one page for both
  }
}

// What reading bytes of one code page needs: single-byte pages go through a table, the
// others through ICU a run at a time, with their lead bytes known so that a trail byte
// written as a plain character still joins its lead.
struct CodePageInfo {
  // True only when ICU could open a converter for the page; page() callers fall back to another
  // page when it is false.
  bool valid = false;
  bool singleByte = false;
  // Indexed by byte minus 0x80: byte 0x80 is high[0] and byte 0xFF is high[127].
  std::array<char16_t, 128> high{};  // bytes 0x80..0xFF of a single-byte page
  // Only bytes 0x80..0xFF are ever set, so an ASCII byte is never taken as a lead.
  std::array<bool, 256> lead{};
};

// The converter is opened only to learn the page's character sizes and lead bytes. A single-byte
// page then has its 128 high bytes decoded in one call to fill the table.
CodePageInfo makeCodePageInfo(int codePage) {
  CodePageInfo info;
  const QByteArray name = platform::icuNameForCodePage(codePage).toLatin1();
  if (name.isEmpty()) return info;
  UErrorCode status = U_ZERO_ERROR;
  UConverter* cnv = ucnv_open(name.constData(), &status);
  if (U_FAILURE(status)) return info;
  info.valid = true;
  // Both minimum and maximum must be one byte; a page with any multibyte character is read by
  // runs.
  info.singleByte = ucnv_getMinCharSize(cnv) == 1 && ucnv_getMaxCharSize(cnv) == 1;
  if (!info.singleByte) {
    UBool starters[256] = {};
    status = U_ZERO_ERROR;
    ucnv_getStarters(cnv, starters, &status);
    if (U_SUCCESS(status))
      for (int b = 0x80; b < 256; ++b) info.lead[b] = starters[b];
  }
  ucnv_close(cnv);
  if (info.singleByte) {
    QByteArray bytes(128, '\0');
    for (int b = 0; b < 128; ++b) bytes[b] = char(0x80 + b);
    const QString text = platform::decodeCodePage(bytes, codePage);
    // If the 128 bytes did not give exactly 128 UTF-16 units, the table would misalign, so the
    // page is read by runs instead.
    if (text.size() == 128) {
      // An unmapped byte may come back as U+001A: show it as the replacement character.
      for (int b = 0; b < 128; ++b) info.high[b] = text[b].unicode() < 0x20 ? u'\uFFFD' : text[b].unicode();
    } else {
      info.singleByte = false;  // not one unit per byte after all: decode by runs
    }
  }
  return info;
}

// Text is shown, Skip is dropped, and FontTable and ColorTable feed the tables rather than the
// document.
enum class Dest : quint8 { Text, Skip, FontTable, ColorTable };

// openGroup copies this with its Group and closeGroup pops it, so a group's changes end with the
// group. The comparison decides in beginContent whether the run must be flushed and restarted.
struct CharState {
  int font = -1;
  // From \fs in half points: \fs24 becomes 12 pt in charFormat.
  int halfPoints = 0;  // 0: the editor's own size
  int fore = -1;       // colour table indices, -1 none
  int back = -1;
  quint8 vertical = 0;  // 0 normal, 1 raised, 2 lowered
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  bool hidden = false;
  bool operator==(const CharState&) const = default;
};

// All lengths are twips as read, already clamped; blockFormat converts them to pixels.
struct ParaState {
  int align = 0;  // 0 left, 1 centre, 2 right, 3 justified
  int left = 0;   // twips
  int right = 0;
  int first = 0;
  int before = 0;
  int after = 0;
  bool operator==(const ParaState&) const = default;
};

struct Group {
  CharState chr;
  ParaState para;
  Dest dest = Dest::Text;
  int uc = 1;
};

struct FontEntry {
  QString name;
  // Filled by fontCodePage, which gives 0 when neither \cpg nor \fcharset names a usable page.
  int codePage = 0;  // 0: the document's
};

enum class Cw {
  // header
  Ansicpg, Mac, Pc, Pca, Deff,
  // destinations
  FontTable, ColorTable, SkipDest,
  // font and colour tables
  Fcharset, Cpg, Red, Green, Blue,
  // a field's result, which some writers mark as optional
  FldRslt,
  // characters
  Plain, F, Fs, B, I, Ul, UlNone, Strike, Cf, Cb, Super, Sub, NoSuperSub, Up, Dn, V, Uc, U,
  // special characters and breaks
  Char, Par, Page, Cell, FootnoteMark,
  // paragraphs
  Pard, Ql, Qc, Qr, Qj, Li, Ri, Fi, Sa, Sb,
};

// ch is read only for Cw::Char; the other words leave it 0.
struct CwInfo {
  Cw cw;
  char16_t ch = 0;  // for Cw::Char
};

// The table is built once on first use. Its keys view string literals, so they live as long as the
// program, and lookups use the word as it sits in the data.
const std::unordered_map<std::string_view, CwInfo>& controlWords() {
  static const std::unordered_map<std::string_view, CwInfo> words = [] {
    std::unordered_map<std::string_view, CwInfo> m = {
        {"ansicpg", {Cw::Ansicpg}}, {"mac", {Cw::Mac}}, {"pc", {Cw::Pc}}, {"pca", {Cw::Pca}},
        {"deff", {Cw::Deff}}, {"fonttbl", {Cw::FontTable}}, {"colortbl", {Cw::ColorTable}},
        {"fcharset", {Cw::Fcharset}}, {"cpg", {Cw::Cpg}}, {"red", {Cw::Red}},
        {"green", {Cw::Green}}, {"blue", {Cw::Blue}}, {"fldrslt", {Cw::FldRslt}},
        {"plain", {Cw::Plain}}, {"f", {Cw::F}},
        {"fs", {Cw::Fs}}, {"b", {Cw::B}}, {"i", {Cw::I}}, {"ulnone", {Cw::UlNone}},
        {"strike", {Cw::Strike}}, {"striked", {Cw::Strike}}, {"cf", {Cw::Cf}}, {"cb", {Cw::Cb}},
        {"highlight", {Cw::Cb}}, {"chcbpat", {Cw::Cb}}, {"super", {Cw::Super}},
        {"sub", {Cw::Sub}}, {"nosupersub", {Cw::NoSuperSub}}, {"up", {Cw::Up}},
        {"dn", {Cw::Dn}}, {"v", {Cw::V}}, {"uc", {Cw::Uc}}, {"u", {Cw::U}},
        {"tab", {Cw::Char, u'\t'}}, {"emdash", {Cw::Char, u'\u2014'}},
        {"endash", {Cw::Char, u'\u2013'}}, {"bullet", {Cw::Char, u'\u2022'}},
        {"lquote", {Cw::Char, u'\u2018'}}, {"rquote", {Cw::Char, u'\u2019'}},
        {"ldblquote", {Cw::Char, u'\u201C'}}, {"rdblquote", {Cw::Char, u'\u201D'}},
        {"emspace", {Cw::Char, u'\u2003'}}, {"enspace", {Cw::Char, u'\u2002'}},
        {"qmspace", {Cw::Char, u'\u2005'}}, {"zwj", {Cw::Char, u'\u200D'}},
        {"zwnj", {Cw::Char, u'\u200C'}}, {"ltrmark", {Cw::Char, u'\u200E'}},
        {"rtlmark", {Cw::Char, u'\u200F'}},
        {"par", {Cw::Par}}, {"line", {Cw::Par}}, {"sect", {Cw::Par}}, {"row", {Cw::Par}},
        {"nestrow", {Cw::Par}}, {"page", {Cw::Page}}, {"cell", {Cw::Cell}},
        {"nestcell", {Cw::Cell}}, {"chftn", {Cw::FootnoteMark}}, {"pard", {Cw::Pard}},
        {"ql", {Cw::Ql}}, {"qc", {Cw::Qc}}, {"qr", {Cw::Qr}}, {"qj", {Cw::Qj}},
        {"qd", {Cw::Qj}}, {"li", {Cw::Li}},
        {"lin", {Cw::Li}}, {"ri", {Cw::Ri}}, {"rin", {Cw::Ri}}, {"fi", {Cw::Fi}},
        {"sa", {Cw::Sa}}, {"sb", {Cw::Sb}},
    };
    // Every underline style is read as a plain underline.
    for (std::string_view w : {"ul", "uld", "uldb", "uldash", "uldashd", "uldashdd", "ulhair",
                               "ulhwave", "ulldash", "ulth", "ulthd", "ulthdash", "ulthdashd",
                               "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"})
      m.emplace(w, CwInfo{Cw::Ul});
    // Groups whose content is not text of the document.
    for (std::string_view w :
         {"stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer", "footerl",
          "footerr", "footerf", "pict", "footnote", "annotation", "fldinst", "nonshppict",
          "shpinst", "shptxt", "sp", "objdata", "objclass", "objname", "listtable",
          "listoverridetable", "rsidtbl", "xmlnstbl", "revtbl", "filetbl", "themedata",
          "colorschememapping", "datastore", "latentstyles", "generator", "private", "pgdsctbl",
          "bkmkstart", "bkmkend", "atnid", "atnauthor", "atnref", "atndate", "atnicn",
          "atrfstart", "atrfend", "txe", "xe", "tc", "rxe", "userprops", "docvar", "template",
          "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn", "do", "picprop",
          "blipuid", "fchars", "lchars", "background", "defchp", "defpap", "panose", "falt",
          "leveltext", "levelnumbers", "pn", "pntxta", "pntxtb", "mmathPr", "passwordhash",
          "protusertbl", "htmltag", "mhtmltag", "wgrffmtfilter", "formfield", "datafield"})
      m.emplace(w, CwInfo{Cw::SkipDest});
    // emplace keeps an entry already present, so a word listed above is not overridden by these
    // loops.
    return m;
  }();
  return words;
}

// ASCII only, since RTF control words are ASCII letters; any other byte ends the word.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Gives -1 for a non-hex character, which control() uses to detect a malformed \'hh.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One Reader serves one ReadRtf call. It keeps references to the data, cursor and options, which
// must outlive it.
class Reader {
 public:
  Reader(const QByteArray& data, QTextCursor& cursor, int defaultCodePage, const RtfReadOptions& options)
      : data_(data), cursor_(cursor), options_(options) {
    // page() both validates and caches the default page; an unusable one gives way to 1252.
    docCodePage_ = page(defaultCodePage).valid ? defaultCodePage : 1252;
  }

  void run(bool wholeDocument, RtfReadResult& result);

 private:
  // The stack is not empty once the first '{' has been read. ReadRtf only accepts data starting
  // with "{\rtf", and closeGroup never pops the outermost group.
  Group& top() { return stack_.back(); }
  const CodePageInfo& page(int codePage);

  void parse();
  qsizetype control(qsizetype i);
  void openGroup();
  bool closeGroup();  // true when the outermost group closed
  void controlWord(std::string_view word, bool hasParam, int param);
  void controlSymbol(char c);
  void textByte(uchar b, bool escaped);
  bool takeStep(qsizetype done);

  void emitByte(uchar b);
  void emitChar(char16_t c);
  void beginContent();
  void paragraphEnd();
  void materializeBreak();
  void endParagraph();
  void flushBytes();
  void flushRun();

  void commitFont();
  int fontCodePage();
  void flushFontName();
  void commitColour();
  int codePageOf(const CharState& s) const;
  bool admitFont(const QString& family, const CharState& s);
  QTextCharFormat charFormat(const CharState& s);
  static QTextBlockFormat blockFormat(const ParaState& p);

  const QByteArray& data_;
  QTextCursor& cursor_;
  const RtfReadOptions& options_;
  std::vector<Group> stack_;
  // Groups opened past kMaxDepth: they share the top group's state, and their closing braces are
  // taken from this count first.
  int overflow_ = 0;
  int skipFallback_ = 0;
  bool finished_ = false;
  // Set when a \bin length runs past the end of the data.
  bool truncated_ = false;
  bool interrupted_ = false;
  // Numbers the \chftn marks 1, 2, 3 and so on in document order.
  int footnotes_ = 0;

  // Elements of an unordered_map keep their addresses when others are inserted, so runPage_ may
  // keep pointing into it.
  std::unordered_map<int, CodePageInfo> pages_;
  int docCodePage_ = 1252;
  // -1 until \deff; \plain returns the character state to this font.
  int defaultFont_ = -1;
  std::unordered_map<int, FontEntry> fonts_;
  // The \f number of the table entry being read; -1 between entries, when name bytes are ignored.
  int fontNumber_ = -1;
  // -1 when the entry has no \fcharset; RtfCharsetCodePage gives 0 for it.
  int fontCharset_ = -1;
  int fontCpg_ = 0;
  QByteArray fontName_;      // bytes of the name not yet decoded
  QString fontNameText_;     // the name so far, up to a \uN in it
  // Key: the family, a NUL, then a number combining size and style, as built in admitFont.
  QSet<QString> fontsUsed_;  // faces in a size and style given to text so far
  bool tooManyFonts_ = false;
  // Indexed by \cf and \cb parameters in table order; an entry with no colour words is an invalid
  // QColor.
  std::vector<QColor> colours_;
  int red_ = 0, green_ = 0, blue_ = 0;
  bool colourSet_ = false;

  // The run being built: text of one character state, inserted at once.
  CharState runState_;
  // True at the start, so the first content always sets the run's state and page.
  bool runStale_ = true;  // the code page or fonts changed since the run began
  int runCodePage_ = 0;
  // Points into pages_; refreshed with runCodePage_ in beginContent.
  const CodePageInfo* runPage_ = nullptr;
  QString runText_;
  QByteArray runBytes_;  // bytes of the run's code page not yet decoded
  // Set after a lead byte, so the next byte joins it even when it is below 0x80.
  bool expectTrail_ = false;

  bool pendingBreak_ = false;  // a paragraph end read, inserted once more content follows
  ParaState pendingPara_;
  CharState pendingChar_;
  // Set by \cell; the tab goes in only when more content follows, so a cell at the very end adds
  // none.
  bool pendingCellTab_ = false;
  // Only \page reads this: a page break after an empty paragraph adds no paragraph.
  bool paraHasText_ = false;
  // Set once a block has been inserted; run then restores the insertion point's paragraph format
  // on the last block.
  bool brokeParagraph_ = false;
  // The paragraph format of the block the cursor started in, or the default for a whole document.
  QTextBlockFormat insertionBlockFormat_;
  // What the cursor's block was last given, so that equal formats are not set again: a
  // new block starts with its predecessor's.
  std::optional<ParaState> blockPara_;
  // With blockPara_, lets endParagraph skip setting a format the block already has.
  std::optional<CharState> blockChar_;
  // A one-entry cache of charFormat; reset by commitFont and commitColour because the format
  // depends on both tables.
  std::optional<CharState> lastFormatState_;
  QTextCharFormat lastFormat_;
};

// Builds a page's info on first request and keeps it; unusable pages are cached too, with valid
// false.
const CodePageInfo& Reader::page(int codePage) {
  auto it = pages_.find(codePage);
  if (it == pages_.end()) it = pages_.emplace(codePage, makeCodePageInfo(codePage)).first;
  return it->second;
}

// The run is flushed after parsing, and a break still pending is handled in one of two ways. For a
// whole document the final \par only formats the last block, so no empty paragraph is added after
// it. For an insertion it becomes a real block. A whole document without a final \par gives its
// last block the top group's formats.
void Reader::run(bool wholeDocument, RtfReadResult& result) {
  insertionBlockFormat_ = wholeDocument ? QTextBlockFormat() : cursor_.blockFormat();
  runPage_ = &page(docCodePage_);
  runCodePage_ = docCodePage_;
  parse();
  // A \cell just before the end of the data adds no tab.
  pendingCellTab_ = false;
  flushRun();
  if (pendingBreak_) {
    if (wholeDocument) endParagraph();
    else materializeBreak();
  } else if (wholeDocument && !stack_.empty()) {
    pendingPara_ = top().para;
    pendingChar_ = top().chr;
    endParagraph();
  }
  // The text after the insertion point keeps the paragraph format it had.
  if (!wholeDocument && brokeParagraph_) cursor_.setBlockFormat(insertionBlockFormat_);
  result.ok = true;
  result.interrupted = interrupted_;
  // Not reaching the outermost closing brace counts as truncated, unless the step callback stopped
  // the reading.
  result.truncated = !interrupted_ && (truncated_ || !finished_);
  result.tooManyFonts = tooManyFonts_;
  if (result.truncated) result.error = QStringLiteral("файл обрывается внутри документа");
}

// Raw CR and LF are layout of the RTF source, not text, and are dropped; other bytes are text.
// Without a step callback nextStep is n + 1, which i never reaches. With the default 256 KiB, the
// first step runs at the first token starting at or past byte 262144, and the next one 262144
// bytes after that.
void Reader::parse() {
  const char* p = data_.constData();
  const qsizetype n = data_.size();
  qsizetype i = 0;
  qsizetype nextStep = options_.step ? std::max<qint64>(options_.stepBytes, 1) : n + 1;
  while (i < n && !finished_) {
    if (i >= nextStep) {
      if (!takeStep(i)) {
        interrupted_ = true;
        return;
      }
      nextStep = i + std::max<qint64>(options_.stepBytes, 1);
    }
    const char c = p[i];
    switch (c) {
      case '{':
        ++i;
        openGroup();
        break;
      case '}':
        ++i;
        if (closeGroup()) finished_ = true;
        break;
      case '\\':
        i = control(i);
        break;
      case '\r':
      case '\n':
        ++i;
        break;
      default:
        ++i;
        textByte(uchar(c), false);
        break;
    }
  }
}

// The current edit block is closed so that the callback sees a complete document and undo has a
// boundary, then reopened before reading goes on. When false is returned the block stays open, and
// ReadRtf's endEditBlock closes it.
bool Reader::takeStep(qsizetype done) {
  // The text of the run being built and a paragraph end not yet inserted wait for the next
  // step; what is in the document is whole.
  cursor_.endEditBlock();
  const bool goOn = options_.step(done, data_.size());
  cursor_.beginEditBlock();
  return goOn;
}

// i points at the backslash; the index returned is just past the control. A parameter saturates:
// "\fs99999999999" stops growing past INT_MAX and is clamped to INT_MAX. A '-' counts only before
// a digit, and one space after the word is its delimiter and is consumed.
qsizetype Reader::control(qsizetype i) {
  const char* p = data_.constData();
  const qsizetype n = data_.size();
  ++i;
  if (i >= n) return i;
  const char c = p[i];
  if (isLetter(c)) {
    const qsizetype start = i;
    while (i < n && isLetter(p[i])) ++i;
    const std::string_view word(p + start, size_t(i - start));
    bool negative = false;
    if (i + 1 < n && p[i] == '-' && isDigit(p[i + 1])) {
      negative = true;
      ++i;
    }
    bool hasParam = false;
    qint64 value = 0;
    while (i < n && isDigit(p[i])) {
      hasParam = true;
      if (value < INT_MAX) value = value * 10 + (p[i] - '0');
      ++i;
    }
    if (i < n && p[i] == ' ') ++i;
    value = std::min<qint64>(value, INT_MAX);
    const int param = int(negative ? -value : value);
    if (word == "bin") {
      // Binary data of that many bytes follows, whatever group it is in.
      const qsizetype skip = hasParam ? std::max(param, 0) : 0;
      if (skip > n - i) truncated_ = true;
      return std::min(n, i + skip);
    }
    controlWord(word, hasParam, param);
    return i;
  }
  ++i;
  if (c == '\'') {
    const int hi = i < n ? hexValue(p[i]) : -1;
    const int lo = i + 1 < n ? hexValue(p[i + 1]) : -1;
    // A malformed \'hh skips only the valid first digit, if any: "\'4x" consumes '4', and 'x' is
    // then read as text.
    if (hi < 0 || lo < 0) return i + (hi >= 0 ? 1 : 0);
    textByte(uchar(hi * 16 + lo), true);
    return i + 2;
  }
  controlSymbol(c);
  return i;
}

void Reader::openGroup() {
  if (stack_.empty()) {
    stack_.emplace_back();
  } else if (int(stack_.size()) >= kMaxDepth) {
    ++overflow_;
  } else {
    stack_.push_back(stack_.back());
  }
  skipFallback_ = 0;
}

// The extra groups past the depth limit close first, without popping. Closing a font table's group
// commits its last entry even without a ';'.
bool Reader::closeGroup() {
  skipFallback_ = 0;
  if (overflow_ > 0) {
    --overflow_;
    return false;
  }
  // The outermost group is never popped, so top() stays valid after the closing brace; parse stops
  // there.
  if (stack_.size() <= 1) return true;
  if (top().dest == Dest::FontTable) commitFont();
  stack_.pop_back();
  return false;
}

void Reader::textByte(uchar b, bool escaped) {
  if (skipFallback_ > 0) {
    --skipFallback_;
    return;
  }
  switch (top().dest) {
    case Dest::Skip:
      return;
    case Dest::ColorTable:
      // Only an unescaped ';' ends a colour entry, so \'3b does not.
      if (b == ';' && !escaped) commitColour();
      return;
    case Dest::FontTable:
      if (b == ';' && !escaped) commitFont();
      else if (fontNumber_ >= 0 && b >= 0x20) fontName_ += char(b);
      return;
    case Dest::Text:
      break;
  }
  // Apart from the tab, bytes below 0x20 are dropped from the text.
  if (b == '\t') {
    emitChar(u'\t');
  } else if (b >= 0x20) {
    emitByte(b);
  }
}

// \* is handled before the fallback check, so "\*" always marks its group as skipped.
void Reader::controlSymbol(char c) {
  if (c == '*') {
    // The group is a destination readers may not know: skip it unless known (none is).
    top().dest = Dest::Skip;
    return;
  }
  if (skipFallback_ > 0) {
    --skipFallback_;
    return;
  }
  switch (c) {
    case '\\':
    case '{':
    case '}':
      // Escaped braces and backslash go through textByte as escaped bytes, so they take part in
      // tables and fallback counting like other text.
      textByte(uchar(c), true);
      break;
    case '~': emitChar(u'\u00A0'); break;
    case '-': emitChar(u'\u00AD'); break;
    case '_': emitChar(u'\u2011'); break;
    case '\t': emitChar(u'\t'); break;
    case '\r':
    // A backslash followed by a raw line break is read as a paragraph end.
    case '\n': paragraphEnd(); break;
    default: break;
  }
}

// An unknown word does nothing but use up one fallback unit.
void Reader::controlWord(std::string_view word, bool hasParam, int param) {
  const auto& words = controlWords();
  const auto found = words.find(word);
  if (found == words.end()) {
    if (skipFallback_ > 0) --skipFallback_;
    return;
  }
  const Cw cw = found->second.cw;
  if (skipFallback_ > 0 && cw != Cw::SkipDest && cw != Cw::FontTable && cw != Cw::ColorTable) {
    --skipFallback_;
    return;
  }
  Group& g = top();
  // A word without a parameter or with a nonzero one turns its property on: "\b" and "\b1" set
  // bold, "\b0" clears it.
  const bool on = !hasParam || param != 0;
  const auto twips = [&] { return std::clamp(param, -kMaxTwips, kMaxTwips); };

  // Destinations first: they change what the rest of the group is.
  switch (cw) {
    case Cw::FontTable:
      // Table words only take effect in a text group, so a table inside a skipped group stays
      // skipped.
      if (g.dest == Dest::Text) g.dest = Dest::FontTable;
      return;
    case Cw::ColorTable:
      if (g.dest == Dest::Text) {
        g.dest = Dest::ColorTable;
        colours_.clear();
        colourSet_ = false;
      }
      return;
    case Cw::SkipDest:
      g.dest = Dest::Skip;
      return;
    case Cw::FldRslt:
      // Shown whether or not it is marked optional with \*, unless its field is skipped.
      if (stack_.size() >= 2 && stack_[stack_.size() - 2].dest == Dest::Text) g.dest = Dest::Text;
      return;
    default:
      break;
  }

  if (g.dest == Dest::FontTable) {
    switch (cw) {
      case Cw::F:
        // A new \f commits the previous entry only when it has a name. For example
        // "{\f0\fcharset204 Arial;}" gives fonts_[0] the name "Arial" and code page 1251.
        if (fontNumber_ >= 0 && !(fontName_.isEmpty() && fontNameText_.isEmpty())) commitFont();
        fontNumber_ = hasParam ? param : -1;
        fontCharset_ = -1;
        fontCpg_ = 0;
        fontName_.clear();
        fontNameText_.clear();
        break;
      case Cw::Fcharset: fontCharset_ = param; break;
      case Cw::Cpg: fontCpg_ = param; break;
      case Cw::Uc: g.uc = std::clamp(hasParam ? param : 1, 0, 255); break;
      case Cw::U:
        // A name written as \uN (with fallback bytes for older readers, skipped here).
        if (hasParam && fontNumber_ >= 0) {
          flushFontName();
          const char16_t ch = char16_t(param & 0xFFFF);
          if (ch >= 0x20) fontNameText_ += QChar(ch);
          skipFallback_ = g.uc;
        }
        break;
      default: break;
    }
    return;
  }
  if (g.dest == Dest::ColorTable) {
    // Colour components are clamped to 0..255.
    const int v = std::clamp(param, 0, 255);
    switch (cw) {
      case Cw::Red: red_ = v; colourSet_ = true; break;
      case Cw::Green: green_ = v; colourSet_ = true; break;
      case Cw::Blue: blue_ = v; colourSet_ = true; break;
      default: break;
    }
    return;
  }
  if (g.dest == Dest::Skip) return;

  CharState& c = g.chr;
  ParaState& pa = g.para;
  switch (cw) {
    case Cw::Ansicpg:
      // An unusable page leaves the document page as it was; runStale_ makes the next content look
      // up the page again either way.
      if (hasParam && page(param).valid) docCodePage_ = param;
      runStale_ = true;
      break;
    case Cw::Mac:
    case Cw::Pc:
    case Cw::Pca: {
      const int codePage = cw == Cw::Mac ? 10000 : cw == Cw::Pc ? 437 : 850;
      if (page(codePage).valid) docCodePage_ = codePage;
      runStale_ = true;
      break;
    }
    case Cw::Deff:
      if (hasParam) {
        defaultFont_ = param;
        // Each open group that has no font yet, the enclosing ones included, takes the default, so
        // text after their groups close uses it too.
        for (Group& each : stack_)
          if (each.chr.font < 0) each.chr.font = param;
      }
      break;
    case Cw::Plain:
      // \plain clears every character property but keeps the default font.
      c = CharState();
      c.font = defaultFont_;
      break;
    case Cw::F:
      if (hasParam) c.font = param;
      break;
    // "\fs" without a parameter returns to 12 pt; larger values are clamped to 3276 half points.
    case Cw::Fs: c.halfPoints = hasParam ? std::clamp(param, 0, 3276) : 24; break;
    case Cw::B: c.bold = on; break;
    case Cw::I: c.italic = on; break;
    case Cw::Ul: c.underline = on; break;
    case Cw::UlNone: c.underline = false; break;
    case Cw::Strike: c.strike = on; break;
    case Cw::Cf: c.fore = hasParam ? param : -1; break;
    // "\cb0" or "\cb" clears the background, while "\cf0" keeps index 0.
    case Cw::Cb: c.back = hasParam && param > 0 ? param : -1; break;
    case Cw::Super: c.vertical = 1; break;
    case Cw::Sub: c.vertical = 2; break;
    case Cw::NoSuperSub: c.vertical = 0; break;
    case Cw::Up: c.vertical = (hasParam && param == 0) ? 0 : 1; break;
    case Cw::Dn: c.vertical = (hasParam && param == 0) ? 0 : 2; break;
    case Cw::V: c.hidden = on; break;
    case Cw::Uc: g.uc = std::clamp(hasParam ? param : 1, 0, 255); break;
    case Cw::U:
      if (hasParam) {
        emitChar(char16_t(param & 0xFFFF));
        skipFallback_ = g.uc;
      }
      break;
    case Cw::Char: emitChar(found->second.ch); break;
    case Cw::FootnoteMark: {
      // Only marks in the text get here (a footnote's own text is skipped): its number.
      const QString number = QString::number(++footnotes_);
      // The mark's number goes in as digits with the current character format.
      for (const QChar digit : number) emitChar(digit.unicode());
      break;
    }
    case Cw::Par: paragraphEnd(); break;
    case Cw::Page:
      // A page break ends a paragraph only when that paragraph has text, so a break right after
      // \par adds no empty paragraph.
      if (paraHasText_) paragraphEnd();
      break;
    case Cw::Cell:
      // The tab itself waits in pendingCellTab_ until more content follows.
      if (g.dest == Dest::Text && !c.hidden) {
        beginContent();
        pendingCellTab_ = true;
      }
      break;
    case Cw::Pard: pa = ParaState(); break;
    case Cw::Ql: pa.align = 0; break;
    case Cw::Qc: pa.align = 1; break;
    case Cw::Qr: pa.align = 2; break;
    case Cw::Qj: pa.align = 3; break;
    case Cw::Li: pa.left = twips(); break;
    case Cw::Ri: pa.right = twips(); break;
    case Cw::Fi: pa.first = twips(); break;
    case Cw::Sa: pa.after = std::max(0, twips()); break;
    case Cw::Sb: pa.before = std::max(0, twips()); break;
    default: break;
  }
}

// The code page of the font being read from the table; 0 for the document's.
int Reader::fontCodePage() {
  // \cpg takes precedence over \fcharset, and a page that ICU cannot open gives 0, the document's
  // page.
  const int codePage = fontCpg_ > 0 ? fontCpg_ : RtfCharsetCodePage(fontCharset_, docCodePage_);
  return codePage > 0 && page(codePage).valid ? codePage : 0;
}

void Reader::flushFontName() {
  if (fontName_.isEmpty()) return;
  const int codePage = fontCodePage();
  fontNameText_ += platform::decodeCodePage(fontName_, codePage > 0 ? codePage : docCodePage_);
  fontName_.clear();
}

// A later entry with the same number replaces the earlier one. The run and the format cache are
// invalidated because codePageOf and charFormat read fonts_.
void Reader::commitFont() {
  if (fontNumber_ < 0) return;
  flushFontName();
  FontEntry entry;
  entry.codePage = fontCodePage();
  entry.name = fontNameText_.trimmed();
  fonts_[fontNumber_] = entry;
  runStale_ = true;
  lastFormatState_.reset();
  fontNumber_ = -1;
  fontNameText_.clear();
}

void Reader::commitColour() {
  // For example "{\colortbl;\red255\green0\blue0;}" gives an invalid colour at index 0, meaning no
  // colour, and red at index 1.
  colours_.push_back(colourSet_ ? QColor(red_, green_, blue_) : QColor());
  lastFormatState_.reset();
  runStale_ = true;
  red_ = green_ = blue_ = 0;
  colourSet_ = false;
}

// A font with no page of its own, or a number missing from the table, uses the document's page.
int Reader::codePageOf(const CharState& s) const {
  const auto it = fonts_.find(s.font);
  if (it != fonts_.end() && it->second.codePage > 0) return it->second.codePage;
  return docCodePage_;
}

// ------------------------------------------------------------------ text and paragraphs

void Reader::beginContent() {
  if (pendingBreak_) materializeBreak();
  if (runStale_ || !(top().chr == runState_)) {
    flushRun();
    runStale_ = false;
    runState_ = top().chr;
    runCodePage_ = codePageOf(runState_);
    runPage_ = &page(runCodePage_);
  }
  if (pendingCellTab_) {
    pendingCellTab_ = false;
    flushBytes();
    runText_ += u'\t';
  }
}

void Reader::emitByte(uchar b) {
  if (top().chr.hidden) return;
  beginContent();
  paraHasText_ = true;
  // An ASCII byte that is not a trail is appended at once, after earlier buffered bytes are
  // decoded. Other bytes wait in runBytes_ for decoding.
  if (b < 0x80 && !expectTrail_) {
    flushBytes();
    runText_ += QChar(b);
    return;
  }
  runBytes_ += char(b);
  if (expectTrail_) expectTrail_ = false;
  else if (runPage_->lead[b]) expectTrail_ = true;
}

void Reader::emitChar(char16_t c) {
  if (top().dest != Dest::Text || top().chr.hidden) return;
  if (c == u'\u2028' || c == u'\u2029' || c == u'\r' || c == u'\n') {
    paragraphEnd();
    return;
  }
  // The noncharacters U+FDD0 and U+FDD1, the object replacement character and control characters
  // other than tab are dropped.
  if (c == u'\uFDD0' || c == u'\uFDD1' || c == u'\uFFFC' || (c < 0x20 && c != u'\t')) return;
  beginContent();
  paraHasText_ = true;
  flushBytes();
  runText_ += QChar(c);
}

// A break already pending is inserted first, so consecutive \par each give a paragraph. The new
// break records the paragraph and character state of the moment.
void Reader::paragraphEnd() {
  if (top().dest != Dest::Text || top().chr.hidden) return;
  if (pendingBreak_) materializeBreak();
  pendingCellTab_ = false;
  flushRun();
  pendingBreak_ = true;
  pendingPara_ = top().para;
  pendingChar_ = top().chr;
  paraHasText_ = false;
}

void Reader::endParagraph() {
  // block().length() is 1 only for an empty block, its separator alone.
  if (blockPara_ != pendingPara_) cursor_.setBlockFormat(blockFormat(pendingPara_));
  // An empty paragraph is drawn in the size its end mark has.
  if (blockChar_ != pendingChar_ && cursor_.block().length() == 1)
    cursor_.setBlockCharFormat(charFormat(pendingChar_));
}

// Finishes the current block with the pending formats, then inserts a new one carrying the same
// formats, so the next paragraph starts with them as blockPara_ and blockChar_ record.
void Reader::materializeBreak() {
  pendingBreak_ = false;
  flushRun();
  endParagraph();
  cursor_.insertBlock(blockFormat(pendingPara_), charFormat(pendingChar_));
  blockPara_ = pendingPara_;
  blockChar_ = pendingChar_;
  brokeParagraph_ = true;
}

// Clearing expectTrail_ ensures that a lead byte left at a flush does not join the next run's
// byte.
void Reader::flushBytes() {
  expectTrail_ = false;
  if (runBytes_.isEmpty()) return;
  if (runPage_->singleByte) {
    for (char b : std::as_const(runBytes_)) {
      const uchar u = uchar(b);
      runText_ += QChar(u < 0x80 ? char16_t(u) : runPage_->high[u - 0x80]);
    }
  } else {
    const qsizetype start = runText_.size();
    runText_ += platform::decodeCodePage(runBytes_, runCodePage_);
    // Control characters that ICU produces are replaced with U+FFFD, tab excepted.
    for (qsizetype i = start; i < runText_.size(); ++i)
      if (runText_[i].unicode() < 0x20 && runText_[i] != u'\t') runText_[i] = QChar(0xFFFD);
  }
  runBytes_.clear();
}

// Inserts all text of the run at once in the run's format; an empty run inserts nothing.
void Reader::flushRun() {
  flushBytes();
  if (runText_.isEmpty()) return;
  cursor_.insertText(runText_, charFormat(runState_));
  runText_.clear();
}

// Counts the distinct face, size and style combinations given to text. Once kRtfMaxFonts are
// known, a new one is refused and tooManyFonts_ is set, while a known one is still admitted.
bool Reader::admitFont(const QString& family, const CharState& s) {
  QString key = family;
  key += QChar(0);
  key += QString::number(s.halfPoints * 8 + s.vertical * 4 + s.bold * 2 + s.italic);
  if (fontsUsed_.contains(key)) return true;
  if (fontsUsed_.size() >= kRtfMaxFonts) {
    tooManyFonts_ = true;
    return false;
  }
  fontsUsed_.insert(key);
  return true;
}

QTextCharFormat Reader::charFormat(const CharState& s) {
  // Consecutive runs in the same state reuse the last format without rebuilding it.
  if (lastFormatState_ == s) return lastFormat_;
  QTextCharFormat& f = lastFormat_;
  f = QTextCharFormat();
  lastFormatState_ = s;
  const auto font = fonts_.find(s.font);
  const QString family = font != fonts_.end() ? font->second.name : QString();
  // A refused font gets no family, size, weight, italic or raised/lowered setting; underline,
  // strike-out and colours are still applied.
  if (admitFont(family, s)) {
    // As a plain string, not the list Qt's setter makes: Qt hashes a list property by its
    // type alone, so formats that differ only in their font would all be compared with
    // one another on every insertion.
    if (!family.isEmpty()) f.setProperty(QTextFormat::FontFamilies, family);
    if (s.halfPoints > 0) f.setFontPointSize(s.halfPoints / 2.0);
    if (s.bold) f.setFontWeight(QFont::Bold);
    if (s.italic) f.setFontItalic(true);
    if (s.vertical == 1) f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (s.vertical == 2) f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  }
  if (s.underline) f.setFontUnderline(true);
  if (s.strike) f.setFontStrikeOut(true);
  const auto colour = [this](int index) {
    // A colour index outside the table gives an invalid colour, so no colour is set.
    return index >= 0 && size_t(index) < colours_.size() ? colours_[size_t(index)] : QColor();
  };
  if (const QColor fore = colour(s.fore); fore.isValid()) f.setForeground(fore);
  if (const QColor back = colour(s.back); back.isValid()) f.setBackground(back);
  return f;
}

// 1440 twips per inch over 96 pixels per inch gives 15 twips per pixel: \li720 is a 48-pixel left
// margin. align only takes 0..3 from controlWord, so kAlign is indexed within range.
QTextBlockFormat Reader::blockFormat(const ParaState& p) {
  // Twips to the document's units, which are pixels at 96 dots per inch.
  const auto px = [](int twips) { return twips / 15.0; };
  QTextBlockFormat f;
  static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                             Qt::AlignJustify};
  f.setAlignment(kAlign[p.align]);
  if (p.left) f.setLeftMargin(px(p.left));
  if (p.right) f.setRightMargin(px(p.right));
  if (p.first) f.setTextIndent(px(p.first));
  if (p.before) f.setTopMargin(px(p.before));
  if (p.after) f.setBottomMargin(px(p.after));
  return f;
}

}  // namespace

// Charset numbers not listed give 0, and the font then uses the document's page.
int RtfCharsetCodePage(int charset, int ansiCodePage) {
  switch (charset) {
    case 0: return 1252;
    case 2: return 1252;  // Symbol: its glyphs sit on the Latin-1 bytes
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return oemCodePageFor(ansiCodePage);
    default: return 0;
  }
}

// Rejects data that does not start with "{\rtf" in either case, and a null cursor, without
// touching the document. The selection is removed inside the same edit block as the insertion.
RtfReadResult ReadRtf(const QByteArray& rtf, QTextCursor& cursor, int defaultCodePage,
                      const RtfReadOptions& options) {
  RtfReadResult result;
  if (!rtf.startsWith("{\\rtf") && !rtf.startsWith("{\\RTF")) {
    result.error = QStringLiteral("это не файл формата RTF: он не начинается с {\\rtf");
    return result;
  }
  if (cursor.isNull()) {
    result.error = QStringLiteral("нет документа для чтения");
    return result;
  }
  QTextDocument* doc = cursor.document();
  // Layout is switched off only when it was on, and only for stepped reading or data of at least
  // kLayoutOffBytes; it is switched on again after the edit block closes.
  const bool layoutOff = doc->isLayoutEnabled() && (options.step || rtf.size() >= kLayoutOffBytes);
  if (layoutOff) doc->setLayoutEnabled(false);
  cursor.beginEditBlock();
  cursor.removeSelectedText();
  // characterCount counts the final block separator, so 1 means the document is empty once the
  // selection is removed.
  const bool wholeDocument = doc->characterCount() <= 1;
  Reader reader(rtf, cursor, defaultCodePage, options);
  reader.run(wholeDocument, result);
  cursor.endEditBlock();
  if (layoutOff) doc->setLayoutEnabled(true);
  return result;
}

}  // namespace tvx::document
