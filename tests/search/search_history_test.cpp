/*
 * Tests three search-history helpers. Search options are packed into a stored integer and unpacked
 * again. HistoryNeedsText decides whether a typed text must be added to the history, and
 * CompleteFromHistory completes a prefix from it. Text matching ignores letter case throughout,
 * Cyrillic included.
 */
#include <gtest/gtest.h>

#include "search/SearchHistory.h"

using namespace tvx::search;

TEST(SearchHistory, FindSetupBits) {
  OptionValues o{};
  o[kOptFromStart] = true;  // not stored: keeps its value
  // Per the expected values, 146 sets exactly match-case, consecutive and list and clears the
  // other stored options. FindSetupBits then packs them back to 146.
  ApplyFindSetupBits(146, o);
  OptionValues expected{};
  expected[kOptMatchCase] = expected[kOptConsecutive] = expected[kOptList] = true;
  expected[kOptFromStart] = true;
  EXPECT_EQ(o, expected);
  EXPECT_EQ(FindSetupBits(o), 146);
  ApplyFindSetupBits(-1, o);  // unreadable counts as 0
  EXPECT_EQ(FindSetupBits(o), 0);
  OptionValues all{};
  all.fill(true);
  EXPECT_EQ(FindSetupBits(all), 254) << "no option uses the value 1";
}

TEST(SearchHistory, AppendsOnlyNewTexts) {
  const QStringList h = {"Привет мир", "abc"};
  // The comparison ignores case for Cyrillic letters too, so this entry already counts as present.
  EXPECT_FALSE(HistoryNeedsText(h, "привет МИР")) << "the same text in other letters";
  EXPECT_TRUE(HistoryNeedsText(h, "Привет")) << "the first entry beginning with it differs";
  EXPECT_TRUE(HistoryNeedsText(h, "xyz"));
  EXPECT_TRUE(HistoryNeedsText({}, "a"));
}

TEST(SearchHistory, CompletionSearchesFromTheSecondEntryRound) {
  const QStringList h = {"alpha one", "alpha two", "beta"};
  // "ALP" prefixes both alpha entries regardless of case. The search starts at the second entry,
  // so "alpha two" wins over "alpha one".
  EXPECT_EQ(CompleteFromHistory(h, "ALP"), QStringLiteral("alpha two"));
  EXPECT_EQ(CompleteFromHistory(h, "be"), QStringLiteral("beta"));
  // Only the first entry fits, and it is reached by wrapping round from the end.
  EXPECT_EQ(CompleteFromHistory(h, "alpha o"), QStringLiteral("alpha one"));
  EXPECT_TRUE(CompleteFromHistory(h, "z").isEmpty());
  // An empty prefix completes to nothing, although it begins every entry.
  EXPECT_TRUE(CompleteFromHistory(h, "").isEmpty());
}
