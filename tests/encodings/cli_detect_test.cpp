// tavrinox-cli detect: one line per file with the shipped tables, errors per file.
#include <QString>
#include <QTextStream>

#include "TestSupport.h"
#include "encodings/CliCommands.h"
#include "platform/IcuConvert.h"

namespace {

class CliDetectTest : public testsupport::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    // The default group is the thread locale's: make it Russian whatever the machine.
    oldLcAll_ = qgetenv("LC_ALL");
    qputenv("LC_ALL", "C");
  }
  void TearDown() override {
    qputenv("LC_ALL", oldLcAll_);
    TempHomeTest::TearDown();
  }
  QString file(const QString& name, const QByteArray& bytes) {
    const QString p = path(name);
    testsupport::writeAll(p, bytes);
    return p;
  }
  int run(const QStringList& args) {
    out.clear();
    err.clear();
    QTextStream o(&out), e(&err);
    const int status = tvx::encodings::RunDetectCommand(args, o, e);
    o.flush();
    e.flush();
    return status;
  }
  QString out, err;

 private:
  QByteArray oldLcAll_;
};

const QString kText = QStringLiteral(
    "Когда-то здесь стоял старый дом, а теперь растёт сад.\n"
    "Весной в нём цветут яблони, и пчёлы гудят до вечера.\n");

QByteArray encoded(int codePage, const char* lineEnd) {
  QString t = kText;
  t.replace(u'\n', QString::fromLatin1(lineEnd));
  return tvx::platform::encodeCodePage(t, codePage);
}

// Typeset text: guillemets, dashes, the ellipsis and the number sign lie in the byte range
// of UTF-8's continuation bytes in windows-1251.
QByteArray typeset(int codePage) {
  return tvx::platform::encodeCodePage(
      QStringLiteral("«Цитата» — это текст… № 5, и «ещё» раз.\r\nПриказ № 12 — «о порядке»."), codePage);
}

TEST_F(CliDetectTest, OneLinePerFileWithTheCharsetName) {
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* charset;
  };
  const Case cases[] = {
      {"win.txt", encoded(1251, "\r\n"), "windows-1251"},
      {"dos.txt", encoded(866, "\r\n"), "IBM866"},
      {"koi.txt", encoded(20866, "\r\n"), "KOI8-R"},
      {"utf8.txt", encoded(65001, "\r\n"), "UTF-8"},
      {"mac.txt", encoded(10007, "\r"), "x-mac-cyrillic"},
      {"wide.txt", QByteArray("\xff\xfe", 2) + encoded(1200, "\r\n"), "UTF-16LE"},
      {"doc.rtf", "{\\rtf1\\ansi x}", "RTF"},
      {"typeset-win.txt", typeset(1251), "windows-1251"},
      {"typeset-utf8.txt", typeset(65001), "UTF-8"},
      // Quotes the only marks: the closing one must not outvote the opening one.
      {"quotes-win.txt", tvx::platform::encodeCodePage(QStringLiteral("«цитата» окно «текст» поиск файл"), 1251),
       "windows-1251"},
      // A short Russian tail after English: UTF-8's р-я share their second bytes with
      // Mac Cyrillic's capitals, and these two used to go to Mac.
      {"short-utf8-1.txt", QStringLiteral("See you\r\nПусть будет так").toUtf8(), "UTF-8"},
      {"short-utf8-2.txt", QStringLiteral("Note:\r\nВсё путём").toUtf8(), "UTF-8"},
  };
  QStringList args;
  QString expected;
  for (const Case& c : cases) {
    const QString p = file(QString::fromLatin1(c.name), c.bytes);
    args << p;
    expected += p + ": " + QString::fromLatin1(c.charset) + "\n";
  }
  EXPECT_EQ(run(args), 0) << err.toStdString();
  EXPECT_EQ(out, expected);
  EXPECT_EQ(err, QString());
}

TEST_F(CliDetectTest, MissingFileIsReportedAndTheOthersStillRun) {
  const QString good = file("win.txt", encoded(1251, "\r\n"));
  const QString missing = path("no-such-file.txt");
  EXPECT_EQ(run({missing, good}), 1);
  EXPECT_EQ(out, good + ": windows-1251\n");
  EXPECT_TRUE(err.contains(missing)) << err.toStdString();
  EXPECT_EQ(err.count(u'\n'), 1);
}

TEST_F(CliDetectTest, VerboseNamesTheRowAndGroupOptionPicksTheLanguage) {
  const QString dos = file("dos.txt", encoded(866, "\r\n"));
  EXPECT_EQ(run({"--verbose", dos}), 0);
  EXPECT_EQ(out, dos + ": IBM866 (row 7, DOS(RUS))\n");
  EXPECT_EQ(run({"--group", "1058", "--verbose", dos}), 0);
  EXPECT_EQ(out, dos + ": IBM866 (row 7, DOS(UKR))\n");
}

TEST_F(CliDetectTest, UsageErrors) {
  EXPECT_EQ(run({}), 2);
  EXPECT_EQ(run({"--group"}), 2);
  EXPECT_EQ(run({"--group", "abc", "x"}), 2);
  EXPECT_EQ(run({"--bogus", "x"}), 2);
  EXPECT_TRUE(err.contains("--bogus"));
  EXPECT_EQ(out, QString());
}

}  // namespace
