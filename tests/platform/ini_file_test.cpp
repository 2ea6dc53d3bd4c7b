/*
 * Tests the INI layer at two levels. Text functions (iniGetValue, iniKeys, iniSetValue) read and
 * edit a text held in memory. File functions (loadIniText, iniReadString, iniReadKeys,
 * iniWriteString, updateIniText) detect the encoding, keep read files in a cache and write changes
 * back. The text cases fix the lookup rules: the first section and first key win, names compare
 * without regard to case after trimming, one pair of matching quotes is dropped, and values are
 * cut to 254 characters. The file cases cover keeping the encoding, seeing other writers' changes,
 * never replacing files that are not regular or cannot be read, and keeping every change when many
 * writers run at once.
 */
#include "platform/IniFile.h"

#include "FileAccessOverride.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sys/stat.h>
#include <unistd.h>

#include <future>

namespace {

using namespace tvx::platform;
using testsupport::readAll;
using testsupport::writeAll;

// Turns the UTF-8 literals of the case tables into QString.
QString u(const char* s) { return QString::fromUtf8(s); }

// ---- reading a text ---------------------------------------------------------------

struct GetCase {
  const char* what;
  const char* text;
  const char* section;
  const char* key;
  bool found;
  const char* value;
};
// Lets gtest name a failing parameter by its description rather than dumping the struct's bytes.
void PrintTo(const GetCase& c, std::ostream* os) { *os << c.what; }

class IniGetValue : public ::testing::TestWithParam<GetCase> {};

TEST_P(IniGetValue, FollowsProfileRules) {
  const GetCase& c = GetParam();
  // found starts as the opposite of the expected answer, so the check proves that the call sets
  // it.
  bool found = !c.found;
  EXPECT_EQ(iniGetValue(u(c.text), u(c.section), u(c.key), &found), u(c.value)) << c.what;
  EXPECT_EQ(found, c.found) << c.what;
}

// In "names and value trimmed", the header trims to Setup, the key to key, and the value to "v a
// l" with its inner blanks kept. Quotes go only when the value starts and ends with the same kind,
// so in "double quotes dropped" the trimmed value "x y " loses its quotes but keeps its trailing
// blank. An empty key is never found.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniGetValue,
    ::testing::Values(
        GetCase{"first section wins", "[A]\r\nk=1\r\n[A]\r\nk=2\r\nonly=2\r\n", "A", "k", true, "1"},
        GetCase{"later duplicate section is not read", "[A]\r\nk=1\r\n[A]\r\nonly=2\r\n", "A", "only",
                false, ""},
        GetCase{"first key wins", "[A]\nk=1\nK=2\n", "A", "k", true, "1"},
        GetCase{"names ignore case", "[SeTuP]\r\nKeY=v\r\n", "setup", "KEY", true, "v"},
        GetCase{"non-Latin names ignore case", "[Раздел]\r\nКЛЮЧ=v\r\n", "РАЗДЕЛ", "ключ", true, "v"},
        GetCase{"names and value trimmed", "  [ Setup ]  \r\n \tkey \t=  v a l \t\r\n", " Setup\t",
                "key ", true, "v a l"},
        GetCase{"text after the bracket ignored", "[A] ; note\r\nk=1\r\n", "A", "k", true, "1"},
        GetCase{"double quotes dropped", "[A]\r\nk= \"x y \" \r\n", "A", "k", true, "x y "},
        GetCase{"single quotes dropped", "[A]\r\nk='x'\r\n", "A", "k", true, "x"},
        GetCase{"empty quotes", "[A]\r\nk=\"\"\r\n", "A", "k", true, ""},
        GetCase{"unmatched quotes kept", "[A]\r\nk=\"x'\r\n", "A", "k", true, "\"x'"},
        GetCase{"lone quote kept", "[A]\r\nk=\"\r\n", "A", "k", true, "\""},
        GetCase{"inner quotes kept", "[A]\r\nk=a\"b\"\r\n", "A", "k", true, "a\"b\""},
        GetCase{"value holds '='", "[A]\r\nk=a=b\r\n", "A", "k", true, "a=b"},
        GetCase{"empty value is found", "[A]\r\nk=\r\n", "A", "k", true, ""},
        GetCase{"commented key skipped", "[A]\n;k=1\n  ; k=2\nk=3\n", "A", "k", true, "3"},
        GetCase{"commented header is no header", "; [A]\nk=1\n[B]\n", "A", "k", false, ""},
        GetCase{"line without '=' is no key", "[A]\r\nk\r\n", "A", "k", false, ""},
        GetCase{"key ends at the next section", "[A]\r\nx=1\r\n[B]\r\nk=2\r\n", "A", "k", false, ""},
        GetCase{"keys before any section belong to none", "k=1\r\n[A]\r\n", "A", "k", false, ""},
        GetCase{"missing section", "[A]\r\nk=1\r\n", "B", "k", false, ""},
        GetCase{"LF line ends", "[A]\nx=1\nk=2\n[B]\nk=3", "A", "k", true, "2"},
        GetCase{"CR line ends", "[A]\rx=1\rk=2\r[B]\rk=3", "A", "k", true, "2"},
        GetCase{"CR LF line ends, no final break", "[A]\r\nx=1\r\nk=2", "A", "k", true, "2"},
        GetCase{"mixed line ends", "[B]\rk=0\n[A]\r\nk=2\r", "A", "k", true, "2"},
        GetCase{"empty key name", "[A]\r\n=1\r\n", "A", "", false, ""}));

// A stored value of 300 characters, or 302 with its quotes, gives 254 characters, so the quotes
// are removed before the value is cut.
TEST(IniValueLength, ValuesAreCutTo254Characters) {
  const QString v300(300, u'v');
  for (const QString& stored : {v300, u'"' + v300 + u'"'}) {
    const QString text = QStringLiteral("[A]\r\nk=") + stored + QStringLiteral("\r\n");
    EXPECT_EQ(iniGetValue(text, QStringLiteral("A"), QStringLiteral("k")), QString(254, u'v'));
  }
  // Exactly 254 characters come back whole, also when the text has no final line break.
  const QString v254(254, u'w');
  EXPECT_EQ(iniGetValue(QStringLiteral("[A]\r\nk=") + v254, QStringLiteral("A"), QStringLiteral("k")),
            v254);
}

// Only the first [A] counts, and the later [a] is ignored. Comment lines and lines without '='
// give no key. ZETA repeats zeta, so the name is listed once, in its first spelling, and "alpha =
// 2" trims to alpha.
TEST(IniKeys, FirstSectionInFileOrderEachNameOnce) {
  const QString text = QStringLiteral(
      "[B]\r\nb=1\r\n[A]\r\nzeta=1\r\n; gone=1\r\nalpha = 2\r\nZETA=3\r\nnokey\r\n\r\n"
      "[a]\r\nlater=1\r\n");
  EXPECT_EQ(iniKeys(text, QStringLiteral("a")),
            (QStringList{QStringLiteral("zeta"), QStringLiteral("alpha")}));
  // A missing section gives an empty list, not an error.
  EXPECT_TRUE(iniKeys(text, QStringLiteral("C")).isEmpty());
}

// ---- writing a text ---------------------------------------------------------------

struct SetCase {
  const char* what;
  const char* before;
  const char* section;
  const char* key;
  const char* value;
  const char* after;
};
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.what; }

class IniSetValue : public ::testing::TestWithParam<SetCase> {};

TEST_P(IniSetValue, KeepsLayout) {
  const SetCase& c = GetParam();
  // The whole resulting text is compared, so any change outside the one line fails the case.
  EXPECT_EQ(iniSetValue(u(c.before), u(c.section), u(c.key), u(c.value)), u(c.after)) << c.what;
}

// A replaced line becomes key=value in the key's stored spelling, drops blanks and the trailing
// comment, and keeps its own line end. A new line always ends in CR LF, whatever the file uses. A
// new section is set off by a blank line, and an unterminated last line gets CR LF first. Each
// break in a key or value becomes one blank, CR LF counting as a single break: "x\r\n[B]\ny=1\rz"
// gives "x [B] y=1 z".
INSTANTIATE_TEST_SUITE_P(
    Cases, IniSetValue,
    ::testing::Values(
        SetCase{"existing key keeps its spelling and line end", "[A]\n  Key = old ; x\n[B]\n", "a",
                "KEY", "new", "[A]\nKey=new\n[B]\n"},
        SetCase{"CR line end kept", "[A]\rk=1\rz=2", "A", "k", "9", "[A]\rk=9\rz=2"},
        SetCase{"comments and other lines kept", "; top\r\n[A]\r\n; note\r\nx=1\r\n\r\n[B]\r\ny=2\r\n",
                "A", "x", "2", "; top\r\n[A]\r\n; note\r\nx=2\r\n\r\n[B]\r\ny=2\r\n"},
        SetCase{"first section, first key", "[A]\r\nk=1\r\nk=2\r\n[a]\r\nk=3\r\n", "A", "k", "9",
                "[A]\r\nk=9\r\nk=2\r\n[a]\r\nk=3\r\n"},
        SetCase{"missing key goes after the section's last non-blank line",
                "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "A", "k", "v",
                "[A]\r\nx=1\r\nk=v\r\n\r\n[B]\r\ny=2\r\n"},
        SetCase{"missing key in an empty section", "[A]\n[B]\n", "A", "k", "v", "[A]\nk=v\r\n[B]\n"},
        SetCase{"missing key after an unterminated last line", "[A]\r\nx=1", "A", "k", "v",
                "[A]\r\nx=1\r\nk=v\r\n"},
        SetCase{"missing section appended after a blank line", "[A]\r\nx=1\r\n", "B", "k", "v",
                "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
        SetCase{"unterminated last line is terminated first", "[A]\nx=1", "B", "k", "v",
                "[A]\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
        SetCase{"an existing blank last line is enough", "[A]\r\nx=1\r\n\r\n", "B", "k", "v",
                "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
        SetCase{"empty text", "", "A", "k", "v", "[A]\r\nk=v\r\n"},
        SetCase{"empty value leaves the key", "[A]\r\nk=1\r\n", "A", "k", "", "[A]\r\nk=\r\n"},
        SetCase{"line breaks in the value become blanks", "[A]\r\nk=1\r\n", "A", "k",
                "x\r\n[B]\ny=1\rz", "[A]\r\nk=x [B] y=1 z\r\n"},
        SetCase{"line breaks in the key become blanks", "[A]\r\n", "A", "a\nb", "1",
                "[A]\r\na b=1\r\n"},
        SetCase{"empty key changes nothing", "[A]\r\n", "A", " ", "1", "[A]\r\n"}));

// Because the breaks become blanks, "evil=2" and "[B]" remain part of k's value instead of turning
// into a key and a section.
TEST(IniSetValue, LineBreakInAValueCannotCreateKeys) {
  const QString text = iniSetValue(QString(), QStringLiteral("A"), QStringLiteral("k"),
                                   QStringLiteral("1\r\nevil=2\n[B]\r\nx=3"));
  // found starts true, so false can only come from the lookup itself.
  bool found = true;
  iniGetValue(text, QStringLiteral("A"), QStringLiteral("evil"), &found);
  EXPECT_FALSE(found);
  iniGetValue(text, QStringLiteral("B"), QStringLiteral("x"), &found);
  EXPECT_FALSE(found);
  EXPECT_EQ(iniKeys(text, QStringLiteral("A")), QStringList{QStringLiteral("k")});
}

// ---- files ------------------------------------------------------------------------

class IniFileTest : public testsupport::TempHomeTest {};

// A missing file reads as not existing and gives empty values; the first write creates it with the
// header and CR LF line ends, and it is later detected as UTF-8 without a BOM.
TEST_F(IniFileTest, MissingFileIsCreatedAsUtf8) {
  const QString file = path(QStringLiteral("new.ini"));
  EXPECT_FALSE(loadIniText(file).existed);
  EXPECT_EQ(iniReadString(file, QStringLiteral("Setup"), QStringLiteral("k")), QString());
  QString error;
  ASSERT_TRUE(iniWriteString(file, QStringLiteral("Setup"), QStringLiteral("Имя"),
                             QStringLiteral("Значение"), &error))
      << error.toStdString();
  EXPECT_EQ(readAll(file), "[Setup]\r\n\xD0\x98\xD0\xBC\xD1\x8F=\xD0\x97\xD0\xBD\xD0\xB0\xD1\x87\xD0\xB5"
                           "\xD0\xBD\xD0\xB8\xD0\xB5\r\n");
  const IniText loaded = loadIniText(file);
  EXPECT_TRUE(loaded.existed);
  EXPECT_EQ(loaded.encoding, IniEncoding::Utf8);
}

TEST_F(IniFileTest, EncodingIsDetectedAndKeptOnWrite) {
  struct Case {
    const char* what;
    QByteArray before;
    IniEncoding encoding;
    const char* newValue;  // written into [S] "add"
    QByteArray after;
  };
  // In each case Name must read as the same text, and the added key is written in the file's own
  // encoding; the last case shows the whole file re-encoded as UTF-8 without a BOM when its
  // encoding cannot hold the new value.
  const Case cases[] = {
      {"Windows-1251", "[S]\r\nName=\xCF\xF0\xE8\xE2\xE5\xF2\r\n", IniEncoding::Windows1251,
       "Мир", "[S]\r\nName=\xCF\xF0\xE8\xE2\xE5\xF2\r\nadd=\xCC\xE8\xF0\r\n"},
      {"UTF-8 with BOM", "\xEF\xBB\xBF[S]\r\nName=\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\n",
       IniEncoding::Utf8Bom, "Мир",
       "\xEF\xBB\xBF[S]\r\nName=\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\n"
       "add=\xD0\x9C\xD0\xB8\xD1\x80\r\n"},
      // A character Windows-1251 lacks turns the file into UTF-8 rather than into '?'.
      {"Windows-1251 that cannot hold the value", "[S]\r\nName=\xCF\xF0\xE8\xE2\xE5\xF2\r\n",
       IniEncoding::Windows1251, "中",
       "[S]\r\nName=\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\nadd=\xE4\xB8\xAD\r\n"},
  };
  for (const Case& c : cases) {
    // The case label becomes the file name, so every case gets a file of its own.
    const QString file = path(QString::fromUtf8(c.what) + QStringLiteral(".ini"));
    writeAll(file, c.before);
    const IniText loaded = loadIniText(file);
    EXPECT_EQ(loaded.encoding, c.encoding) << c.what;
    EXPECT_EQ(iniReadString(file, QStringLiteral("s"), QStringLiteral("name")), QStringLiteral("Привет"))
        << c.what;
    // A BOM is left out of the loaded text; it shows only in the encoding.
    EXPECT_FALSE(loaded.text.startsWith(QChar(0xFEFF))) << c.what;
    QString error;
    ASSERT_TRUE(iniWriteString(file, QStringLiteral("S"), QStringLiteral("add"), u(c.newValue), &error))
        << c.what << ": " << error.toStdString();
    EXPECT_EQ(readAll(file), c.after) << c.what;
  }
}

// Only strictly valid UTF-8 is taken as UTF-8; everything else is a Windows-1251 file.
TEST_F(IniFileTest, Utf8DetectionIsStrict) {
  struct Case {
    const char* what;
    QByteArray bytes;
    IniEncoding encoding;
    QString text;
  };
  // Every malformed sequence makes the whole file Windows-1251, decoded one character per byte, as
  // the expected texts show. The last case checks that a cut sequence is still caught after a long
  // run of ASCII. A file holding nothing but a BOM is UTF-8 with a BOM and empty text.
  const Case cases[] = {
      {"ASCII", "[A]\nk=v\n", IniEncoding::Utf8, QStringLiteral("[A]\nk=v\n")},
      {"four-byte sequence", "k=\xF0\x9F\x98\x80", IniEncoding::Utf8,
       QStringLiteral("k=") + QString::fromUcs4(U"\U0001F600")},
      {"only a BOM", "\xEF\xBB\xBF", IniEncoding::Utf8Bom, QString()},
      {"encoded surrogate", "k=\xED\xA0\x80", IniEncoding::Windows1251, QStringLiteral("k=н\u00A0Ђ")},
      {"overlong slash", "k=\xC0\xAF", IniEncoding::Windows1251, QStringLiteral("k=АЇ")},
      {"above U+10FFFF", "k=\xF4\x90\x80\x80", IniEncoding::Windows1251, QStringLiteral("k=фђЂЂ")},
      {"cut sequence at the end", "k=\xD0", IniEncoding::Windows1251, QStringLiteral("k=Р")},
      {"cut sequence after ASCII run", "abcdefghijklmnop\xE2\x82", IniEncoding::Windows1251,
       QStringLiteral("abcdefghijklmnopв‚")},
  };
  // The counter gives each case its own file name.
  int n = 0;
  for (const Case& c : cases) {
    const QString file = path(QStringLiteral("enc%1.ini").arg(++n));
    writeAll(file, c.bytes);
    const IniText loaded = loadIniText(file);
    EXPECT_TRUE(loaded.existed) << c.what;
    EXPECT_EQ(loaded.encoding, c.encoding) << c.what;
    EXPECT_EQ(loaded.text, c.text) << c.what;
  }
}

TEST_F(IniFileTest, StoreWritesTheGivenEncoding) {
  const QString file = path(QStringLiteral("store.ini"));
  // The callback replaces the whole IniText, and the encoding it chooses is the one written, here
  // one byte per character.
  ASSERT_TRUE(updateIniText(file, [](IniText& t) {
    t = {QStringLiteral("[RecentFiles]\r\nЖ\r\n"), IniEncoding::Windows1251, true};
    return true;
  }));
  EXPECT_EQ(readAll(file), "[RecentFiles]\r\n\xC6\r\n");
  // Reading the single byte back yields the same text again.
  EXPECT_EQ(loadIniText(file).text, QStringLiteral("[RecentFiles]\r\nЖ\r\n"));
}

TEST_F(IniFileTest, WriteKeepsTheRestOfTheFile) {
  const QString file = path(QStringLiteral("layout.ini"));
  writeAll(file, "; settings\n[Setup]\n  LastDir = /old \n\n[RecentFiles]\n/a.txt\n/b.txt\n");
  // SETUP and lastdir match [Setup] and LastDir; the line keeps the file's LF end but loses its
  // blanks.
  ASSERT_TRUE(iniWriteString(file, QStringLiteral("SETUP"), QStringLiteral("lastdir"), QStringLiteral("/new")));
  ASSERT_TRUE(iniWriteString(file, QStringLiteral("Setup"), QStringLiteral("ListSort"), QStringLiteral("2")));
  // A new section comes after a CR LF blank line, and an empty value still writes the key.
  ASSERT_TRUE(iniWriteString(file, QStringLiteral("Print"), QStringLiteral("Margins"), QString()));
  EXPECT_EQ(readAll(file),
            "; settings\n[Setup]\nLastDir=/new\nListSort=2\r\n\n[RecentFiles]\n/a.txt\n/b.txt\n"
            "\r\n[Print]\r\nMargins=\r\n");
  // Keys come back in file order and in their stored spelling, though the section was asked for in
  // lower case.
  EXPECT_EQ(iniReadKeys(file, QStringLiteral("setup")),
            (QStringList{QStringLiteral("LastDir"), QStringLiteral("ListSort")}));
}

TEST_F(IniFileTest, ChangesByAnotherWriterAreSeen) {
  struct Case {
    const char* what;
    void (*change)(const QString& file, const QByteArray& bytes);
  };
  // The cache has to notice a rewrite of the same size, a replacement by rename and a same-size
  // rewrite after a pause.
  const Case cases[] = {
      {"rewritten in place, same size",
       [](const QString& f, const QByteArray& b) { writeAll(f, b); }},
      {"replaced by rename",
       [](const QString& f, const QByteArray& b) {
         writeAll(f + QStringLiteral(".tmp"), b);
         ASSERT_EQ(::rename(QFile::encodeName(f + QStringLiteral(".tmp")).constData(),
                            QFile::encodeName(f).constData()), 0);
       }},
      {"rewritten in place a while later, same size",
       [](const QString& f, const QByteArray& b) {
         ::usleep(150'000);
         writeAll(f, b);
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    const QString file = path(QStringLiteral("shared%1.ini").arg(++n));
    writeAll(file, "[Setup]\r\nListSort=1\r\n");
    // Reading twice before the change lets the second answer come from what was cached, so the
    // next read tests whether the change is noticed.
    EXPECT_EQ(iniReadString(file, QStringLiteral("Setup"), QStringLiteral("ListSort")), QStringLiteral("1"));
    EXPECT_EQ(iniReadString(file, QStringLiteral("Setup"), QStringLiteral("ListSort")), QStringLiteral("1"));
    c.change(file, "[Setup]\r\nListSort=2\r\n");
    EXPECT_EQ(iniReadString(file, QStringLiteral("Setup"), QStringLiteral("ListSort")), QStringLiteral("2"))
        << c.what;
    // Our own write lands in the cache and in the file alike.
    ASSERT_TRUE(iniWriteString(file, QStringLiteral("Setup"), QStringLiteral("ListSort"), QStringLiteral("0")));
    // The value written by this process is read back at once and is the only change in the file.
    EXPECT_EQ(iniReadString(file, QStringLiteral("Setup"), QStringLiteral("ListSort")), QStringLiteral("0"));
    EXPECT_EQ(readAll(file), "[Setup]\r\nListSort=0\r\n");
  }
}

TEST_F(IniFileTest, FilesThatAreNoRegularFilesReadAsMissingAndAreNotReplaced) {
  const QString fifo = path(QStringLiteral("fifo.ini"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString folder = home();
  // A pipe, a folder and two devices must all read as missing and give empty values.
  for (const QString& p : {fifo, folder, QStringLiteral("/dev/zero"), QStringLiteral("/dev/null")}) {
    // A pipe without a writer, or an endless device, must not block the reader.
    auto read = std::async(std::launch::async, [p] {
      return std::make_pair(loadIniText(p).existed,
                            iniReadString(p, QStringLiteral("Setup"), QStringLiteral("k")));
    });
    // The five-second wait turns a reader that blocks into a test failure.
    ASSERT_EQ(read.wait_for(std::chrono::seconds(5)), std::future_status::ready) << p.toStdString();
    const auto [existed, value] = read.get();
    EXPECT_FALSE(existed) << p.toStdString();
    EXPECT_TRUE(value.isEmpty()) << p.toStdString();
  }
  QString error;
  // Writing to the pipe fails with some error text.
  EXPECT_FALSE(iniWriteString(fifo, QStringLiteral("Setup"), QStringLiteral("k"), QStringLiteral("1"), &error));
  EXPECT_FALSE(error.isEmpty());
  // Writing to the folder must report EISDIR.
  EXPECT_FALSE(iniWriteString(folder, QStringLiteral("Setup"), QStringLiteral("k"), QStringLiteral("1"), &error));
  EXPECT_TRUE(error.contains(qt_error_string(EISDIR))) << error.toStdString();
  struct stat st;
  // lstat does not follow links, so this proves the pipe is still a pipe and was not replaced by a
  // regular file.
  ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A change is made to what the file holds: a file that is there but whose content could
// not be read is never replaced, whichever writer is asked. Runs for root too: the override
// that lets root read anything is put down meanwhile.
TEST_F(IniFileTest, AFileThatCannotBeReadIsNeverReplaced) {
  // The same stored text is used for the unreadable file and as the head of the oversized one.
  const QByteArray stored = "[Setup]\r\nk=1\r\n\r\n[RecentFiles]\r\n/d/a.txt|-1|0|0\r\n";
  // Both ways of writing, one key and a change to the whole text, must refuse in the same way.
  struct Writer {
    const char* what;
    bool (*write)(const QString& file, QString* error);
  } writers[] = {
      {"a key", [](const QString& f, QString* e) { return iniWriteString(f, u("Setup"), u("k"), u("2"), e); }},
      {"the whole text", [](const QString& f, QString* e) {
         return updateIniText(f, [](IniText& t) { t.text = iniSetValue(t.text, u("Setup"), u("k"), u("2")); return true; }, e);
       }},
  };
  for (const Writer& w : writers) {
    // Not allowed to be read.
    const QString file = path(QStringLiteral("secret.ini"));
    writeAll(file, stored);
    QString error;
    bool wrote = true, existed = true;
    {
      // The guard makes the file unreadable for as long as it lives; binds() reports whether this
      // really stops reading.
      testsupport::UnreadableFile unreadable(file);
      ASSERT_TRUE(unreadable.binds()) << "the permissions do not bind this test";
      // An unreadable file loads as not existing, yet it must not be replaced as if it were
      // missing.
      existed = loadIniText(file).existed;
      wrote = w.write(file, &error);
    }
    EXPECT_FALSE(existed) << w.what;
    EXPECT_FALSE(wrote) << w.what;
    // The error carries the system text for EACCES, and the stored bytes are unchanged.
    EXPECT_TRUE(error.contains(qt_error_string(EACCES))) << w.what << ": " << error.toStdString();
    EXPECT_EQ(readAll(file), stored) << w.what;

    // Over the size the reader takes (a sparse file: nothing is written to the disk).
    const QString big = path(QStringLiteral("big.ini"));
    writeAll(big, stored);
    // (256 << 20) + 1 = 268435457 bytes is one byte over the size the reader takes; truncate makes
    // the file sparse.
    ASSERT_EQ(::truncate(QFile::encodeName(big).constData(), (qint64(256) << 20) + 1), 0);
    EXPECT_FALSE(w.write(big, &error)) << w.what;
    // An oversized file fails with the system text for EFBIG.
    EXPECT_TRUE(error.contains(qt_error_string(EFBIG))) << w.what << ": " << error.toStdString();
    // The size and the first bytes are unchanged, so the oversized file was neither rewritten nor
    // cut.
    EXPECT_EQ(QFileInfo(big).size(), (qint64(256) << 20) + 1) << w.what;
    QFile head(big);
    ASSERT_TRUE(head.open(QIODevice::ReadOnly));
    EXPECT_EQ(head.read(stored.size()), stored) << w.what;
  }
}

TEST_F(IniFileTest, AWholeTextChangeSeesTheFileAsItIsAndWritesOnlyWhatChanged) {
  const QString file = path(QStringLiteral("whole.ini"));
  // A missing file is made.
  ASSERT_TRUE(updateIniText(file, [](IniText& t) {
    EXPECT_FALSE(t.existed);
    t.text = u("[Setup]\r\nk=1\r\n");
    return true;
  }));
  EXPECT_EQ(readAll(file), "[Setup]\r\nk=1\r\n");
  // Another writer's change is what the next change starts from.
  writeAll(file, "[Setup]\r\nk=2\r\n");
  // The callback receives the bytes that the other writer just put in the file, not an older
  // cached copy.
  ASSERT_TRUE(updateIniText(file, [](IniText& t) {
    EXPECT_EQ(t.text, u("[Setup]\r\nk=2\r\n"));
    return true;
  }));
  // Unchanged text, or a change given up, leaves the file alone, even one we could not write.
  ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
  {
    testsupport::WithoutFileAccessOverride asUser;
    // A callback that changes nothing succeeds without writing, so the read-only mode is never
    // reached.
    EXPECT_TRUE(updateIniText(file, [](IniText&) { return true; }));
    // When the callback returns false, the cleared text is thrown away and the call returns false.
    EXPECT_FALSE(updateIniText(file, [](IniText& t) {
      t.text.clear();
      return false;
    }));
  }
  ::chmod(QFile::encodeName(file).constData(), 0644);
  // Neither call touched the file.
  EXPECT_EQ(readAll(file), "[Setup]\r\nk=2\r\n");
}

TEST_F(IniFileTest, WholeTextChangesFromManyWritersAreAllKept) {
  const QString file = path(QStringLiteral("shared.ini"));
  writeAll(file, "[Setup]\r\nx=1\r\n");
  // Six writers, each making fifteen changes, give 6 × 15 = 90 distinct keys, and all of them must
  // reach the file.
  constexpr int kWriters = 6, kRounds = 15;
  std::vector<std::future<int>> writers;
  for (int w = 0; w < kWriters; ++w)
    writers.push_back(std::async(std::launch::async, [&file, w] {
      int failed = 0;
      for (int r = 0; r < kRounds; ++r) {
        const QString key = QStringLiteral("w%1r%2").arg(w).arg(r);
        if (!updateIniText(file, [&](IniText& t) {
              // Each change is computed from the text handed to the callback, so a change made
              // from an outdated text would drop other writers' keys.
              t.text = iniSetValue(t.text, u("List"), key, u("1"));
              return true;
            }))
          ++failed;
      }
      return failed;
    }));
  // Waiting on every future joins the writers before the file is read, and every update must have
  // succeeded.
  for (auto& w : writers) EXPECT_EQ(w.get(), 0);
  const QString text = QString::fromUtf8(readAll(file));
  EXPECT_EQ(iniKeys(text, u("List")).size(), kWriters * kRounds);
  // The key that was there from the start survives all the rewrites.
  EXPECT_EQ(iniGetValue(text, u("Setup"), u("x")), u("1"));
}

// Reading a file goes through the cache's index; it must agree with reading the text.
TEST_F(IniFileTest, FileReadsAgreeWithTextReads) {
  // The names mix letter case, a leading or trailing blank and Cyrillic letters, so the trimming
  // and case rules are tested through the index.
  const QStringList names = {QStringLiteral("a"), QStringLiteral("A"), QStringLiteral(" b"),
                             QStringLiteral("Ж"), QStringLiteral("ж ")};
  const QStringList breaks = {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")};
  // The fixed seed makes every round, and any failure, reproducible.
  QRandomGenerator rng(42);
  const auto pick = [&](const QStringList& l) { return l[rng.bounded(int(l.size()))]; };
  for (int round = 0; round < 150; ++round) {
    QString text;
    for (int line = 0, lines = rng.bounded(1, 14); line < lines; ++line) {
      // Of the six choices, two write a key with a quoted value; the others write a header, a
      // commented key, a blank line or a bare name without '='.
      switch (rng.bounded(6)) {
        case 0: text += u'[' + pick(names) + u']'; break;
        case 1: text += QStringLiteral(";") + pick(names) + QStringLiteral("=c"); break;
        case 2: break;
        case 3: text += pick(names); break;
        default: text += pick(names) + QStringLiteral(" = '") + QString::number(line) + u'\''; break;
      }
      text += pick(breaks);
    }
    const QString file = path(QStringLiteral("agree%1.ini").arg(round));
    writeAll(file, text.toUtf8());
    // All 25 section and key pairs are compared against the text lookup, including pairs that give
    // no answer.
    for (const QString& section : names)
      for (const QString& key : names)
        ASSERT_EQ(iniReadString(file, section, key), iniGetValue(text, section, key))
            << "[" << section.toStdString() << "] " << key.toStdString() << " in\n" << text.toStdString();
  }
}

TEST_F(IniFileTest, ThousandsOfSectionsAndKeysStillFindTheFirstMatch) {
  QByteArray bytes;
  // 6000 sections S0 to S5999 each hold k equal to their number, followed by one [Setup] holding
  // 6000 keys.
  for (int i = 0; i < 6000; ++i) bytes += "[S" + QByteArray::number(i) + "]\r\nk=" + QByteArray::number(i) + "\r\n";
  bytes += "[Setup]\r\n";
  for (int i = 0; i < 6000; ++i) bytes += "k" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\r\n";
  // The late duplicates and the late [s5999] must all lose to the first matches.
  bytes += "k5999=late duplicate\r\nk5=late duplicate\r\n[s5999]\r\nk=late section\r\n";
  const QString file = path(QStringLiteral("many.ini"));
  writeAll(file, bytes);
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  };
  // S6000 and k6000 do not exist and must give empty strings despite the file's size.
  const Case cases[] = {{"S5", "k", "5"},          {"s5999", "k", "5999"},   {"S6000", "k", ""},
                        {"setup", "K5", "5"},      {"Setup", "k5999", "5999"}, {"Setup", "k6000", ""},
                        {"S5999", "k", "5999"},    {"Setup", "k4097", "4097"}};
  for (int pass = 0; pass < 2; ++pass)  // the second pass answers from what the first one indexed
    for (const Case& c : cases)
      EXPECT_EQ(iniReadString(file, u(c.section), u(c.key)), u(c.value)) << c.section << " " << c.key;
}

// Bad and huge files load and answer; how fast is measured by bench_settings.
TEST_F(IniFileTest, HugeAndBrokenFilesAnswer) {
  struct Case {
    const char* what;
    QByteArray bytes;
    const char* key;    // looked up in [Setup]
    QString expected;
  };
  // 50 << 20 = 52428800 bytes of random data, filled as 13107200 four-byte words.
  QByteArray garbage(50 << 20, Qt::Uninitialized);
  QRandomGenerator rng(7);
  rng.fillRange(reinterpret_cast<quint32*>(garbage.data()), garbage.size() / 4);
  QByteArray manyLines;
  manyLines.reserve(50 << 20);
  manyLines += "[Setup]\r\nFirst=1\r\n";
  while (manyLines.size() < (50 << 20)) manyLines += "[S]\nk=v\rkey = value value value\r\n";
  // The closing [Setup] is a later duplicate of the first one.
  manyLines += "[Setup]\r\nLast=2\r\n";
  const Case cases[] = {
      {"50 MB of random bytes", garbage, "k", QString()},
      {"50 MB of short lines", manyLines, "First", QStringLiteral("1")},
      {"a 100 000-character line",
       "[Setup]\r\nLong=" + QByteArray(100000, 'x') + "\r\nNext=1\r\n", "Long", QString(254, u'x')},
      {"a 100 000-character header", "[" + QByteArray(100000, 'y') + "\n[Setup]\nk=1\n", "k",
       QStringLiteral("1")},
  };
  int n = 0;
  for (const Case& c : cases) {
    const QString file = path(QStringLiteral("big%1.ini").arg(++n));
    writeAll(file, c.bytes);
    EXPECT_EQ(iniReadString(file, QStringLiteral("Setup"), u(c.key)), c.expected) << c.what;
    // Every file also answers a lookup that finds nothing.
    EXPECT_EQ(iniReadString(file, QStringLiteral("Setup"), QStringLiteral("Missing")), QString()) << c.what;
  }
}

// The settings come after 50 MB of list text. How fast the keys come (from the cache,
// not from scanning the whole file again for each) is measured by bench_settings.
TEST_F(IniFileTest, ManyKeysAfterAHugeListSection) {
  const QString file = path(QStringLiteral("huge.ini"));
  QByteArray bytes;
  bytes.reserve(51 << 20);
  bytes += "[RecentFiles]\r\n";
  while (bytes.size() < (50 << 20)) bytes += "/home/user/documents/some folder/a file name.txt\r\n";
  bytes += "[Setup]\r\n";
  // Forty keys, Key0 to Key39, hold seven times their number; Key39, for example, holds 273.
  for (int i = 0; i < 40; ++i) bytes += "Key" + QByteArray::number(i) + "=" + QByteArray::number(i * 7) + "\r\n";
  writeAll(file, bytes);
  ::usleep(100'000);  // let the file's time stamp age, so the first read may be kept

  // The keys are asked for as KEY, so each lookup also relies on matching without regard to case.
  for (int i = 0; i < 40; ++i)
    EXPECT_EQ(iniReadString(file, QStringLiteral("Setup"), QStringLiteral("KEY%1").arg(i)), QString::number(i * 7));
}

}  // namespace
