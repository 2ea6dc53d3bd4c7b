// The multi-replace engine: how a row's content splits into pairs and rewrites a text, and
// the stored form of the rows in the settings file.
#include <gtest/gtest.h>

#include <map>

#include "TestSupport.h"
#include "platform/IniFile.h"
#include "search/MultiReplace.h"
#include "settings/Settings.h"

using tvx::search::ApplyMultiReplace;
using tvx::search::MacroContext;
using tvx::search::MacroFlags;
using tvx::search::MultiReplaceRow;

namespace {

// One table row: `what` labels the case in the failure trace, `content` is a row's text in the
// form "search items = replacements", `text` is the input it rewrites and `expected` is the
// result.
struct ApplyCase {
  const char* what;
  QString content;
  QString text;
  QString expected;
};

// Fixture that gives ApplyMultiReplace a macro context backed by the fixture's own flags and alias
// map.
class MultiReplaceTest : public ::testing::Test {
 protected:
  MultiReplaceTest() {
    // The context keeps the address of `flags`, so a test that changes `flags.crLfMode` after
    // construction still changes how later calls expand macros.
    macros.flags = &flags;
    // The alias name is lowercased before the lookup, so "#RU#" finds the key "ru". An unknown
    // alias yields nullopt, and the macro text is then left as written.
    macros.aliasText = [this](const QString& alias) -> std::optional<QString> {
      const auto it = aliases.find(alias.toLower());
      if (it == aliases.end()) return std::nullopt;
      return it->second;
    };
  }
  MacroFlags flags;
  MacroContext macros;
  // Keys must be stored in lowercase, because the lookup lowercases the alias before searching.
  std::map<QString, QString> aliases;
};

TEST_F(MultiReplaceTest, PairsApplyInOrderToWhatTheEarlierOnesLeft) {
  flags.crLfMode = true;  // as the command runs it
  aliases[QStringLiteral("ru")] = QStringLiteral("а;б");
  aliases[QStringLiteral("en")] = QStringLiteral("a;b");
  // Traced examples. For "a;b = b;c" on "ab", the first pair gives "bb" and the second gives "cc".
  // For "a;;b = 1;2;3", the empty item still takes index 2, so "b" pairs with "3" and the text
  // becomes "13".
  const ApplyCase cases[] = {
      {"lists of both sides pair up", QStringLiteral("q;Q;w;W = й;Й;ц;Ц"), QStringLiteral("qwQW"),
       QStringLiteral("йцЙЦ")},
      {"every line break of the selection becomes a semicolon", QStringLiteral("#cr# = #sem#"),
       QStringLiteral("a\r\nb\r\n\r\nc"), QStringLiteral("a;b;;c")},
      {"a search item without a replacement is deleted", QStringLiteral("x;y = 1"), QStringLiteral("xyzyx"),
       QStringLiteral("1z1")},
      {"replacements beyond the search items are ignored", QStringLiteral("a = 1;2;3"), QStringLiteral("aa"),
       QStringLiteral("11")},
      {"without an equals sign nothing changes", QStringLiteral("a;b"), QStringLiteral("ab"), QStringLiteral("ab")},
      {"a later pair works on the output of an earlier one", QStringLiteral("a;b = b;c"), QStringLiteral("ab"),
       QStringLiteral("cc")},
      {"the comparison is exact", QStringLiteral("a = x"), QStringLiteral("aAаa"), QStringLiteral("xAаx")},
      {"an empty search item changes nothing and keeps its place", QStringLiteral("a;;b = 1;2;3"),
       QStringLiteral("ab"), QStringLiteral("13")},
      {"the sides are trimmed, the items are not", QStringLiteral("  a ;b  =  x ;y  "), QStringLiteral("a b"),
       QStringLiteral("x y")},
      {"only the first equals sign divides", QStringLiteral("a = b = c"), QStringLiteral("a"),
       QStringLiteral("b = c")},
      {"sem in any case stays inside its item", QStringLiteral("x#SEM#y;#Sem# = z;,"), QStringLiteral("x;y;x"),
       QStringLiteral("z,x")},
      {"macros expand on both sides", QStringLiteral("#tab# = #32##32#"), QStringLiteral("a\tb"),
       QStringLiteral("a  b")},
      {"an alias expands to a list of its own", QStringLiteral("#RU# = #EN#"), QStringLiteral("баба"),
       QStringLiteral("baba")},
      {"an unknown macro stays as written", QStringLiteral("#nosuch# = 1"), QStringLiteral("#nosuch#"),
       QStringLiteral("1")},
      {"characters outside the basic plane", QStringLiteral("😀;a = 🙂;b"), QStringLiteral("a😀a"),
       QStringLiteral("b🙂b")},
      {"a replacement is not searched again by its own pair", QStringLiteral("a = aa"), QStringLiteral("aba"),
       QStringLiteral("aabaa")},
      {"an empty content", QString(), QStringLiteral("abc"), QStringLiteral("abc")},
  };
  // Every case runs with crLfMode on, which is why "#cr#" in the second case removes the whole CR
  // LF and not just the CR.
  for (const ApplyCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ApplyMultiReplace(c.content, c.text, macros), c.expected);
  }
}

TEST_F(MultiReplaceTest, LineBreakMacroFollowsTheCrLfFlag) {
  // Without the flag #cr# is a lone CR: in a CR LF text only the CR goes.
  EXPECT_EQ(ApplyMultiReplace(QStringLiteral("#cr# = #sem#"), QStringLiteral("a\r\nb"), macros),
            QStringLiteral("a;\nb"));
  // The same context changes its result here, which shows the flag is read through the pointer on
  // each call rather than fixed when the context was built.
  flags.crLfMode = true;
  EXPECT_EQ(ApplyMultiReplace(QStringLiteral("#cr# = #sem#"), QStringLiteral("a\r\nb"), macros),
            QStringLiteral("a;b"));
}

// The split happens at the first semicolon. Both sides are trimmed, a blank name becomes the given
// fallback, and a value with no semicolon is all name with empty content.
TEST(MultiReplaceRowsTest, StoredValuesSplitIntoNameAndContent) {
  const QString unnamed = QStringLiteral("Без названия");
  const struct {
    QString value, name, content;
  } cases[] = {
      {QStringLiteral("Раскладка;q;w = й;ц"), QStringLiteral("Раскладка"), QStringLiteral("q;w = й;ц")},
      {QStringLiteral("  Имя  ;  a = b  "), QStringLiteral("Имя"), QStringLiteral("a = b")},
      {QStringLiteral(";a = b"), unnamed, QStringLiteral("a = b")},
      {QStringLiteral("   ;a = b"), unnamed, QStringLiteral("a = b")},
      {QStringLiteral("Только имя"), QStringLiteral("Только имя"), QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.toStdString());
    const MultiReplaceRow row = tvx::search::ParseStoredRow(c.value, unnamed);
    EXPECT_EQ(row.name, c.name);
    EXPECT_EQ(row.content, c.content);
  }
  // Semicolons in a name become commas, so a stored name can never shift the split at the first
  // semicolon.
  EXPECT_EQ(tvx::search::StorableRowName(QStringLiteral("a;b;")), QStringLiteral("a,b,"));
}

// The base fixture supplies a scratch directory, and `path()` builds file names inside it.
class MultiReplaceStoreTest : public testsupport::TempHomeTest {};

TEST_F(MultiReplaceStoreTest, RowsComeBackFromTheFileAsWrittenUpToTheFirstEmptyKey) {
  const QString ini = path("Tavrinox.ini");
  const std::vector<MultiReplaceRow> rows = {
      {QStringLiteral("Раскладка"), QStringLiteral("q;Q = й;Й")},
      {QStringLiteral("'Кавычки"), QStringLiteral("a = '")},  // begins and ends with the same quote
      {QStringLiteral("\"Двойные"), QStringLiteral("a = \"")},
      {QStringLiteral("Знаки"), QStringLiteral("#cr# = #sem#")},
  };
  // Keys are written as 1, 2, 3, 4 in row order, in the stored value form of each row.
  for (size_t i = 0; i < rows.size(); ++i)
    ASSERT_TRUE(tvx::settings::WriteIniString(QStringLiteral("ReplList"), QString::number(i + 1),
                                              tvx::search::StoredRowValue(rows[i]), ini));
  // A gap ends the list: the row after it is not read.
  ASSERT_TRUE(tvx::settings::WriteIniString(QStringLiteral("ReplList"), QStringLiteral("5"), QString(), ini));
  // Key 6 holds a well-formed row, so its absence from the result can come only from the gap.
  ASSERT_TRUE(tvx::settings::WriteIniString(QStringLiteral("ReplList"), QStringLiteral("6"),
                                            QStringLiteral("Потерянная;a = b"), ini));
  // "?" is only the fallback name for unnamed rows. Every row written here has a name, so the
  // fallback never shows.
  const std::vector<MultiReplaceRow> read = tvx::search::ReadMultiReplaceRows(ini, QStringLiteral("?"));
  ASSERT_EQ(read.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(read[i].name, rows[i].name);
    EXPECT_EQ(read[i].content, rows[i].content);
  }
  // A file that does not exist gives an empty list and is not treated as an error.
  EXPECT_TRUE(tvx::search::ReadMultiReplaceRows(path("missing.ini"), QStringLiteral("?")).empty());
}

// The test checks that StoredRowFits agrees with the file itself: a row fits exactly when its
// content reads back unchanged.
TEST_F(MultiReplaceStoreTest, ARowFitsWhenTheFileGivesItBackWhole) {
  const QString ini = path("Tavrinox.ini");
  // It tries a value of exactly kIniValueMaxChars characters and one that is a single character
  // longer.
  for (const int length : {int(tvx::platform::kIniValueMaxChars), int(tvx::platform::kIniValueMaxChars) + 1}) {
    SCOPED_TRACE(length);
    // "N;" and a content of x's that fills the value to length.
    const MultiReplaceRow row{QStringLiteral("N"), QString(length - 2, u'x')};
    ASSERT_TRUE(tvx::settings::WriteIniString(QStringLiteral("ReplList"), QStringLiteral("1"),
                                              tvx::search::StoredRowValue(row), ini));
    const std::vector<MultiReplaceRow> read = tvx::search::ReadMultiReplaceRows(ini, QString());
    ASSERT_EQ(read.size(), 1u);
    // No result is fixed for either length. The test only requires the prediction to match what
    // the file actually returned.
    EXPECT_EQ(read[0].content == row.content, tvx::search::StoredRowFits(row));
  }
}

}  // namespace
