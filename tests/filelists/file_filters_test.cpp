// The file-type filters: the stored pairs, the extension tests and what a new document
// and the file dialogs take from them.
#include <gtest/gtest.h>

#include "filelists/FileFilters.h"

using namespace tvx::filelists;

namespace {

// Gathers the caption() of each filter in order, so a whole parse can be compared as one string
// list and a lost, extra or reordered pair shows up in one check.
QStringList Captions(const std::vector<FileFilter>& filters) {
  QStringList out;
  for (const FileFilter& f : filters) out << f.caption();
  return out;
}

// The default text must give eight pairs in which only the last is the quick filter. caption()
// puts the masks in parentheses after the name, and filter 2 keeps its full list of five web
// masks.
TEST(FileFiltersTest, TheDefaultGivesEightFiltersTheLastOneQuick) {
  const std::vector<FileFilter> filters = ParseFilters(DefaultFilterText());
  ASSERT_EQ(filters.size(), 8u);
  EXPECT_EQ(filters[0].caption(), QStringLiteral("Текстовые файлы (*.txt)"));
  EXPECT_EQ(filters[2].masks, QStringLiteral("*.htm;*.html;*.shtm;*.shtml;*.mht"));
  EXPECT_EQ(filters[7].caption(), QStringLiteral("> Быстрый фильтр (*.*)"));
  for (size_t i = 0; i < filters.size(); ++i) EXPECT_EQ(filters[i].quick(), i == 7) << i;
}

TEST(FileFiltersTest, PairsMayRunOverLinesAndSurviveTheProgramsOwnLayout) {
  struct Case {
    const char* name;
    QString body;
    QStringList captions;
  };
  // A CRLF inside a pair is dropped rather than ending it, so "*.t" and "xt" join back into
  // "*.txt". A name left without masks still makes a filter with the empty caption "Пусто ()". A
  // bar at the end of the text adds no filter, and empty text gives none.
  const Case cases[] = {
      {"one pair a line", "Тексты|*.txt|\r\nВеб|*.htm;*.html", {"Тексты (*.txt)", "Веб (*.htm;*.html)"}},
      {"a pair cut inside", "Тексты|*.t\r\nxt|Веб|*.htm", {"Тексты (*.txt)", "Веб (*.htm)"}},
      {"a name without masks", "Тексты|*.txt|Пусто", {"Тексты (*.txt)", "Пусто ()"}},
      {"a trailing bar", "Тексты|*.txt|", {"Тексты (*.txt)"}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<FileFilter> parsed = ParseFilters(c.body);
    EXPECT_EQ(Captions(parsed), c.captions);
    // What the program writes reads back as the same filters, one pair a line.
    const QString written = FilterSectionText(parsed);
    EXPECT_EQ(Captions(ParseFilters(written)), c.captions);
  }
  // The writer puts "|\r\n" between pairs and no bar after the last one.
  EXPECT_EQ(FilterSectionText(ParseFilters("A|*.a|B|*.b")), QStringLiteral("A|*.a|\r\nB|*.b"));
}

TEST(FileFiltersTest, ExtensionInMasksComparesTheTextAfterTheLastDot) {
  const struct {
    const char* masks;
    const char* ext;
    bool in;
  } cases[] = {
      {"*.htm;*.html", "HTML", true}, {"*.htm;*.html", "ht", false},   {"*.php*", "php*", true},
      {"*.php*", "php", false},       {"readme", "", true},            {"*.txt", "", false},
      {"a.b.c", "c", true},           {"*.txt ; *.rtf", "rtf", true},  {"", "", true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsExtInString(c.masks, c.ext), c.in) << c.masks << " / " << c.ext;
}

TEST(FileFiltersTest, DefaultExtensionOfANewDocument) {
  const struct {
    const char* masks;
    const char* ext;
  } cases[] = {
      {"*.rtf", "rtf"}, {"*.htm;*.html", "htm"}, {"*.*", "txt"}, {"*.php*", "php"},
      {"Tavr????.ini", "ini"}, {"readme", "txt"}, {"", "txt"}, {";*.txt", ""}, {"*.?", "txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(DefaultExtensionFor(c.masks), QString::fromUtf8(c.ext)) << c.masks;
}

TEST(FileFiltersTest, AnOpenedFileChoosesTheFirstFilterThatListsItsExtension) {
  // A current-extension filter is put at index 0 ahead of the eight defaults, so default filter k
  // sits at index k + 1. "HTML" and "htm" both resolve to 3, the web filter, and never to 0, even
  // though filter 0 lists "*.htm". "txt" resolves to 1.
  std::vector<FileFilter> filters{{"Файлы с текущим расширением (*.htm)", "*.htm", true}};
  for (const FileFilter& f : ParseFilters(DefaultFilterText())) filters.push_back(f);
  EXPECT_EQ(FilterForExtension(filters, "HTML"), 3);
  EXPECT_EQ(FilterForExtension(filters, "txt"), 1);
  EXPECT_EQ(FilterForExtension(filters, "exe"), -1);  // "*.*" ends in "*", not "exe"
  EXPECT_EQ(FilterForExtension(filters, "htm"), 3);   // filter 0 does not count
}

TEST(FileFiltersTest, DialogListPairsEveryCaptionWithItsMasks) {
  const std::vector<FileFilter> filters{{"Файлы с текущим расширением (*.txt)", "*.txt", true},
                                        {"Веб", "*.htm;*.html", false}};
  // Each filter gives two bar-separated fields, its caption and its masks. "Веб" is shown as "Веб
  // (*.htm;*.html)", and the first name, which already ends in its masks, appears unchanged.
  EXPECT_EQ(DialogFilterText(filters),
            QStringLiteral("Файлы с текущим расширением (*.txt)|*.txt|Веб (*.htm;*.html)|*.htm;*.html"));
}

}  // namespace
