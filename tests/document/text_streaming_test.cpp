// Files into and out of the editor: code pages, byte-order mark, line ends, Esc, losses.
#include <gtest/gtest.h>
#include "SourceDataDir.h"

#include <QDir>
#include <QFile>
#include <QTextDocument>
#include <vector>

#include "TestSupport.h"
#include "document/HSRichEdit.h"
#include "document/TextMirror.h"
#include "document/TextStreaming.h"
#include "encodings/EncodingTable.h"
#include "platform/IcuConvert.h"

using namespace tvx;
using document::LineEnds;

namespace {

// Cyrillic text with two LF line ends and the letter Ё, so every code-page round trip covers
// letters beyond ASCII and paragraph ends.
const QString kRussian = QStringLiteral("Съешь же ещё этих мягких французских булок,\nда выпей чаю.\nЁлка - 2026");

// Each test runs in the temporary home that TempHomeTest provides, with an encoding table built
// from the source tree's MultiCode.ini.
class StreamingTest : public testsupport::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    // The locale and ANSI code page are fixed in state_ before InitEncodingTable gets it, rather
    // than taken from the machine running the test.
    state_.threadLcid = 1049;
    state_.threadAnsiCodePage = 1251;
    state_.multiCodePath = QStringLiteral(TAVRINOX_SOURCE_DATA_DIR "/MultiCode.ini");
    encodings::InitEncodingTable(state_, QString());
    // Group 0 must load, or the tests below would find no rows to pick from.
    ASSERT_TRUE(encodings::LoadLanguageGroup(state_, 0));
  }
  // These helpers map a kind or a code page to a table row. The round-trip test asserts that the
  // row is not negative before using it.
  int row(int kind) const { return encodings::FindRowByKind(state_, kind); }
  int rowOfCodePage(int cp) const { return encodings::FindRowByCodePage(state_, cp); }
  // load and save set currentEncoding first, because LoadFromFile and SaveToFile take the encoding
  // from state_ rather than as an argument. chosen marks that encoding as the user's own pick.
  document::LoadResult load(const QString& file, int encoding, bool chosen = false) {
    state_.currentEncoding = encoding;
    return document::LoadFromFile(edit_, file, state_, tables_, hooks_, chosen);
  }
  document::SaveResult save(const QString& file, int encoding, LineEnds ends, bool allowLoss = false) {
    state_.currentEncoding = encoding;
    return document::SaveToFile(edit_, file, state_, ends, hooks_, allowLoss);
  }

  encodings::EncodingState state_;
  encodings::DetectionTables tables_;
  document::StreamHooks hooks_;
  document::HSRichEdit edit_;
};

TEST_F(StreamingTest, RoundTripInEveryEncodingWithTheFileLineEnds) {
  const struct {
    const char* name;
    int row;
    int codePage;  // how the expected bytes are made
    LineEnds ends;
    QByteArray head;
  } cases[] = {
      {"WIN", row(encodings::kKindWin), 1251, LineEnds::CrLf, {}},
      {"DOS", row(encodings::kKindDos), 866, LineEnds::CrLf, {}},
      {"KOI8-R", rowOfCodePage(20866), 20866, LineEnds::Lf, {}},
      {"UTF-8", encodings::kRowUtf8, 65001, LineEnds::Lf, {}},
      {"Unicode", encodings::kRowUnicode, 1200, LineEnds::CrLf, QByteArray("\xFF\xFE", 2)},
      {"MAC writes CR whatever the document had", row(encodings::kKindMac), 10007, LineEnds::CrLf, {}},
  };
  // For each encoding the test saves, compares the exact bytes written, then loads them back with
  // that encoding marked as chosen.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GE(c.row, 0);
    edit_.SetText(kRussian);
    // Names are cut to six letters, so the MAC case writes "MAC wr.txt".
    const QString file = path(QString::fromLatin1(c.name).left(6) + ".txt");
    const document::SaveResult saved = save(file, c.row, c.ends);
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();
    EXPECT_FALSE(saved.lossy);
    // The MAC row writes CR whatever line ends are asked for. Its expected bytes and its reported
    // line ends therefore follow the row, not c.ends.
    const bool mac = c.row == row(encodings::kKindMac);
    QString expectedText = kRussian;
    expectedText.replace(u'\n', mac ? QStringLiteral("\r") : document::LineEndText(c.ends));
    const QByteArray bytes = testsupport::readAll(file);
    // The Unicode case carries the FF FE byte-order mark ahead of the text; the other cases start
    // straight with the text.
    EXPECT_EQ(bytes, c.head + platform::encodeCodePage(expectedText, c.codePage));

    edit_.SetText(QString());
    const document::LoadResult loaded = load(file, c.row, true);
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    // Whatever line ends the file has, the editor's text puts CR LF between paragraphs.
    EXPECT_EQ(edit_.Text(), QString(kRussian).replace(u'\n', QStringLiteral("\r\n")));
    EXPECT_EQ(loaded.lineEnds, mac ? LineEnds::Cr : c.ends);
    EXPECT_FALSE(loaded.damaged);
  }
}

TEST_F(StreamingTest, ByteOrderMarkWinsUnlessTheUserChose) {
  const QString file = path("u16.txt");
  testsupport::writeAll(file, QByteArray("\xFF\xFE", 2) + platform::encodeCodePage(QStringLiteral("Юникод"), 1200));
  // Without chosen, the FF FE mark overrides the row asked for and switches currentEncoding to the
  // Unicode row.
  ASSERT_TRUE(load(file, row(encodings::kKindWin)).ok);
  EXPECT_EQ(state_.currentEncoding, encodings::kRowUnicode);
  EXPECT_EQ(edit_.Text(), QStringLiteral("Юникод"));
  // With chosen, the asked-for row stays in force and the mark's two bytes turn into ordinary
  // text.
  ASSERT_TRUE(load(file, row(encodings::kKindWin), /*chosen=*/true).ok);
  EXPECT_EQ(state_.currentEncoding, row(encodings::kKindWin));
  EXPECT_TRUE(edit_.Text().startsWith(QStringLiteral("яю"))) << "FF FE read as two 1251 letters";
}

TEST_F(StreamingTest, SequencesCutByABlockBoundaryAndDamagedBytes) {
  const QString file = path("long.txt");
  // The file holds 1 MiB minus one 'a' bytes. The first two-byte letter then starts on the last
  // byte of the first block and ends on the first byte of the next.
  QByteArray bytes(1 << 20, 'a');
  bytes.chop(1);
  bytes += "\xD0\xB6\xD0\xB6";  // "жж", the first split by the 1 MiB block boundary
  testsupport::writeAll(file, bytes);
  ASSERT_TRUE(load(file, encodings::kRowUtf8).ok);
  EXPECT_TRUE(edit_.Text().endsWith(QStringLiteral("aжж")));

  // These bytes are not valid UTF-8. The load still succeeds but reports damage, and the text
  // before the bad bytes comes through.
  testsupport::writeAll(file, "ab\xFF\xFE\xFD" "cd");
  const document::LoadResult r = load(file, encodings::kRowUtf8, true);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.damaged);
  EXPECT_TRUE(edit_.Text().startsWith(u"ab"));
}

TEST_F(StreamingTest, FullLengthIsKnownUpTo999999Bytes) {
  // 999999 bytes is the largest size for which IsLoadAllText is expected to report the whole text.
  // One byte more must turn it off.
  for (const qsizetype size : {999999, 1000000}) {
    testsupport::writeAll(path("n.txt"), QByteArray(size, 'x'));
    ASSERT_TRUE(load(path("n.txt"), row(encodings::kKindWin)).ok);
    EXPECT_EQ(edit_.IsLoadAllText(), size == 999999) << size;
  }
}

TEST_F(StreamingTest, ALongLineGoesInStepByStepWithEscListenedForBetween) {
  constexpr int kLength = 600000;
  const QString head = QStringLiteral("first\r\nsecond\r\n");
  struct Case {
    const char* what;
    QString before;  // what comes ahead of the long line
  } cases[] = {{"the line opens the file", QString()}, {"short lines before it", head}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The long line has no CR. A single LF follows it, then "end" and a final LF.
    testsupport::writeAll(path("line.txt"), c.before.toLatin1() + QByteArray(kLength, 'q') + "\nend\n");
    std::vector<qsizetype> lineAtPoll;  // how much of the long line was in at each look for Esc
    // The head is measured as the editor holds it, with each CR LF as one CR, so
    // "first\r\nsecond\r\n" counts 13. Subtracting it leaves only the long line's share. The max
    // with 0 covers polls made before the head is fully in.
    const qsizetype headInEditor = QString(c.before).replace(QStringLiteral("\r\n"), QStringLiteral("\r")).size();
    // This is called each time the loader looks for Esc. Returning false lets the load run on.
    hooks_.escapePressed = [&] {
      lineAtPoll.push_back(std::max<qsizetype>(0, edit_.Mirror().size() - headInEditor));
      return false;
    };
    const document::LoadResult r = load(path("line.txt"), row(encodings::kKindWin));
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.interrupted);
    EXPECT_EQ(edit_.Text(), c.before + QString(kLength, u'q') + QStringLiteral("\r\nend\r\n"));
    // The first step is small, and each step at most doubles what the line holds.
    ASSERT_GE(lineAtPoll.size(), 4u);
    EXPECT_LE(lineAtPoll.front(), document::HSRichEdit::kLongLineStep);
    for (size_t i = 1; i < lineAtPoll.size(); ++i) {
      EXPECT_GE(lineAtPoll[i], lineAtPoll[i - 1]);
      // The doubling bound applies only while the line is partly in. The 8 gives a little room
      // beyond exact doubling.
      if (lineAtPoll[i - 1] > 0 && lineAtPoll[i - 1] < kLength)
        EXPECT_LE(lineAtPoll[i], 2 * lineAtPoll[i - 1] + 8) << i;
    }
  }
}

TEST_F(StreamingTest, EscapeKeepsTheFirstPartAndSaysSoOnce) {
  // 3 MiB of 'z' with no line end forms one single long line.
  testsupport::writeAll(path("big.txt"), QByteArray(3 << 20, 'z'));
  int messages = 0;
  int polls = 0;
  // Only the first poll reports Esc. Counting loadInterrupted calls checks that the message comes
  // exactly once.
  hooks_.escapePressed = [&] { return ++polls == 1; };
  hooks_.loadInterrupted = [&] { ++messages; };
  const document::LoadResult r = load(path("big.txt"), row(encodings::kKindWin));
  EXPECT_TRUE(r.interrupted);
  EXPECT_EQ(messages, 1);
  // The line goes in step by step: what the first step put in stays.
  EXPECT_EQ(edit_.Text(), QString(document::HSRichEdit::kLongLineStep, u'z'));
  EXPECT_FALSE(edit_.IsLoadAllText());
}

// The head of a big file is in the editor while the rest is read, and the whole text then
// replaces it: a line end or a character cut by a block end comes out whole.
TEST_F(StreamingTest, TheHeadShowsWhileTheRestIsRead) {
  constexpr qsizetype kBlock = qsizetype(1) << 20;
  QByteArray bytes;
  // Numbered CR LF lines are added until three blocks are filled, then the bytes are cut to 100
  // past the third block.
  for (int line = 0; bytes.size() < 3 * kBlock; ++line) bytes += "line " + QByteArray::number(line) + "\r\n";
  bytes.truncate(3 * kBlock + 100);
  // Byte kBlock - 1 is the last of the first block and byte kBlock is the first of the second, so
  // this CR LF straddles the boundary.
  bytes[kBlock - 1] = '\r';  // a CR LF across the first block end
  bytes[kBlock] = '\n';
  // Two bytes are replaced by two, so the size stays the same. The letter begins on the last byte
  // of the second block.
  bytes.replace(2 * kBlock - 1, 2, "\xD0\xB6");  // "ж" across the second
  testsupport::writeAll(path("blocks.txt"), bytes);

  std::vector<qsizetype> shownAtProgress;
  // Each progress report records how much the mirror held at that moment. A nonzero first value
  // shows the head was visible before the rest was read.
  hooks_.progress = [&](qint64, qint64) { shownAtProgress.push_back(edit_.Mirror().size()); };
  const document::LoadResult r = load(path("blocks.txt"), encodings::kRowUtf8, true);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  ASSERT_GE(shownAtProgress.size(), 3u);
  EXPECT_GT(shownAtProgress.front(), 0) << "nothing shown after the first block";

  QString expected = QString::fromUtf8(bytes);
  EXPECT_EQ(edit_.Text(), expected) << "a line end or a character split at a block end";
  // The mirror holds each CR LF as one CR. Comparing it catches a pair split at the block end that
  // would have become two paragraph ends.
  EXPECT_EQ(edit_.Mirror().toString(), expected.replace(QStringLiteral("\r\n"), QStringLiteral("\r")));
  EXPECT_EQ(r.lineEnds, LineEnds::CrLf);
  EXPECT_FALSE(r.damaged);
  // Filling the editor from a file must leave no undo step behind.
  EXPECT_FALSE(edit_.CanUndo()) << "loading is no edit to take back";
  int start = -1, end = -1;
  edit_.GetSelection(start, end);
  EXPECT_EQ(end, 0) << "the caret stays at the start";
}

// The file's line ends are those of its first line end, also when its CR closes one block
// and what follows opens the next; a CR LF so split is still one paragraph end.
TEST_F(StreamingTest, TheFirstLineEndDecidesAlsoAcrossABlockEnd) {
  constexpr qsizetype kBlock = qsizetype(1) << 20;
  const struct {
    const char* name;
    QByteArray tail;  // after a first line of kBlock - 1 letters
    LineEnds ends;
    int paragraphs;
  } cases[] = {
      {"CR LF split", "\r\nb\nc", LineEnds::CrLf, 3},
      {"CR alone at the edge", "\rb\r\nc", LineEnds::Cr, 3},
      {"CR at the very end", "\r", LineEnds::Cr, 2},
      {"LF at the edge", "\nb", LineEnds::Lf, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first line fills the block but for one byte, so the tail's first byte is the last byte
    // of the block.
    const QByteArray bytes = QByteArray(kBlock - 1, 'a') + c.tail;
    testsupport::writeAll(path("edge.txt"), bytes);
    const document::LoadResult r = load(path("edge.txt"), encodings::kRowUtf8, true);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.lineEnds, c.ends);
    // A CR LF split across blocks still makes one paragraph end: "a…", "b" and "c" give three
    // paragraphs. A CR as the last byte gives two, the second one empty.
    EXPECT_EQ(edit_.Document()->blockCount(), c.paragraphs);
    // QTextDocument's characterCount includes one final paragraph separator. The mirror, with one
    // CR per paragraph end, is therefore exactly one shorter.
    EXPECT_EQ(edit_.Mirror().size(), edit_.Document()->characterCount() - 1);
  }
}

TEST_F(StreamingTest, DetectionAsksForAReloadInAnotherCodePage) {
  const QString file = path("koi.txt");
  QString prose;
  for (int i = 0; i < 20; ++i) prose += kRussian + u'\n';
  // Twenty copies with CR LF, encoded as KOI8-R and loaded with the automatic row, leave detection
  // to choose the code page.
  testsupport::writeAll(file, platform::encodeCodePage(prose.replace(u'\n', QStringLiteral("\r\n")), 20866));
  const document::LoadResult r = load(file, encodings::kRowAutomatic);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.reloadNeeded);
  // After detection, currentEncoding points at the row whose code page is 20866.
  EXPECT_EQ(state_.table[size_t(state_.currentEncoding)].codePage, 20866);
}

TEST_F(StreamingTest, UnencodableTextIsNotWrittenWithoutLeave) {
  const QString file = path("keep.txt");
  // The old contents are what a refused save must leave in place.
  testsupport::writeAll(file, "old contents");
  edit_.SetText(QStringLiteral("абв 中 где"));
  const document::SaveResult refused = save(file, row(encodings::kKindWin), LineEnds::CrLf);
  EXPECT_FALSE(refused.ok);
  EXPECT_TRUE(refused.lossy);
  // firstLost names the first character the row's code page cannot hold.
  EXPECT_EQ(refused.firstLost, U'中');
  EXPECT_EQ(testsupport::readAll(file), QByteArray("old contents"));
  // Only keep.txt may remain in the home, so a refused save must not leave a temporary file
  // behind.
  EXPECT_EQ(QDir(home()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file left";

  // allowLoss writes anyway and puts '?' where the lost character was.
  const document::SaveResult forced = save(file, row(encodings::kKindWin), LineEnds::CrLf, true);
  EXPECT_TRUE(forced.ok);
  EXPECT_EQ(testsupport::readAll(file), platform::encodeCodePage(QStringLiteral("абв ? где"), 1251));
}

TEST_F(StreamingTest, FailuresLeaveTheFileAndSayWhy) {
  edit_.SetText(QStringLiteral("text"));
  // A folder named folder.txt makes both the save onto it and the load from it fail.
  QDir().mkpath(path("folder.txt"));
  const document::SaveResult onFolder = save(path("folder.txt"), encodings::kRowUtf8, LineEnds::Lf);
  EXPECT_FALSE(onFolder.ok);
  EXPECT_FALSE(onFolder.error.isEmpty());
  // The parent folder "missing" does not exist, so the save cannot create x.txt.
  const document::SaveResult noFolder = save(path("missing/x.txt"), encodings::kRowUtf8, LineEnds::Lf);
  EXPECT_FALSE(noFolder.ok);
  const document::LoadResult missing = load(path("nothing.txt"), encodings::kRowUtf8);
  EXPECT_FALSE(missing.ok);
  EXPECT_FALSE(missing.error.isEmpty());
  const document::LoadResult folder = load(path("folder.txt"), encodings::kRowUtf8);
  EXPECT_FALSE(folder.ok);
}

TEST(LineEnds, FirstLineEndDecides) {
  // Only the first line end counts, even when later ones differ. A lone CR at the end counts as
  // CR, and text with no line end at all gives Lf.
  EXPECT_EQ(document::DetectLineEnds(u"a\r\nb\nc"), LineEnds::CrLf);
  EXPECT_EQ(document::DetectLineEnds(u"a\nb\r\n"), LineEnds::Lf);
  EXPECT_EQ(document::DetectLineEnds(u"a\rb"), LineEnds::Cr);
  EXPECT_EQ(document::DetectLineEnds(u"ab\r"), LineEnds::Cr) << "a lone CR at the end";
  EXPECT_EQ(document::DetectLineEnds(u"ab"), LineEnds::Lf);
}

}  // namespace

#include "document/StringBuilder.h"

namespace {

// Length counts UTF-16 units: three Cyrillic letters, two for the emoji and one for x make 6.
// Appending an empty string leaves the length at 0.
TEST(StringBuilder, AppendsInOrderAndCountsCodeUnits) {
  tvx::document::cStringBuilder b;
  EXPECT_EQ(b.Length(), 0);
  EXPECT_TRUE(b.ToString().isEmpty());
  b.Append(u"");
  EXPECT_EQ(b.Length(), 0);
  b.Append(u"абв");
  b.Append(u"😀x");  // a surrogate pair counts as two units
  EXPECT_EQ(b.ToString(), QStringLiteral("абв😀x"));
  EXPECT_EQ(b.Length(), 6);
}

}  // namespace
