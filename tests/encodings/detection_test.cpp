// Encoding detection: the fixed rules, the frequency count and the table loading, on
// small hand-made tables; then the shipped tables on a few real sentences.
#include <QByteArray>
#include "SourceDataDir.h"
#include <QDir>
#include <QFileInfo>
#include <QString>

#include "TestSupport.h"
#include "encodings/Detection.h"
#include "encodings/EncodingTable.h"
#include "platform/IcuConvert.h"

using namespace tvx::encodings;

namespace {

// The rows of a Russian group: fixed rows 0-5, WIN, DOS, DOS+, MAC, KOI8-R.
std::vector<EncodingRow> russianRows() {
  return {{1251, kKindSystem, -1, 0}, {0, kKindRtf, 3, 0},      {65000, kKindUtf7, 4, 0},
          {65001, kKindUtf8, 5, 0},   {0, kKindUnicode, -1, 0}, {0, kKindSeparator, -1, 0},
          {1251, kKindWin, 0, 0},     {866, kKindDos, 0, 0},    {866, kKindDosPlus, 0, 0},
          {10007, kKindMac, 0, 0},    {20866, kKindOther, 0, 0}};
}

// Small tables: WIN lists 1251 а б в (E0-E2), DOS 866 а б в (A0-A2), DOS+ two box bytes,
// MAC two capitals, KOI8-R а б (C1, C2); UTF-8 marks D0, UTF-7 "+B".
const char* const kTables =
    "[1049]\r\n0=20866\r\nScanLen=4096\r\nScanCount=4\r\n"
    "65000=4;43;66\r\n65001=5;208\r\n"
    "1251=1;224;225;226\r\n866=1;160;161;162\r\nDOSPL=1;176;177\r\n"
    "10007=1;128;129\r\n20866=1;193;194\r\n";

class DetectionTest : public testsupport::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    state.table = russianRows();
    state.languageGroups = {1049};
    state.currentGroup = 0;
    state.multiCodePath = path("MultiCode.ini");
    useTables(kTables);
  }
  void useTables(const QByteArray& ini) {
    testsupport::writeAll(state.multiCodePath, ini);
    state.detectionTablesStale = true;
  }
  int detect(const QByteArray& bytes, bool scanDosT = false) {
    return DetectEncoding(state, tables, bytes, scanDosT);
  }

  EncodingState state;
  DetectionTables tables;
};

struct Case {
  const char* name;
  QByteArray bytes;
  int expected;
};

TEST_F(DetectionTest, RulesAndCounts) {
  const Case cases[] = {
      {"empty file", "", kRowSystem},
      {"RTF head", "{\\rtf1 x", kRowRtf},
      {"RTF head in capitals, six bytes", "{\\RTF1", kRowRtf},
      {"five-byte RTF head alone is no RTF", "{\\rtf", kRowSystem},
      {"plain ASCII scores nothing", "hello world", kRowSystem},
      {"lone first CR is MAC before any count", "a\r\xe0\xe0\xe0\xa0", 9},
      {"CR LF first, a later lone CR is not examined", "a\r\nb\rc\xe0", 6},
      {"CR as the last byte of the sample stands alone", "ab\xe0\r", 9},
      {"WIN bytes", "\xe0\xe1 \xe2", 6},
      {"DOS bytes", "\xa0\xa1\xa2", 7},
      {"KOI8-R bytes", "\xc1\xc2", 10},
      {"tie between WIN and a further code page goes to WIN", "\xe0\xc1", 6},
      {"tie between DOS and MAC goes to DOS", "\xa0\x80", 7},
      {"UTF-8: mark, then the mark two places on", "x\xd0\xb0\xd0\xb1xxxx", kRowUtf8},
      {"UTF-8 letters, then a byte UTF-8 cannot have: counted", "\xd0\x90 \xd0\x90\xd0\x91\xe0xx", 6},
      {"UTF-8 without the marked lead byte: the whole sample decides", "stra\xc3\x9f\x65 \xce\x9f\xce\x94", kRowUtf8},
      {"one UTF-8 letter and a cut one", "xxx\xd0\x90\xd0", kRowUtf8},
      {"1251 whose letters repeat the mark two places on", "\xd0\xe0\xd0\xe0 xx", 6},
      {"UTF-8 with CR-only line ends is no MAC", "\xd0\xb0\r\xd0\xb1", kRowUtf8},
      {"UTF-8 whose sample ends inside a character", "\xd0\xb0\r\xe2\x80", kRowUtf8},
      {"UTF-8 cut after two of four bytes", "\xf0\x9f\x98\x80\r\xf0\x9f", kRowUtf8},
      {"lone CR, valid UTF-8 then a stray byte: MAC", "\xd0\xb0\r\xe0\xe0", 9},
      {"lone CR, only a cut character: MAC", "ab\r\xd0", 9},
      {"lone CR, a lead byte not at the end: MAC", "\xd0\xb0\r\xd0x", 9},
      {"UTF-7: blank, plus, B, no blank", "a +BD8-xxx", kRowUtf7},
      {"UTF-7: a plus at the very start never counts", "+BD8- +BD8-xxxx", kRowSystem},
      {"UTF-7: plus not after a blank", "a,+BD8-xxx", kRowSystem},
  };
  for (const Case& c : cases) EXPECT_EQ(detect(c.bytes), c.expected) << c.name;
}

TEST_F(DetectionTest, AByteListedByTwoRowsScoresOnlyForTheFirst) {
  // DOS lists E0 too. Three E0 and two A0: WIN 3, DOS 2; were E0 counted for both rows,
  // DOS would have 5.
  useTables("[1049]\r\nScanLen=99\r\nScanCount=3\r\n1251=1;224\r\n866=1;160;224\r\n");
  EXPECT_EQ(detect("\xe0\xe0\xe0\xa0\xa0"), 6);
}

TEST_F(DetectionTest, ScanDOStMovesTheDosScoreToDosPlus) {
  EXPECT_EQ(detect("\xa0\xa1\xa2", false), 7);
  EXPECT_EQ(detect("\xa0\xa1\xa2", true), 8);
  // DOS+ keeps its own pseudo-graphics points as well.
  EXPECT_EQ(detect("\xb0\xb1\xb0 \xa0", false), 8);
}

TEST_F(DetectionTest, WithoutValuesForRowsTwoAndThreeTheUtfRulesNeverFire) {
  useTables("[1049]\r\nScanLen=99\r\nScanCount=4\r\n1251=1;224\r\n");
  EXPECT_EQ(detect("x\xd0\xb0\xd0\xb1xxxx"), kRowSystem);
  EXPECT_EQ(detect("a +BD8-xxx"), kRowSystem);
  // Nor does valid UTF-8 outweigh a lone CR then.
  EXPECT_EQ(detect("\xd0\xb0\r\xd0\xb1"), 9);
}

TEST_F(DetectionTest, UnicodeTextSkipsEveryCr) {
  state.currentEncoding = kRowUnicode;
  EXPECT_EQ(detect("a\rb\r\xe0"), 6);
}

TEST_F(DetectionTest, ScanLenLimitsTheSampleAndTwoZerosFollowIt) {
  // Only four bytes are examined: the CR is the sample's last byte although LF follows
  // in the file, and the WIN bytes beyond it are not counted.
  useTables("[1049]\r\nScanLen=4\r\nScanCount=1\r\n1251=1;224\r\n866=1;160\r\n");
  EXPECT_EQ(detect("ab\xa0\r\n\xe0\xe0\xe0"), 9);
  EXPECT_EQ(detect("\xa0\xe0\xa0\xa0\xe0\xe0\xe0"), 7);
  // A negative ScanLen counts by its absolute value.
  useTables("[1049]\r\nScanLen=-2\r\nScanCount=1\r\n1251=1;224\r\n866=1;160\r\n");
  EXPECT_EQ(detect("\xe0\xa0\xa0\xa0"), 6);
  // ScanLen may cut a UTF-8 character; what follows the cut is not examined.
  useTables("[1049]\r\nScanLen=4\r\nScanCount=1\r\n65001=5;208\r\n");
  EXPECT_EQ(detect("\xd0\xb0\r\xd0\xff"), kRowUtf8);
  useTables("[1049]\r\nScanLen=5\r\nScanCount=1\r\n65001=5;208\r\n");
  EXPECT_EQ(detect("\xd0\xb0\r\xd0\xff"), 9);
}

TEST_F(DetectionTest, TableValuesAreParsedAsWritten) {
  // No ScanLen: one byte examined. ScanCount 2 splits "1;224;225;226" into three fields,
  // the last "225;226" is no number and is dropped. Unparsable and out-of-range values
  // are not stored; an unparsable mode switches the row off.
  useTables(
      "[1049]\r\nScanCount=2\r\n1251=1;224;225;226\r\n866=1;x;300\r\n10007=abc;128\r\n"
      "20866=1; 193 ;0\r\n");
  EXPECT_EQ(detect("\xe0\xe1"), 6);
  EXPECT_EQ(detect("\xe1\xe0"), kRowSystem);
  EXPECT_EQ(detect("\xc1"), 10);  // blanks around a value are allowed
  EXPECT_EQ(tables.scanLen, 1);
  EXPECT_EQ(tables.weights[6], (std::vector<int>{0, 224, 0}));
  EXPECT_EQ(tables.weights[7], (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(state.table[9].detectionMode, -1);
  EXPECT_EQ(state.table[1].detectionMode, 3);  // RTF reads key "0", missing here
}

TEST_F(DetectionTest, RtfRowTakesTheFirstFurtherCodePageAsItsMode) {
  LoadDetectionTables(state, tables);
  EXPECT_EQ(state.table[kRowRtf].detectionMode, 20866);
  EXPECT_FALSE(state.detectionTablesStale);
}

TEST_F(DetectionTest, UnavailableRowsAndModeMinusOneRowsAreSkipped) {
  state.table[6].unavailable = 1;
  EXPECT_EQ(detect("\xe0\xe0\xa0"), 7);
  state.table[7].detectionMode = -1;
  state.detectionTablesStale = true;
  EXPECT_EQ(detect("\xa0\xa0\xa0"), kRowSystem);
}

TEST_F(DetectionTest, TablesReloadOnlyWhenMarkedStale) {
  EXPECT_EQ(detect("\xe0"), 6);
  testsupport::writeAll(state.multiCodePath, "[1049]\r\nScanLen=9\r\n866=1;224\r\n");
  EXPECT_EQ(detect("\xe0"), 6);  // the loaded tables stay until a group change
  state.detectionTablesStale = true;
  EXPECT_EQ(detect("\xe0"), 7);
}

TEST_F(DetectionTest, AllCodePagesDetectOnlyRtf) {
  state.currentGroup = -1;
  EXPECT_EQ(detect("{\\rtf1 x"), kRowRtf);
  EXPECT_EQ(detect("a\rb"), kRowSystem);
  EXPECT_EQ(detect("\xe0\xe0\xe0"), kRowSystem);
}

TEST_F(DetectionTest, MissingDataFileGivesSystemForText) {
  state.multiCodePath = path("absent.ini");
  state.detectionTablesStale = true;
  EXPECT_EQ(detect("\xe0\xe1\xe2"), kRowSystem);
  // No ScanLen means one byte: only a CR at the very start is still seen.
  EXPECT_EQ(detect("a\rb"), kRowSystem);
  EXPECT_EQ(detect("\rab"), 9);
}

TEST_F(DetectionTest, ATableWithoutRowNineGivesItsMacRow) {
  state.table.resize(7);  // fixed rows and WIN only
  EXPECT_EQ(detect("a\rb"), kRowSystem);
  state.table.push_back({10007, kKindMac, 0, 0});  // MAC directly after WIN
  EXPECT_EQ(detect("a\rb"), 7);
}

// ---- RTF by extension and the automatic-detection command ----------------------------

TEST(RtfExtensionRule, RemembersAndGivesBack) {
  RtfExtensionMemory memory;
  EXPECT_EQ(ApplyRtfExtensionRule(memory, "RtF", 7, 6, false), kRowRtf);
  EXPECT_TRUE(memory.active);
  // A later text with its encoding chosen keeps it; the memory waits.
  EXPECT_EQ(ApplyRtfExtensionRule(memory, "txt", 3, 6, false), 3);
  EXPECT_TRUE(memory.active);
  // The next automatic one gets the remembered row back and clears the memory.
  EXPECT_EQ(ApplyRtfExtensionRule(memory, "txt", kRowAutomatic, 6, false), 7);
  EXPECT_FALSE(memory.active);
  EXPECT_EQ(ApplyRtfExtensionRule(memory, "txt", kRowAutomatic, 6, false), kRowAutomatic);
}

TEST(RtfExtensionRule, AutomaticEncodingRemembersTheLastRowAndScanCodeKeepsDetection) {
  RtfExtensionMemory memory;
  EXPECT_EQ(ApplyRtfExtensionRule(memory, "rtf", kRowAutomatic, 9, true), kRowRtf);
  EXPECT_EQ(memory.rememberedRow, 9);
  EXPECT_EQ(ApplyRtfExtensionRule(memory, "htm", kRowAutomatic, 9, true), kRowAutomatic);
  EXPECT_FALSE(memory.active);
}

TEST(AutoDetectCommand, FallsBackWhenNothingWasDetected) {
  EncodingState state;
  state.currentEncoding = 7;
  const int remembered = BeginAutoDetect(state);
  EXPECT_EQ(state.currentEncoding, kRowAutomatic);
  EXPECT_EQ(FinishAutoDetect(state, remembered), 7);
  EXPECT_EQ(state.currentEncoding, 7);

  BeginAutoDetect(state);
  state.currentEncoding = 10;  // the reopen detected KOI8-R
  EXPECT_EQ(FinishAutoDetect(state, remembered), 10);
}

// The encoding a file would take over from the document before it.
TEST_F(DetectionTest, AnInheritedEncodingGivesWayOnlyToWhatThePlainlyOtherTextIs) {
  const QByteArray utf8 = QStringLiteral("Привет").toUtf8();
  const QByteArray cp1251 = tvx::platform::encodeCodePage(QStringLiteral("Привет"), 1251);
  const struct {
    const char* name;
    int inherited;
    QByteArray head;
    int expected;
  } cases[] = {
      {"UTF-8 text after WIN", 6, utf8, kRowUtf8},
      {"UTF-8 text cut inside its last letter", 7, utf8.chopped(1), kRowUtf8},
      {"1251 text after UTF-8 is detected", kRowUtf8, cp1251, kRowAutomatic},
      {"ASCII after UTF-8 stays UTF-8", kRowUtf8, "plain", kRowUtf8},
      {"ASCII after WIN stays WIN", 6, "plain", 6},
      {"1251 text after KOI8-R stays KOI8-R", 10, cp1251, 10},
      {"8-bit text after UTF-7 is detected", kRowUtf7, cp1251, kRowAutomatic},
      {"ASCII after UTF-7 stays UTF-7", kRowUtf7, "a +BD8-", kRowUtf7},
      {"no UTF-16 mark after Unicode: detected", kRowUnicode, "p\0l\0", kRowAutomatic},
      {"the UTF-16 mark after Unicode", kRowUnicode, QByteArray("\xFF\xFEp\0", 4), kRowUnicode},
      {"plain text after RTF is detected", kRowRtf, "plain text", kRowAutomatic},
      {"an RTF head after RTF", kRowRtf, "{\\rtf1 x}", kRowRtf},
      {"an empty file keeps what it inherits", kRowUtf8, "", kRowUtf8},
  };
  for (const auto& c : cases) EXPECT_EQ(InheritedEncoding(state, c.head, c.inherited), c.expected) << c.name;

  // With all code pages there is no detection to fall back on: RTF by its head, else System.
  state.currentGroup = -1;
  EXPECT_EQ(InheritedEncoding(state, cp1251, kRowUtf8), kRowSystem);
  EXPECT_EQ(InheritedEncoding(state, "{\\rtf1 \xe0}", kRowUtf8), kRowRtf);
  EXPECT_EQ(InheritedEncoding(state, utf8, 6), kRowUtf8);
}

// ---- The shipped tables on real sentences ---------------------------------------------

class ShippedTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state.threadLcid = 1049;
    state.threadAnsiCodePage = 1251;
    state.multiCodePath = QStringLiteral(TAVRINOX_SOURCE_DATA_DIR) + "/MultiCode.ini";
    ASSERT_TRUE(QFileInfo(state.multiCodePath).isFile()) << "data/MultiCode.ini is missing";
    InitEncodingTable(state, QString());
    ASSERT_TRUE(LoadLanguageGroup(state, 0));
  }
  EncodingState state;
  DetectionTables tables;
};

TEST_F(ShippedTablesTest, FiveEncodingsOfOneHundredCharacters) {
  const QString texts[] = {
      QStringLiteral("Утром мы вышли из домов рано, пока город ещё спал.\n"
                     "На улицах было тихо, и только ветер гонял листья."),
      QStringLiteral("Книжка лежала на столе открытой, как будто её читали\n"
                     "минуту назад. Рядом стояла чашка остывшего чая."),
      QStringLiteral("Программа проверяет кодировку файлов по первым байтам\n"
                     "и выбирает ту, в которой текст читается верно."),
  };
  struct Target {
    int codePage;
    const char* lineEnd;
    int row;
  };
  const Target targets[] = {{1251, "\r\n", 6}, {866, "\r\n", 7}, {20866, "\r\n", 10},
                            {65001, "\r\n", kRowUtf8}, {65001, "\r", kRowUtf8},
                            {10007, "\r", 9}};
  for (const QString& text : texts) {
    ASSERT_EQ(text.size(), 100);
    for (const Target& t : targets) {
      QString withEnds = text;
      withEnds.replace(u'\n', QString::fromLatin1(t.lineEnd));
      const QByteArray bytes = tvx::platform::encodeCodePage(withEnds, t.codePage);
      state.currentEncoding = kRowAutomatic;
      EXPECT_EQ(DetectEncoding(state, tables, bytes, false), t.row)
          << "code page " << t.codePage << ": " << text.left(20).toStdString();
    }
  }
}

// Short texts whose bytes the count used to give to the wrong row: UTF-8 is what is valid
// UTF-8 as a whole, whatever its letters.
TEST_F(ShippedTablesTest, Utf8IsDecidedByTheWholeSample) {
  const struct {
    QString text;
    int codePage;
  } cases[] = {
      {QStringLiteral("Рыба, рак и редис."), 1251},
      {QStringLiteral("Родина. Рубль. Рим."), 1251},
      {QStringLiteral("straße … ΟΔΥΣΣΕΥΣ\r\nzwei"), 65001},
      {QStringLiteral("café déjà vu"), 65001},
  };
  for (const auto& c : cases) {
    state.currentEncoding = kRowAutomatic;
    const int row = DetectEncoding(state, tables, tvx::platform::encodeCodePage(c.text, c.codePage), false);
    // System is the group's ANSI code page here, as WIN is.
    EXPECT_EQ(state.table[size_t(row)].codePage, c.codePage) << c.text.toStdString();
  }
}

}  // namespace
