/*
 * Tests ExpandMacros and EncodeForIni through a fixture that points one MacroContext at settings
 * and program folders under a temporary home, a Russian encoding state, the fixture's own flags
 * and an error sink that collects messages. Most tests call expand on that shared context. Tests
 * that need the process locale build a fresh context instead. Alias tests add a lookup callback
 * over a hash and count its calls, which bounds how much work recursive expansion does. File macro
 * tests first write their files with writeAll, then read them back through the macro by bare name,
 * by absolute path or with tag options.
 */
#include "search/MacroExpansion.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>

#include <sys/stat.h>

#include "TestSupport.h"
#include "platform/CodePageConverter.h"
#include "messages/Catalogs.h"
#include "settings/Settings.h"

namespace tvx::search {
namespace {

using testsupport::writeAll;

// The Russian group: WIN 1251, DOS 866, MAC 10007.
encodings::EncodingState russianState() {
  // The thread values are set before InitEncodingTable so the table is built for code page 1251.
  // The group loaded afterwards supplies the DOS row that CodesFollowTheDocumentEncoding looks up
  // by kind.
  encodings::EncodingState s;
  s.threadLcid = 1049;
  s.threadAnsiCodePage = 1251;
  encodings::InitEncodingTable(s, QString());
  encodings::LoadLanguageGroup(s, 0);
  return s;
}

// Gives the exact bytes a document in that code page would hold. bom16.txt puts its two mark bytes
// in front of the same 1200 encoding that utf16.txt uses without them.
QByteArray cp(const QString& text, int codePage) {
  platform::CodePageConverter c(codePage);
  return c.encode(text, true);
}

class MacroExpansionTest : public testsupport::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    // Both folders lie under the temporary home and are created before any test writes into them.
    // A bare file name in a file macro is looked up in these two folders.
    ctx.paths.settingsFolder = path(QStringLiteral("settings"));
    ctx.paths.programFolder = path(QStringLiteral("program"));
    QDir().mkpath(ctx.paths.settingsFolder);
    QDir().mkpath(ctx.paths.programFolder);
    // The context keeps pointers to the fixture's state and flags. Tests that change
    // state.currentEncoding, or that read flags after an expansion, therefore see exactly what the
    // expansion used.
    ctx.encoding = &state;
    ctx.flags = &flags;
    // Errors are collected instead of shown, so a test can count the messages and read their text.
    ctx.reportError = [this](const QString& m) { messages << m; };
  }

  // Every call shares ctx, so a change a test makes to today, locale or aliasText applies to all
  // of its later expansions.
  QString expand(const QString& text) { return ExpandMacros(text, ctx); }
  QString settingsFile(const QString& name) const { return ctx.paths.settingsFolder + u'/' + name; }
  QString programFile(const QString& name) const { return ctx.paths.programFolder + u'/' + name; }

  encodings::EncodingState state = russianState();
  MacroFlags flags;
  MacroContext ctx;
  QStringList messages;
};

// ---- the scan and the simple macros ----------------------------------------------

TEST_F(MacroExpansionTest, SimpleMacrosAndLiterals) {
  // Doubled "##" gives one "#". Built-in names match in any case but not with blanks inside. Code
  // macros are decimal bytes 0 to 255 separated by blanks, and "*count" repeats the whole
  // sequence: "#65 66*2#" gives ABAB and "*0" gives nothing. A count that is missing, negative,
  // not a number or beyond 32 bits counts once. Anything else outside these forms stays literal.
  const struct {
    const char* in;
    QString out;
  } cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"a##b", "a#b"},
      {"####", "##"},
      {"a#b", "a#b"},
      {"a # b", "a # b"},
      {"#cr", "#cr"},
      {"a#b#cr#", "a#b\r"},  // the closing "#" of an unknown name opens the next macro
      {"x#CR#y#Cr#z", "x\ry\rz"},
      {"#tab##TAB#", "\t\t"},
      {"#sem#", ";"},
      {"#Sem##sem#", ";;"},
      {"#unknown#", "#unknown#"},
      {"# cr #", "# cr #"},
      // code macros
      {"#32#", " "},
      {"#13 10#", "\r\n"},
      {"#13  10 #", "\r\n"},
      {"#45*10#", "----------"},
      {"#45* 3 #", "---"},
      {"a#45*0#b", "ab"},
      {"#45*#", "-"},
      {"#45*-2#", "-"},
      {"#45*x#", "-"},
      {"#45*99999999999#", "-"},  // not a 32-bit number
      {"#65 66*2#", "ABAB"},
      {"#0065#", "A"},
      {"#256#", "#256#"},
      {"#32 256#", "#32 256#"},
      {"#-1#", "#-1#"},
      {"#+32#", "#+32#"},
      {"#0x20#", "#0x20#"},
      {"#32 abc#", "#32 abc#"},
      {"#*5#", "#*5#"},
      {"#  #", "#  #"},
  };
  for (const auto& c : cases) EXPECT_EQ(expand(QString::fromUtf8(c.in)), c.out) << c.in;
  // None of these inputs reports an error, including those that stay as text.
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MacroExpansionTest, DateUsesTheInjectedDayAndShortFormat) {
  // The day comes from ctx.today, not the clock. 5 March 2024 in the Russian short format gives
  // 05.03.2024, and the name matches as date or DATE.
  ctx.today = [] { return QDate(2024, 3, 5); };
  ctx.locale = QLocale(QLocale::Russian, QLocale::Russia);
  EXPECT_EQ(expand(QStringLiteral("on #date#, #DATE#")), QStringLiteral("on 05.03.2024, 05.03.2024"));
  // The expected US text is computed with QLocale rather than written out, so the test does not
  // depend on how that locale spells its short format.
  ctx.locale = QLocale(QLocale::English, QLocale::UnitedStates);
  EXPECT_EQ(expand(QStringLiteral("#Date#")), QLocale(QLocale::English, QLocale::UnitedStates)
                                                   .toString(QDate(2024, 3, 5), QLocale::ShortFormat));
}

// Sets environment variables (nullptr: unsets them) until the scope ends.
class EnvironmentScope {
 public:
  void set(const char* name, const char* value) {
    // The old state is saved even when value is nullptr. The destructor can then restore a
    // variable that was unset as unset, and not as empty.
    saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    if (value) qputenv(name, value);
    else qunsetenv(name);
  }
  ~EnvironmentScope() {
    // Restoring in reverse order means that a name set twice in one scope ends with its earliest
    // saved value.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->had) qputenv(it->name, it->value);
      else qunsetenv(it->name);
    }
  }

 private:
  struct Saved {
    // Only the pointer is kept, so the string must outlive the scope. The literals passed here do.
    const char* name;
    bool had;
    QByteArray value;
  };
  std::vector<Saved> saved_;
};

// Without a locale of its own the macro takes the user's date format from the variables
// the C library reads for dates; C, POSIX and unknown languages mean Russian.
TEST_F(MacroExpansionTest, DateFollowsTheUsersLocaleAndCMeansRussian) {
  const QDate day(2024, 3, 5);
  const QString russian = QStringLiteral("05.03.2024");
  const QString german = QLocale(QLocale::German, QLocale::Germany).toString(day, QLocale::ShortFormat);
  const QString american = QLocale(QLocale::English, QLocale::UnitedStates).toString(day, QLocale::ShortFormat);
  // If German and Russian short dates were equal, the german cases would pass even with the locale
  // ignored.
  ASSERT_NE(german, russian);
  // LC_ALL wins over LC_TIME, which wins over LANG. C or POSIX at the winning level, an unknown
  // language, or no variable at all give the Russian format. For example, LC_TIME=C with
  // LANG=de_DE gives Russian.
  const struct {
    const char* lcAll;
    const char* lcTime;
    const char* lang;
    QString date;
  } cases[] = {
      {"C", nullptr, nullptr, russian},
      {"POSIX", nullptr, "de_DE.UTF-8", russian},
      {nullptr, nullptr, "C", russian},
      {nullptr, nullptr, "C.UTF-8", russian},
      {nullptr, nullptr, "POSIX", russian},
      {nullptr, nullptr, "xx_YY.UTF-8", russian},
      {nullptr, nullptr, nullptr, russian},
      {nullptr, "C", "de_DE.UTF-8", russian},
      {nullptr, nullptr, "de_DE.UTF-8", german},
      {nullptr, "de_DE.UTF-8", "C", german},
      {"en_US.UTF-8", "C", "ru_RU.UTF-8", american},
      {nullptr, nullptr, "ru_RU.UTF-8", russian},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "LC_ALL=" << (c.lcAll ? c.lcAll : "") << " LC_TIME="
                                      << (c.lcTime ? c.lcTime : "") << " LANG=" << (c.lang ? c.lang : ""));
    // A new scope per case puts all three variables back before the next case, so cases do not
    // leak into one another or into later tests.
    EnvironmentScope env;
    env.set("LC_ALL", c.lcAll);
    env.set("LC_TIME", c.lcTime);
    env.set("LANG", c.lang);
    // Built inside the scope and given no locale, so the date format can only come from the
    // variables just set.
    MacroContext fresh;
    fresh.today = [day] { return day; };
    fresh.encoding = &state;
    fresh.flags = &flags;
    const QString date = ExpandMacros(QStringLiteral("#date#"), fresh);
    EXPECT_EQ(date, c.date) << date.toStdString();
  }
}

// Codes are bytes of the document's encoding.
TEST_F(MacroExpansionTest, CodesFollowTheDocumentEncoding) {
  // Row indexes depend on how russianState built the table, so they are found by kind.
  const int dos = encodings::FindRowByKind(state, encodings::kKindDos);
  const int win = encodings::FindRowByKind(state, encodings::kKindWin);
  ASSERT_GE(dos, 0);
  // The expected character is what the byte means in that row: 128 under 866 and 192 under 1251
  // are both the Cyrillic capital А shown. The automatic and UTF-8 rows fall back to the system
  // ANSI page, which russianState set to 1251.
  const struct {
    int row;
    const char* in;
    const char* out;
  } cases[] = {
      {dos, "#128#", "А"},
      {dos, "#160 32 65#", "а A"},
      {win, "#192#", "А"},
      {encodings::kRowAutomatic, "#192#", "А"},   // system ANSI code page
      {encodings::kRowUtf8, "#192#", "А"},        // no single-byte meaning: system ANSI
      {encodings::kRowUnicode, "#13 10#", "\r\n"},
  };
  for (const auto& c : cases) {
    // ctx.encoding points at this state, so this assignment alone switches the document encoding
    // for the next expansion.
    state.currentEncoding = c.row;
    EXPECT_EQ(expand(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.row << " " << c.in;
  }
}

TEST_F(MacroExpansionTest, CrLfModeAndFlagScope) {
  EXPECT_EQ(expand(QStringLiteral("a#cr#b")), QStringLiteral("a\rb"));
  {
    // The scope sets the flag for its lifetime and puts back the earlier value. With crLfMode on,
    // #cr# gives CR LF instead of CR.
    MacroFlagScope scope(&MacroFlags::crLfMode, true, flags);
    EXPECT_EQ(expand(QStringLiteral("a#cr#b")), QStringLiteral("a\r\nb"));
  }
  EXPECT_FALSE(flags.crLfMode);
  EXPECT_EQ(expand(QStringLiteral("a#cr#b")), QStringLiteral("a\rb"));

  MacroFlags& process = ProcessMacroFlags();
  const bool before = process.listModeOutput;
  {
    // Without a flags argument the scope works on the process-wide flags. The test flips whatever
    // value it finds, so it does not depend on what earlier tests left there.
    MacroFlagScope scope(&MacroFlags::listModeOutput, !before);
    EXPECT_EQ(process.listModeOutput, !before);
  }
  EXPECT_EQ(process.listModeOutput, before);
}

// ---- aliases ------------------------------------------------------------------------

class MacroAliasTest : public MacroExpansionTest {
 protected:
  void SetUp() override {
    MacroExpansionTest::SetUp();
    ctx.aliasText = [this](const QString& alias) -> std::optional<QString> {
      // Every call is counted, found or not. The name is lowered before the lookup, so the keys of
      // rows must be lowercase.
      ++lookups;
      const auto it = rows.constFind(alias.toLower());
      if (it == rows.constEnd()) return std::nullopt;
      return *it;
    };
  }
  QHash<QString, QString> rows;
  int lookups = 0;
};

TEST_F(MacroAliasTest, RowTextIsExpandedAgain) {
  rows = {{"sig", "Best#cr#regards"}, {"outer", "[#sig#]"}, {"blank", " x "}};
  // Alias text is expanded again: #cr# inside sig becomes CR, and outer nests sig. Blanks inside
  // alias text survive, and an unknown alias stays as written.
  EXPECT_EQ(expand(QStringLiteral("#SIG#")), QStringLiteral("Best\rregards"));
  EXPECT_EQ(expand(QStringLiteral("#outer#")), QStringLiteral("[Best\rregards]"));
  EXPECT_EQ(expand(QStringLiteral("#blank#")), QStringLiteral(" x "));
  EXPECT_EQ(expand(QStringLiteral("#nosuch#")), QStringLiteral("#nosuch#"));
  // Built-in names come first.
  rows.insert(QStringLiteral("sem"), QStringLiteral("alias"));
  rows.insert(QStringLiteral("32"), QStringLiteral("alias"));
  // Even with rows named sem and 32, the built-in and code macros win.
  EXPECT_EQ(expand(QStringLiteral("#sem##32#")), QStringLiteral("; "));

  ctx.aliasText = nullptr;
  // With no callback at all, alias names simply stay literal.
  EXPECT_EQ(expand(QStringLiteral("#sig#")), QStringLiteral("#sig#"));
}

TEST_F(MacroAliasTest, RecursionStaysLiteralAndEnds) {
  rows = {{"self", "x#self#y"}, {"a", "<#b#>"}, {"b", "(#a#)"}};
  // An alias that is already being expanded stays as text where it appears again: self gives
  // x#self#y, and a to b to a stops at the inner #a#.
  EXPECT_EQ(expand(QStringLiteral("#self#")), QStringLiteral("x#self#y"));
  EXPECT_EQ(expand(QStringLiteral("#a#")), QStringLiteral("<(#a#)>"));

  // A chain deeper than the limit: the first alias beyond it stays as written.
  rows.clear();
  for (int i = 0; i < 40; ++i) rows.insert(QStringLiteral("l%1").arg(i), QStringLiteral("#l%1#").arg(i + 1));
  // Forty links exceed kMaxAliasDepth. With a depth of 3, for example, l0, l1 and l2 would expand
  // and #l3# would remain as written.
  EXPECT_EQ(expand(QStringLiteral("#l0#")), QStringLiteral("#l%1#").arg(kMaxAliasDepth));

  // Each level names the next one twice: without a bound on the work this doubles per
  // level (bench_macros measures the bounded run).
  rows.clear();
  // Level i names level i+1 twice, down to an empty last level. That makes about 2 to the power
  // kMaxAliasDepth names to expand.
  for (int i = 0; i < kMaxAliasDepth - 1; ++i)
    rows.insert(QStringLiteral("f%1").arg(i), QStringLiteral("#f%1##f%1#").arg(i + 1));
  rows.insert(QStringLiteral("f%1").arg(kMaxAliasDepth - 1), QString());
  lookups = 0;
  const QString out = expand(QStringLiteral("#f0#"));
  // The total number of lookups is capped by kMaxAliasExpansions, with one lookup beyond the cap
  // allowed.
  EXPECT_LE(lookups, kMaxAliasExpansions + 1);
  EXPECT_TRUE(out.contains(u'#'));  // the expansions beyond the bound stayed literal
}

// ---- EncodeForIni -----------------------------------------------------------------

TEST_F(MacroExpansionTest, EncodeForIniWritesBreaksEdgesAndEdgeQuotesAsMacros) {
  // today and locale are fixed so the #date# case expands to 05.03.2024 whatever day the test
  // runs.
  ctx.today = [] { return QDate(2024, 3, 5); };
  ctx.locale = QLocale(QLocale::Russian, QLocale::Russia);
  // Every line break, whether CR LF, lone CR or lone LF, becomes #Cr#, and "\n\r" counts as two.
  // Blanks and tabs at either edge become #32# and #Tab#. When a value starts and ends with the
  // same quote, the first quote becomes #34# or #39#. A "#" that a later written macro would close
  // is doubled. On expansion every break comes back as one CR.
  const struct {
    QString value;
    QString encoded;
    QString expanded;  // every line break comes back as the #cr# macro gives it
  } cases[] = {
      {"", "", ""},
      {"plain", "plain", "plain"},
      {"  a b\t", "#32##32#a b#Tab#", "  a b\t"},
      {" \t ", "#32##Tab##32#", " \t "},
      {"a\r\nb", "a#Cr#b", "a\rb"},
      {"a\rb\nc\n\rd", "a#Cr#b#Cr#c#Cr##Cr#d", "a\rb\rc\r\rd"},
      {"\r\n x \r\n", "#Cr# x #Cr#", "\r x \r"},
      // A "#" nothing pairs with stays as typed.
      {"a#b", "a#b", "a#b"},
      {"C#", "C#", "C#"},
      {"#", "#", "#"},
      {"a#b#c", "a#b#c", "a#b#c"},
      // The user's macros stay macros.
      {"a#cr#b", "a#cr#b", "a\rb"},
      {"x#32# y", "x#32# y", "x  y"},
      {"##32## ", "##32###32#", "#32# "},
      {" #date#\r\n", "#32##date##Cr#", " 05.03.2024\r"},
      {"#nosuch#\tx", "#nosuch#\tx", "#nosuch#\tx"},
      // A plain "#" that a written macro would close is doubled.
      {"#\t", "###Tab#", "#\t"},
      {"C#\r\nx", "C###Cr#x", "C#\rx"},
      {"a#cr\r\nb#", "a##cr#Cr#b#", "a#cr\rb#"},
      {"#date ", "##date#32#", "#date "},
      {"see #todo#\r\n", "see #todo###Cr#", "see #todo#\r"},
      {"x#b\r\ny#", "x##b#Cr#y#", "x#b\ry#"},
      // The settings reader would drop quotes around the whole value.
      {"\"x\"", "#34#x\"", "\"x\""},
      {"'#'", "#39##'", "'#'"},
      {"\"", "\"", "\""},
      {"\"x' ", "\"x'#32#", "\"x' "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.toStdString());
    const QString encoded = EncodeForIni(c.value);
    EXPECT_EQ(encoded, c.encoded) << encoded.toStdString();
    EXPECT_EQ(expand(encoded), c.expanded) << expand(encoded).toStdString();
    // The stored text is offered again as the default of the next question.
    EXPECT_EQ(EncodeForIni(encoded), encoded) << EncodeForIni(encoded).toStdString();
  }
}

// The codes written for blanks and quotes mean the same in every document encoding, also
// one whose lower half is not ASCII.
TEST_F(MacroExpansionTest, EncodeForIniRoundTripInAnyDocumentEncoding) {
  std::vector<int> rowsToTry = {encodings::kRowAutomatic, encodings::kRowUtf7, encodings::kRowUnicode,
                                encodings::FindRowByKind(state, encodings::kKindDos)};
  if (platform::CodePageConverter(37).isValid()) {  // EBCDIC: space is byte 64
    // The EBCDIC row is appended with kind kKindOther and is then selected by its index like the
    // other rows.
    state.table.push_back({37, encodings::kKindOther, 0, 0});
    rowsToTry.push_back(int(state.table.size()) - 1);
  }
  for (const QString& value : {QStringLiteral(" \ta\r\nb\rc\nd#e\t "), QStringLiteral("\"q#\"")}) {
    const QString encoded = EncodeForIni(value);
    QString back = value;
    // CR LF is replaced first so that it becomes one CR and not two.
    back.replace(QLatin1String("\r\n"), QLatin1String("\r")).replace(u'\n', u'\r');
    for (const int row : rowsToTry) {
      state.currentEncoding = row;
      EXPECT_EQ(expand(encoded), back) << row << " " << encoded.toStdString();
    }
  }
}

// Whatever the user types, the stored value expands as the typed text does (with its line
// breaks as CR), also where the user's "#" signs meet the macros the encoding writes and
// where an alias decides how the "#" signs pair.
TEST_F(MacroAliasTest, EncodeForIniKeepsWhatEveryHashMeans) {
  rows = {{"sig", "[S]"}, {"x", "<X>"}};
  ctx.today = [] { return QDate(2024, 3, 5); };
  const QString pieces[] = {"#", "#", "#", "a", "x", "sig", "cr", "32", "date", " ", "\t", "\r\n", "\r", "\n", "\""};
  const auto asCr = [](QString s) { return s.replace(QLatin1String("\r\n"), QLatin1String("\r")).replace(u'\n', u'\r'); };
  // The fixed seed makes a failing typed text come out the same on every run.
  QRandomGenerator rng(20240305);
  for (int round = 0; round < 20000; ++round) {
    QString typed;
    // Each typed text has 1 to 8 pieces, since the upper bound passed to bounded is exclusive.
    for (int k = 0, count = rng.bounded(1, 9); k < count; ++k) typed += pieces[rng.bounded(int(std::size(pieces)))];
    // Given ctx, the encoder can tell which names are aliases, and that changes how the # signs
    // pair.
    const QString encoded = EncodeForIni(typed, ctx);
    // The stored value may hold no line break and no blank or tab at either edge. It must also
    // expand as the typed text does and encode to itself.
    ASSERT_FALSE(encoded.contains(u'\r') || encoded.contains(u'\n')) << typed.toStdString();
    ASSERT_FALSE(encoded.startsWith(u' ') || encoded.endsWith(u' ') || encoded.startsWith(u'\t') ||
                 encoded.endsWith(u'\t'))
        << typed.toStdString();
    ASSERT_EQ(expand(encoded), expand(asCr(typed))) << typed.toStdString() << " -> " << encoded.toStdString();
    ASSERT_EQ(EncodeForIni(encoded, ctx), encoded) << typed.toStdString();
  }
}

// The remembered texts of the line operations and the rows of the substitution list
// are stored this way and expanded when they are used.
TEST_F(MacroExpansionTest, EncodedTextsSurviveTheSettingsFile) {
  ctx.locale = QLocale(QLocale::Russian, QLocale::Russia);
  const QString ini = settingsFile(QStringLiteral("Tavrinox.ini"));
  // Taken before any case runs, so a date expanded after midnight can be matched against either
  // day.
  const QDate before = QDate::currentDate();
  const struct {
    QString typed;
    QString back;
  } cases[] = {
      {" #date#\r\n", " %1\r"},
      {"\t#Date#\r\nnext line  ", "\t%1\rnext line  "},
      {"a#b", "a#b"},
      {"C#", "C#"},
      {"C# ", "C# "},
      {"  #  ", "  #  "},
      {"# x #\r\n", "# x #\r"},
      {"\"quoted\"", "\"quoted\""},
      {"'single'", "'single'"},
      {"key=value ; not a comment", "key=value ; not a comment"},
      {"[Section]", "[Section]"},
      {"Привет,\r\nмир", "Привет,\rмир"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    // The value goes through WriteIniString and ReadIniString, so the reader's handling of quotes,
    // semicolons, brackets and edge blanks lies between encoding and expansion.
    ASSERT_TRUE(settings::WriteIniString(QStringLiteral("Setup"), QStringLiteral("StrToBegin"), EncodeForIni(c.typed), ini));
    const QString stored = settings::ReadIniString(QStringLiteral("Setup"), QStringLiteral("StrToBegin"), ini);
    const QString back = expand(stored);
    // Midnight may pass while the case runs.
    const auto on = [&](const QDate& day) {
      return QString(c.back).replace(QLatin1String("%1"), ctx.locale.toString(day, QLocale::ShortFormat));
    };
    const QString onDayBefore = on(before);
    const QString onDayAfter = on(QDate::currentDate());
    // The expectation picks whichever day matches, so a case passes on either side of midnight but
    // still fails when neither matches.
    EXPECT_EQ(back, back == onDayAfter ? onDayAfter : onDayBefore)
        << stored.toStdString() << " -> " << back.toStdString();
  }
}

TEST(MacroTags, GetTagValue) {
  // The tag is found in any case, and its value runs to the next ">" or to the end of the text. An
  // empty value gives an empty string, while a missing tag gives nullopt.
  EXPECT_EQ(GetTagValue(QStringLiteral("<TABLE><section:Main><SEP:,>"), QStringLiteral("<SECTION:")),
            QStringLiteral("Main"));
  EXPECT_EQ(GetTagValue(QStringLiteral("<SEP:>"), QStringLiteral("<SEP:")), QString());
  EXPECT_EQ(GetTagValue(QStringLiteral("<ROWS:1-3"), QStringLiteral("<ROWS:")), QStringLiteral("1-3"));
  EXPECT_EQ(GetTagValue(QStringLiteral("<ROWS:1>"), QStringLiteral("<COLUMNS:")), std::nullopt);
}

// ---- file macros ----------------------------------------------------------------------

TEST_F(MacroExpansionTest, FileMacroReadsWholeFilesInTheirEncoding) {
  const QString text = QStringLiteral("Привет, мир");
  writeAll(settingsFile("win.txt"), cp(text, 1251));
  writeAll(settingsFile("dos.txt"), cp(text, 866));
  writeAll(settingsFile("utf8.txt"), text.toUtf8());
  writeAll(settingsFile("utf16.txt"), cp(text, 1200));
  writeAll(settingsFile("bom16.txt"), QByteArray("\xFF\xFE", 2) + cp(text, 1200));
  writeAll(programFile("prog.txt"), "from program");
  writeAll(programFile("both.txt"), "program copy");
  // both.txt exists in both folders, so the cases below can show which folder is searched first.
  writeAll(settingsFile("both.txt"), "settings copy");
  writeAll(path("abs.txt"), "absolute");

  // File names are trimmed and matched in any case. An unknown code leaves the default, which
  // still reads the 1251 file. <UNICODE> reads UTF-16 and AUTO recognizes the mark. The settings
  // copy wins over the program copy. A missing file gives nothing, and an unclosed macro is plain
  // text.
  const struct {
    QString in;
    QString out;
  } cases[] = {
      {"#file:win.txt#", text},
      {"#file: win.txt #", text},
      {"#file:WIN.TXT#", text},
      {"#FILE:win.txt <CODE:xyz>#", text},
      {"#file:dos.txt <code:dos>#", text},
      {"#file:utf8.txt<CODE:UTF-8>#", text},
      {"#file:utf16.txt <UNICODE>#", text},
      {"#file:bom16.txt <CODE:AUTO>#", text},
      {"#file:prog.txt#", "from program"},
      {"#file:both.txt#", "settings copy"},
      {"#file:" + path("abs.txt") + "#", "absolute"},
      {"<#file:missing.txt#>", "<>"},
      {"#file:#", ""},
      {"#file:win.txt", "#file:win.txt"},  // not closed: text, nothing read
  };
  for (const auto& c : cases) EXPECT_EQ(expand(c.in), c.out) << c.in.toStdString();
  // Neither the missing file nor the unknown code reports an error.
  EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

TEST_F(MacroExpansionTest, UnicodeTextFlagFollowsTheLastRead) {
  writeAll(settingsFile("bom16.txt"), QByteArray("\xFF\xFE", 2) + cp(QStringLiteral("Ж"), 1200));
  writeAll(settingsFile("plain.txt"), "x");
  EXPECT_EQ(expand(QStringLiteral("#file:bom16.txt <CODE:AUTO>#")), QStringLiteral("Ж"));
  // Each file read sets the flag again: it is true only when AUTO found the mark, and false after
  // any other read.
  EXPECT_TRUE(flags.unicodeText);
  EXPECT_EQ(expand(QStringLiteral("#file:plain.txt#")), QStringLiteral("x"));
  EXPECT_FALSE(flags.unicodeText);
  // Without AUTO the mark is just two bytes of the WIN row.
  EXPECT_NE(expand(QStringLiteral("#file:bom16.txt#")), QStringLiteral("Ж"));
  EXPECT_FALSE(flags.unicodeText);
}

TEST_F(MacroExpansionTest, FileMacroSectionsAndIniValues) {
  // The sections use both CR LF and LF line ends. Blanks around "=" are dropped when a value is
  // read.
  writeAll(settingsFile("list.ini"),
           "[One]\r\nfirst line\r\nKey=value one\r\n[Two]\nsecond\nlines\n[Main]\nName = Иван\n");
  // A section comes back with CR LF between its lines, whatever the file used. Names and keys
  // match in any case, and tag order does not matter. A missing section or key, or a PARAM without
  // a SECTION, gives empty.
  const struct {
    QString in;
    QString out;
  } cases[] = {
      {"#file:list.ini <SECTION:one>#", "first line\r\nKey=value one"},
      {"#file:list.ini <SECTION:Two>#", "second\r\nlines"},
      {"#file:list.ini <SECTION:None>#", ""},
      {"#file:list.ini <SECTION:main><PARAM:name>#", "Иван"},
      {"#file:list.ini <PARAM:Key><SECTION:One>#", "value one"},
      {"#file:list.ini <SECTION:Main><PARAM:Missing>#", ""},
      {"#file:list.ini <PARAM:Name>#", ""},  // no section
  };
  for (const auto& c : cases) EXPECT_EQ(expand(c.in), c.out) << c.in.toStdString();
}

class MacroTableTest : public MacroExpansionTest {
 protected:
  void SetUp() override {
    MacroExpansionTest::SetUp();
    // Rows 1-5; row 3 is empty; line ends of every kind.
    writeAll(settingsFile("t.csv"), "a1,b1,c1\r\nA2,B2\r\n\nx4,y4,z4\rr5\r\n");
    writeAll(settingsFile("five.txt"), "1\r\n2\r\n3\r\n4\r\n5");
    writeAll(settingsFile("sections.ini"), "[Head]\r\nh\r\n[Data]\r\np;q\r\nr;s\r\n");
  }
  // Wraps the given options after <TABLE> into one file macro on t.csv.
  QString table(const QString& options) { return expand("#file:t.csv <TABLE>" + options + "#"); }
};

TEST_F(MacroTableTest, SelectsRowsAndColumns) {
  // Without SEP each non-empty row is one item. Items are joined by ";", or by CR LF when <CR> is
  // given. ROWS and COLUMNS take 1-based numbers, ranges and lists in the order written. Open or
  // invalid range ends run to the last row, and reversed ranges, zero, negative and out-of-range
  // numbers select nothing. The empty row 3 yields no item. <COLUMNS:3,1> on row 2 gives only A2.
  const struct {
    const char* options;
    const char* out;
  } cases[] = {
      {"", "a1,b1,c1;A2,B2;x4,y4,z4;r5"},
      {"<SEP:,>", "a1;b1;c1;A2;B2;x4;y4;z4;r5"},
      {"<SEP:,><ROWS:2->", "A2;B2;x4;y4;z4;r5"},
      {"<SEP:,><ROWS:2-99>", "A2;B2;x4;y4;z4;r5"},
      {"<SEP:,><ROWS:2-x>", "A2;B2;x4;y4;z4;r5"},
      {"<SEP:,><ROWS:4,1>", "x4;y4;z4;a1;b1;c1"},
      {"<SEP:,><ROWS: 2 ,6,3>", "A2;B2"},
      {"<SEP:,><ROWS:0,-3,4-2,x>", ""},
      {"<SEP:,><ROWS:>", "a1;b1;c1;A2;B2;x4;y4;z4;r5"},
      {"<SEP:,><COLUMNS:3,1>", "c1;a1;A2;z4;x4;r5"},
      {"<SEP:,><COLUMNS:2-><ROWS:1-2>", "b1;c1;B2"},
      {"<SEP:,><COLUMNS:2-9><ROWS:4-5>", "y4;z4"},
      {"<COLUMNS:2>", "a1,b1,c1;A2,B2;x4,y4,z4;r5"},  // columns need a separator
      {"<SEP:,><CR><ROWS:1-2>", "a1,b1,c1\r\nA2,B2"},
      {"<SEP:,><CR><COLUMNS:1><ROWS:1,2>", "a1\r\nA2"},
      {"<SEP:;><CR>", "a1,b1,c1\r\nA2,B2\r\nx4,y4,z4\r\nr5"},  // a row without the separator is one cell
      {"<sep:,><param:x><cr><rows:1>", "a1,b1,c1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(table(QString::fromUtf8(c.options)), QString::fromUtf8(c.out)) << c.options;

  // five.txt has no line end after its last row. The second macro limits a table to one section of
  // an ini file.
  EXPECT_EQ(expand(QStringLiteral("#file:five.txt <TABLE><ROWS:2->#")), QStringLiteral("2;3;4;5"));
  EXPECT_EQ(expand(QStringLiteral("#file:sections.ini <TABLE><SECTION:Data><SEP:;><CR><COLUMNS:2>#")),
            QStringLiteral("q\r\ns"));
}

TEST_F(MacroTableTest, ListModeOutputOverridesTheLayout) {
  MacroFlagScope list(&MacroFlags::listModeOutput, true, flags);
  // With list mode on, items are joined by ";" even when <CR> is given.
  EXPECT_EQ(table(QStringLiteral("<SEP:,><CR><ROWS:1-2>")), QStringLiteral("a1;b1;c1;A2;B2"));
  EXPECT_EQ(table(QStringLiteral("<CR>")), QStringLiteral("a1,b1,c1;A2,B2;x4,y4,z4;r5"));
}

// ---- files that must not be read ------------------------------------------------------

TEST_F(MacroExpansionTest, BadFilesGiveAnEmptyResultAndAMessage) {
  QDir().mkpath(settingsFile("folder"));
  const QString fifo = settingsFile("pipe");
  // A FIFO with no writer, so an open for reading would block.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString big = settingsFile("big.txt");
  {
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One byte over the limit, so the size check alone has to refuse it.
    ASSERT_TRUE(f.resize(kMaxMacroFileBytes + 1));
  }
  writeAll(settingsFile("ok.txt"), "ok");
  writeAll(path("escaped.txt"), "outside");

  // The last two cases leave the settings folder with "..": a relative path, and an absolute one
  // that points back into the same folder.
  const struct {
    QString file;     // as written in the macro
    QString shown;    // the path the message names
    QString options;
  } cases[] = {
      {"folder", settingsFile("folder"), ""},
      {"folder", settingsFile("folder"), "<TABLE>"},
      {"/dev/zero", "/dev/zero", ""},
      {"/dev/zero", "/dev/zero", "<SECTION:a><PARAM:b>"},
      {"pipe", fifo, ""},
      {"pipe", fifo, "<TABLE><SEP:,>"},
      {"big.txt", big, ""},
      {"big.txt", big, "<SECTION:x><PARAM:y>"},
      {"../escaped.txt", "../escaped.txt", ""},
      {settingsFile("../settings/ok.txt"), settingsFile("../settings/ok.txt"), ""},
  };
  for (const auto& c : cases) {
    messages.clear();
    // Each refusal must give an empty result between the brackets and exactly one message. Its
    // first line is catalog text (14, 9) filled with the path as shown, followed by CR LF.
    EXPECT_EQ(expand("[#file:" + c.file + " " + c.options + "#]"), QStringLiteral("[]")) << c.file.toStdString();
    ASSERT_EQ(messages.size(), 1) << c.file.toStdString();
    EXPECT_TRUE(messages[0].startsWith(messages::CatalogText(14, 9, {c.shown}) + QStringLiteral("\r\n")))
        << messages[0].toStdString();
  }
  // The last case, the absolute path with "..", must name that part in its message.
  EXPECT_TRUE(messages.last().contains(QStringLiteral("('..')")));

  // A file exactly at the limit is read.
  QFile(big).resize(kMaxMacroFileBytes);
  messages.clear();
  // At exactly the limit the file is read. The zero bytes decode to one character each, so the
  // expanded length equals the limit.
  EXPECT_EQ(expand(QStringLiteral("#file:big.txt#")).size(), kMaxMacroFileBytes);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MacroExpansionTest, MissingFilesAreSilent) {
  for (const QString in : {QStringLiteral("#file:nothing.txt#"), QStringLiteral("#file:nothing.ini <SECTION:a><PARAM:b>#"),
                           QStringLiteral("#file:nothing.csv <TABLE>#"), QStringLiteral("#file:/no/such/dir/x#")})
    EXPECT_EQ(expand(in), QString()) << in.toStdString();
  EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
}  // namespace tvx::search
