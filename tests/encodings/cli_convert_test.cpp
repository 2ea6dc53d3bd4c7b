// tavrinox-cli convert, run as the real program.
#include <gtest/gtest.h>
#include "BuiltPrograms.h"

#include <QDir>
#include <QProcess>

#include "TestSupport.h"

namespace {

// Holds the result of one run. exitCode stays -1 when the process did not exit normally, so a
// crash cannot match an expected code.
struct CliRun {
  int exitCode = -1;
  QByteArray out;
  QString err;
};

// "Щука ёж\r\n" in each charset.
const struct Sample {
  const char* charset;
  QByteArray bytes;
} kSamples[] = {
    {"windows-1251", "\xD9\xF3\xEA\xE0 \xB8\xE6\r\n"},
    {"IBM866", "\x99\xE3\xAA\xA0 \xF1\xA6\r\n"},
    {"KOI8-R", "\xFD\xD5\xCB\xC1 \xA3\xD6\r\n"},
    {"x-mac-cyrillic", "\x99\xF3\xEA\xE0 \xDE\xE6\r\n"},
    {"UTF-8", "\xD0\xA9\xD1\x83\xD0\xBA\xD0\xB0 \xD1\x91\xD0\xB6\r\n"},
    {"UTF-16LE", QByteArray("\x29\x04\x43\x04\x3A\x04\x30\x04\x20\x00\x51\x04\x36\x04\x0D\x00\x0A\x00", 18)},
};

// Copies the QString's UTF-16 code units as raw bytes, two per unit, in the host's byte order.
QByteArray utf16le(const QString& text) {
  return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

class CliConvertTest : public testsupport::TempHomeTest {
 protected:
  // Starts the built tavrinox-cli with "convert" and args, with a fixed locale and TAVRINOX_HOME
  // pointing at the test home. Input, if any, goes to standard input. The write channel is closed
  // either way, so a program reading "-" reaches the end.
  CliRun run(const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "ru_RU.UTF-8");  // the thread locale decides the detection group
    env.insert("TAVRINOX_HOME", home());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TAVRINOX_CLI), QStringList{"convert"} + args);
    EXPECT_TRUE(p.waitForStarted());
    if (!input.isEmpty()) p.write(input);
    p.closeWriteChannel();
    // A run may take up to 60 seconds, which leaves room for the multi-megabyte conversions below.
    EXPECT_TRUE(p.waitForFinished(60000));
    CliRun r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
  }
  // Writes bytes to a file in the test home and returns its path.
  QString file(const char* name, const QByteArray& bytes) {
    const QString p = path(name);
    testsupport::writeAll(p, bytes);
    return p;
  }
};

TEST_F(CliConvertTest, RoundTripsThroughEveryCharset) {
  // kSamples[4] is the UTF-8 sample, and every conversion starts from it.
  const QByteArray utf8 = kSamples[4].bytes;
  const QString source = file("source.txt", utf8);
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(s.charset);
    const QString converted = path("converted.bin");
    // With -o the result goes to the file, and a successful run prints nothing on either stream.
    CliRun r = run({"--from", "UTF-8", "--to", s.charset, source, "-o", converted});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    EXPECT_EQ(testsupport::readAll(converted), s.bytes);

    // Without -o the result goes to standard output. The target name is given in lower case here,
    // and it must still be accepted.
    r = run({"--from", s.charset, "--to", "utf-8", converted});  // to standard output
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, utf8);
  }
  // Code-page numbers work as well as names, and standard input as a file.
  CliRun r = run({"--from", "65001", "--to", "866", "-"}, utf8);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, kSamples[1].bytes);
}

TEST_F(CliConvertTest, LargeFilesStreamAcrossBlocks) {
  // Three-byte and four-byte characters fall across every 1 MiB block boundary somewhere.
  QString text;
  // The line mixes two-, three- and four-byte UTF-8 characters. It is repeated past 3.5 million
  // units, so block boundaries fall inside different characters.
  const QString line = QStringLiteral("Съешь ещё этих мягких булок € 😀 漢字\n");
  while (text.size() < 3'500'000) text += line;
  const QString source = file("big.txt", text.toUtf8());
  const QString out16 = path("big16.txt");
  CliRun r = run({"--from", "UTF-8", "--to", "UTF-16LE", source, "-o", out16});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  // Comparing with == inside EXPECT_TRUE reports a mismatch without printing two multi-megabyte
  // values.
  EXPECT_TRUE(testsupport::readAll(out16) == utf16le(text));

  r = run({"--from", "UTF-16LE", "--to", "UTF-8", out16});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out == text.toUtf8());
}

TEST_F(CliConvertTest, AutomaticSourceEncoding) {
  // The detection table is written into this test's home. No --from is given below, so the program
  // must choose the source encoding itself.
  testsupport::writeAll(path("MultiCode.ini"),
                        "[1049]\r\nScanLen=4096\r\nScanCount=3\r\n0=20866\r\n"
                        "1251=1;224;238;229\r\n866=1;160;174;165\r\n20866=1;193;207;197\r\n");
  // The expected UTF-8 result is the same line repeated 20 times.
  const QString text = QStringLiteral("молоко и сметана, а не вода\r\n").repeated(20);
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"KOI8-R by its letters", "\xCD\xCF\xCC\xCF\xCB\xCF \xC9 \xD3\xCD\xC5\xD4\xC1\xCE\xC1, \xC1 \xCE\xC5 "
                               "\xD7\xCF\xC4\xC1\r\n"},
      {"windows-1251 by its letters", "\xEC\xEE\xEB\xEE\xEA\xEE \xE8 \xF1\xEC\xE5\xF2\xE0\xED\xE0, \xE0 "
                                      "\xED\xE5 \xE2\xEE\xE4\xE0\r\n"},
      {"UTF-16 by its byte-order mark", "\xFF\xFE" + utf16le(QStringLiteral("молоко и сметана, а не вода\r\n"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A byte-order mark is kept once at the head, and the body after it is repeated 20 times, as
    // for the other cases.
    QByteArray bytes = c.bytes.startsWith("\xFF\xFE") ? c.bytes.left(2) : QByteArray();
    const QByteArray body = c.bytes.mid(bytes.size());
    for (int i = 0; i < 20; ++i) bytes += body;
    CliRun r = run({"--to", "UTF-8", file("auto.txt", bytes)});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(r.out), text) << "the byte-order mark marks the encoding and is dropped";
  }
}

TEST_F(CliConvertTest, ErrorsGiveOneLineAndLeaveTheOutputAlone) {
  const QString source = file("source.txt", kSamples[4].bytes);
  QDir().mkpath(path("folder"));
  const struct {
    const char* what;
    QStringList args;
    int exitCode;
    const char* mentions;
  } cases[] = {
      {"missing file", {"--to", "IBM866", path("absent.txt")}, 1, "absent.txt"},
      {"input is a folder", {"--to", "IBM866", path("folder")}, 1, "folder"},
      {"unknown code page", {"--to", "klingon", source}, 2, "klingon"},
      {"code page not available", {"--from", "12345", "--to", "UTF-8", source}, 2, "12345"},
      {"no target", {source}, 2, "--to"},
      {"no input", {"--to", "UTF-8"}, 2, "input"},
      {"unknown option", {"--to", "UTF-8", "--fast", source}, 2, "--fast"},
      {"output folder missing", {"--to", "UTF-8", source, "-o", path("no/such/out.txt")}, 1, "out.txt"},
      {"output is a folder", {"--to", "UTF-8", source, "-o", path("folder")}, 1, "folder"},
  };
  // Every failing run is pointed at this file with -o unless the case names its own output. Its
  // contents must stay "keep me" after each run.
  const QString existing = file("existing.txt", "keep me");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QStringList args = c.args;
    if (!args.contains("-o")) args << "-o" << existing;
    const CliRun r = run(args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_TRUE(r.out.isEmpty());
    // Each error is exactly one line on standard error, ending in a newline.
    EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith(u'\n'));
    EXPECT_TRUE(r.err.contains(QLatin1String(c.mentions))) << r.err.toStdString();
    EXPECT_EQ(testsupport::readAll(existing), QByteArray("keep me"));
  }
  // Nothing but the files the test made: no temporary file stayed behind.
  EXPECT_EQ(QDir(home()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList{"existing.txt", "source.txt"}));
}

TEST_F(CliConvertTest, LostCharactersAreReported) {
  // The test expects all three characters, two € and one ¢, to be lost in IBM866. The run must
  // exit with 3, name the count and the first lost one, U+20AC, on standard error, and still write
  // '?' in their places.
  const QString source = file("euro.txt", "1\xE2\x82\xAC = 100\xC2\xA2, \xE2\x82\xAC!");  // "1€ = 100¢, €!"
  const QString out = path("out.txt");
  const CliRun r = run({"--from", "UTF-8", "--to", "IBM866", source, "-o", out});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(u"3 character")) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(u"U+20AC")) << r.err.toStdString();
  EXPECT_EQ(testsupport::readAll(out), QByteArray("1? = 100?, ?!"));
}

TEST_F(CliConvertTest, ConvertsInPlace) {
  const QString source = file("inplace.txt", kSamples[0].bytes.repeated(1000));
  // Input and output are the same path, so the whole input must be read before the output replaces
  // the file.
  const CliRun r = run({"--from", "windows-1251", "--to", "KOI8-R", source, "-o", source});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(testsupport::readAll(source), kSamples[2].bytes.repeated(1000));
}

}  // namespace
