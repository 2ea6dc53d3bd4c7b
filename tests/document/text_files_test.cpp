// Whole text files: the reader, the writer's four modes, and the size text.
#include <gtest/gtest.h>
#include "SourceDataDir.h"

#include <QFile>
#include <QLocale>

#include <optional>

#include "TestSupport.h"
#include "document/TextFiles.h"
#include "encodings/EncodingTable.h"
#include "platform/IcuConvert.h"

using namespace tvx;

namespace {

// Returns the string's UTF-16 code units as raw bytes in memory order, two bytes per unit and
// without a mark; the expectations put the FF FE mark in front of it themselves.
QByteArray utf16(const QString& text) {
  return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// Each test starts from a temporary home with thread code page 1251 and the encoding table loaded
// from the source tree's MultiCode.ini, so the rows for the WIN, DOS and UTF-8 kinds exist.
class TextFilesTest : public testsupport::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    state_.threadLcid = 1049;
    state_.threadAnsiCodePage = 1251;
    state_.multiCodePath = QStringLiteral(TAVRINOX_SOURCE_DATA_DIR "/MultiCode.ini");
    encodings::InitEncodingTable(state_, QString());
    // ASSERT stops the test here, because every row lookup below depends on language group 0
    // having loaded.
    ASSERT_TRUE(encodings::LoadLanguageGroup(state_, 0));
  }
  // Gives the table row index for an encoding kind; tests that need the row check that it is not
  // negative.
  int row(int kind) const { return encodings::FindRowByKind(state_, kind); }

  encodings::EncodingState state_;
};

// ---------------------------------------------------------------- writer

struct WriteCase {
  const char* name;
  // Bytes to put in the file before writing; the file is left absent when this is empty.
  std::optional<QByteArray> before;  // nullopt: no file
  QString text;
  int mode;
  bool crOnly;
  int codePage;
  QByteArray after;
};

// The cases fix the modes. Modes 0 and 1 replace the whole file, even a longer one. Mode 2 appends
// and creates a missing file. Mode 3 also appends, but first adds a line end if the file already
// has content. crOnly turns every CRLF into a lone CR, including the one mode 3 adds. Code page
// 1200 writes the FF FE mark only when the file starts from nothing.
TEST_F(TextFilesTest, WriterModesLineEndsAndTheUnicodeMark) {
  const QString ru = QStringLiteral("Привет\r\nмир");
  const QByteArray ru1251 = platform::encodeCodePage(ru, 1251);
  const QByteArray mark("\xFF\xFE", 2);
  const WriteCase cases[] = {
      {"replace", QByteArray("old text that is longer"), ru, 0, false, 1251, ru1251},
      {"replace a missing file", std::nullopt, ru, 1, false, 1251, ru1251},
      {"append", QByteArray("a"), QStringLiteral("b"), 2, false, 1251, "ab"},
      {"append creates", std::nullopt, QStringLiteral("b"), 2, false, 1251, "b"},
      {"append on a new line", QByteArray("a"), QStringLiteral("b"), 3, false, 1251, "a\r\nb"},
      {"new line, empty file", QByteArray(""), QStringLiteral("b"), 3, false, 1251, "b"},
      {"new line, missing file", std::nullopt, QStringLiteral("b"), 3, false, 1251, "b"},
      {"CR only", QByteArray("a"), QStringLiteral("x\r\ny\r\n"), 3, true, 1251, "a\rx\ry\r"},
      {"CR only, replace", QByteArray("a"), QStringLiteral("x\r\ny"), 1, true, 1251, "x\ry"},
      {"UTF-8 keeps every character", std::nullopt, QStringLiteral("中文 ё"), 1, false, 65001,
       QStringLiteral("中文 ё").toUtf8()},
      {"Unicode, new file", std::nullopt, QStringLiteral("Я\r\n"), 1, false, 1200, mark + utf16(QStringLiteral("Я\r\n"))},
      {"Unicode, replaced", mark + utf16(QStringLiteral("old")), QStringLiteral("Я"), 1, false, 1200,
       mark + utf16(QStringLiteral("Я"))},
      {"Unicode, appended: no second mark", mark + utf16(QStringLiteral("a")), QStringLiteral("b"), 2, false, 1200,
       mark + utf16(QStringLiteral("ab"))},
      {"Unicode, new line", mark + utf16(QStringLiteral("a")), QStringLiteral("b"), 3, false, 1200,
       mark + utf16(QStringLiteral("a\r\nb"))},
      {"Unicode, appended to a missing file", std::nullopt, QStringLiteral("b"), 3, false, 1200,
       mark + utf16(QStringLiteral("b"))},
  };
  // Each case gets its own numbered file, so no case sees bytes left by an earlier one.
  int n = 0;
  for (const WriteCase& c : cases) {
    const QString file = path(QStringLiteral("w%1.txt").arg(n++));
    if (c.before) testsupport::writeAll(file, *c.before);
    QString error;
    EXPECT_TRUE(document::WriteTextFile(file, c.text, c.mode, c.crOnly, c.codePage, &error)) << c.name;
    EXPECT_TRUE(error.isEmpty()) << c.name;
    EXPECT_EQ(testsupport::readAll(file), c.after) << c.name;
  }
}

TEST_F(TextFilesTest, BytesWriterAndFailuresThatLoseNothing) {
  const QString file = path("bytes.txt");
  // Mode 1 with crOnly false writes the bytes as they are.
  ASSERT_TRUE(document::WriteFileBytes(file, "{\\rtf1 x}\r\n", 1, false));
  // Mode 3 adds a separator even though the file already ends in CRLF. crOnly changes only the new
  // bytes, so the result is the old CRLF, then CR, y, CR, z.
  ASSERT_TRUE(document::WriteFileBytes(file, "y\r\nz", 3, true));
  EXPECT_EQ(testsupport::readAll(file), QByteArray("{\\rtf1 x}\r\n\ry\rz"));

  // A folder in the way: every mode fails with a description, and the folder stays.
  QDir().mkpath(path("folder/inner"));
  // The folder must survive all four modes, so no mode removes the target before the write has
  // succeeded.
  for (int mode = 0; mode <= 3; ++mode) {
    QString error;
    EXPECT_FALSE(document::WriteTextFile(path("folder"), QStringLiteral("x"), mode, false, 1251, &error)) << mode;
    EXPECT_FALSE(error.isEmpty()) << mode;
    EXPECT_TRUE(QFileInfo(path("folder/inner")).isDir()) << mode;
  }
  QString error;
  EXPECT_FALSE(document::WriteTextFile(path("no/such/folder/x.txt"), QStringLiteral("x"), 1, false, 1251, &error));
  EXPECT_FALSE(error.isEmpty());
  // path("no") is a prefix of the full file path, so this passes only if the message leaves out
  // the folder part of the path.
  EXPECT_FALSE(error.contains(path("no"))) << "the message names the file itself: " << error.toStdString();
  // Appending creates a missing file but not missing folders.
  EXPECT_FALSE(document::WriteTextFile(path("no/such/folder/x.txt"), QStringLiteral("x"), 2, false, 1251, &error));
}

TEST_F(TextFilesTest, FirstCharacterLost) {
  // firstLost holds the first character the code page cannot represent, and 0 when every character
  // fits.
  const auto firstLost = [](const QString& text, int codePage) {
    document::EncodedText encoded;
    EXPECT_TRUE(document::EncodeText(text, document::LineEnds::CrLf, codePage, encoded));
    return encoded.firstLost;
  };
  EXPECT_EQ(firstLost(QStringLiteral("Привет"), 1251), 0u);
  EXPECT_EQ(firstLost(QStringLiteral("Привет 中文"), 1251), char32_t(U'中'));
  EXPECT_EQ(firstLost(QStringLiteral("Привет 中文"), 1200), 0u);
}

// ---------------------------------------------------------------- reader

TEST_F(TextFilesTest, ReaderRecognisesTheUnicodeMarkWhenAutomaticOrForTheInsertDialog) {
  const QString file = path("u.txt");
  testsupport::writeAll(file, QByteArray("\xFF\xFE", 2) + utf16(QStringLiteral("Я и 中")));
  const int dos = row(encodings::kKindDos);
  ASSERT_GE(dos, 0);

  int encoding = -1;
  bool unicode = false;
  bool ok = false;
  // With encoding -1 (automatic), the mark makes the reader decode UTF-16 and drop the mark. It
  // also sets the unicode flag and moves the encoding to the WIN row.
  EXPECT_EQ(document::ReadTextFile(file, encoding, state_, &unicode, nullptr, false, &ok), QStringLiteral("Я и 中"));
  EXPECT_TRUE(ok);
  EXPECT_TRUE(unicode);
  EXPECT_EQ(encoding, row(encodings::kKindWin));

  encoding = dos;
  // For the insert dialog the mark wins even over an explicit DOS row.
  EXPECT_EQ(document::ReadTextFile(file, encoding, state_, &unicode, nullptr, /*forInsert=*/true),
            QStringLiteral("Я и 中"));
  EXPECT_TRUE(unicode);

  // A chosen code page outside the insert dialog is taken at its word. (The flag is also
  // the caller's declaration, so it is cleared first.)
  encoding = dos;
  unicode = false;
  const QString asDos = document::ReadTextFile(file, encoding, state_, &unicode);
  EXPECT_FALSE(unicode);
  EXPECT_EQ(encoding, dos);
  // Without the mark check, the whole file, both mark bytes included, is decoded as code page 866.
  EXPECT_EQ(asDos, platform::decodeCodePage(testsupport::readAll(file), 866));
}

TEST_F(TextFilesTest, ReaderDecodesWithTheRowsCodePage) {
  const QString ru = QStringLiteral("Съешь ещё\r\nэтих булок");
  struct Case {
    const char* name;
    int kind;  // -1: automatic
    QByteArray bytes;
    QString text;
    // kRowRtf is compared directly because it is not looked up by kind.
    int rowAfter;  // kind of the row after the read; -2: the RTF row
  } cases[] = {
      {"automatic is the WIN row", -1, platform::encodeCodePage(ru, 1251), ru, encodings::kKindWin},
      {"DOS", encodings::kKindDos, platform::encodeCodePage(ru, 866), ru, encodings::kKindDos},
      {"UTF-8 drops its mark and keeps every character", encodings::kKindUtf8,
       "\xEF\xBB\xBF" + QStringLiteral("中文 ё").toUtf8(), QStringLiteral("中文 ё"), encodings::kKindUtf8},
      {"automatic finds RTF", -1, "{\\rtf1\\ansi x}", QStringLiteral("{\\rtf1\\ansi x}"), -2},
  };
  for (const Case& c : cases) {
    const QString file = path("r.txt");
    testsupport::writeAll(file, c.bytes);
    // Negative kinds mean automatic, which the reader takes as encoding -1.
    int encoding = c.kind < 0 ? -1 : row(c.kind);
    bool unicode = false;
    QString error;
    EXPECT_EQ(document::ReadTextFile(file, encoding, state_, &unicode, &error), c.text) << c.name;
    EXPECT_TRUE(error.isEmpty()) << c.name;
    // None of these files is UTF-16, so the flag stays false even when the reader picks the row
    // itself.
    EXPECT_FALSE(unicode) << c.name;
    EXPECT_EQ(encoding, c.rowAfter == -2 ? encodings::kRowRtf : row(c.rowAfter)) << c.name;
  }

  // A caller that declares UTF-16 gets it read so, mark or not.
  testsupport::writeAll(path("d.txt"), utf16(QStringLiteral("ёж")));
  int encoding = row(encodings::kKindWin);
  // A caller that sets unicode to true gets UTF-16 decoding, whatever row is chosen and whether or
  // not there is a mark.
  bool unicode = true;
  EXPECT_EQ(document::ReadTextFile(path("d.txt"), encoding, state_, &unicode), QStringLiteral("ёж"));
  EXPECT_TRUE(unicode);
}

// Each failure gives an empty result and ok false. The error is a description followed by a number
// in parentheses and a full stop; each kind of target has its own number.
TEST_F(TextFilesTest, ReaderRefusesWhatIsNotAReadableFile) {
  QDir().mkpath(path("folder"));
  struct Case {
    QString file;
    QString numberTail;
  } cases[] = {
      {path("missing.txt"), QStringLiteral("(2).")},
      {path("folder"), QStringLiteral("(21).")},
      {QStringLiteral("/dev/null"), QStringLiteral("(22).")},
  };
  for (const Case& c : cases) {
    int encoding = -1;
    QString error;
    bool ok = true;
    EXPECT_TRUE(document::ReadTextFile(c.file, encoding, state_, nullptr, &error, false, &ok).isEmpty());
    EXPECT_FALSE(ok) << c.file.toStdString();
    EXPECT_TRUE(error.endsWith(c.numberTail)) << c.file.toStdString() << ": " << error.toStdString();
    // The plus one makes sure at least one character of description comes before the number.
    EXPECT_GT(error.size(), c.numberTail.size() + 1) << "a description comes first";
  }
  // An empty file is read, as nothing.
  testsupport::writeAll(path("empty.txt"), "");
  int encoding = -1;
  bool ok = false;
  // An empty file gives empty text like a failure does, so only ok tells the two apart.
  EXPECT_TRUE(document::ReadTextFile(path("empty.txt"), encoding, state_, nullptr, nullptr, false, &ok).isEmpty());
  EXPECT_TRUE(ok);
}

// ---------------------------------------------------------------- size text

class SizeTextTest : public ::testing::Test {
 protected:
  // Pins the default locale to US English so separators are predictable. previous_ is built from
  // the default in force when the fixture is created, and TearDown puts it back.
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  void TearDown() override { QLocale::setDefault(previous_); }
  QLocale previous_;
};

// Below 1024 bytes only the grouped count is shown. Otherwise the digits after the point drop as
// the value grows: 2.50KB, 10.0KB, 100KB. 10239 bytes is 9.999KB yet shows as 10.00KB, so the
// digit count is chosen before rounding. Once a value reaches 1000 of a unit, the next unit takes
// over, so 1,024,000 bytes gives 0.98MB. GB is the largest unit, so 5 << 40 bytes shows as
// 5120.00GB.
TEST_F(SizeTextTest, UnitsAndDigitsByMagnitude) {
  const struct {
    qint64 bytes;
    const char* text;
  } cases[] = {
      {0, "0 bytes"},
      {1023, "1,023 bytes"},
      {1024, "1.00KB (1,024 bytes)"},
      {2560, "2.50KB (2,560 bytes)"},
      {10239, "10.00KB (10,239 bytes)"},
      {10240, "10.0KB (10,240 bytes)"},
      {102400, "100KB (102,400 bytes)"},
      {999 * 1024, "999KB (1,022,976 bytes)"},
      {1023 * 1024, "1.00MB (1,047,552 bytes)"},
      {1000 * 1024, "0.98MB (1,024,000 bytes)"},
      {1572864, "1.50MB (1,572,864 bytes)"},
      {10000 * 1024, "9.8MB (10,240,000 bytes)"},
      {100000 * 1024, "98MB (102,400,000 bytes)"},
      {qint64(1000000) * 1024, "0.95GB (1,024,000,000 bytes)"},
      {qint64(5) << 40, "5120.00GB (5,497,558,138,880 bytes)"},
  };
  for (const auto& c : cases) EXPECT_EQ(document::SizeText(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
}

TEST_F(SizeTextTest, SeparatorsFollowTheLocale) {
  // The default set here is also undone by TearDown.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // Under German the decimal point becomes a comma and the grouping becomes dots, while the word
  // bytes stays in English.
  EXPECT_EQ(document::SizeText(2560), QStringLiteral("2,50KB (2.560 bytes)"));
  EXPECT_EQ(document::SizeText(1023), QStringLiteral("1.023 bytes"));
}

}  // namespace
