// The stored text of the page margins, both ways, and the conversions for the editor and
// the page-setup dialog.
#include <gtest/gtest.h>

#include "printing/PageMargins.h"

namespace {

using tvx::printing::MarginsText;
using tvx::printing::PageMarginsMm;
using tvx::printing::ParseMarginsText;
using tvx::printing::ShortestNumber;

// The tests use fixed locales so that results do not depend on the machine; Russian writes a comma
// as the decimal separator.
const QLocale kRussian(QLocale::Russian, QLocale::Russia);
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

TEST(PageMarginsTest, NumbersAreWrittenInTheirShortestFormWithTheUsersSeparator) {
  struct Case {
    float value;
    const char* russian;
    const char* english;
  };
  // 1234.5678f has eight digits, so seven significant ones give 1234.568; 16777216 is a whole
  // float printed with every digit.
  const Case cases[] = {
      {20.0f, "20", "20"},
      {12.5f, "12,5", "12.5"},
      {0.1f, "0,1", "0.1"},
      {12.34f, "12,34", "12.34"},
      {0.0f, "0", "0"},
      {-3.25f, "-3,25", "-3.25"},
      {1.0f / 3.0f, "0,3333333", "0.3333333"},  // seven significant digits at most
      {1234.5678f, "1234,568", "1234.568"},
      {16777216.0f, "16777216", "16777216"},     // large, and never with an exponent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(ShortestNumber(c.value, kRussian), QString::fromUtf8(c.russian));
    EXPECT_EQ(ShortestNumber(c.value, kEnglish), QString::fromUtf8(c.english));
  }
}

TEST(PageMarginsTest, TheTextListsLeftRightTopBottom) {
  // PageMarginsMm fields run left, right, top, bottom, and the defaults are 20 on the left and 15
  // elsewhere.
  EXPECT_EQ(MarginsText(PageMarginsMm{}, kRussian), QStringLiteral("20 15 15 15"));
  EXPECT_EQ(MarginsText(PageMarginsMm{1, 2, 3, 4.5f}, kRussian), QStringLiteral("1 2 3 4,5"));
}

TEST(PageMarginsTest, AStoredTextGivesFourNumbersOrAllTheDefaults) {
  struct Case {
    const char* text;
    PageMarginsMm expected;
  };
  const PageMarginsMm defaults;
  // Fewer than four numbers, a bad item, an empty item from a doubled or leading blank, the wrong
  // separator or an overflowing number all give the full defaults; items after the fourth are
  // ignored.
  const Case cases[] = {
      {"", defaults},
      {"25 10 30 5", {25, 10, 30, 5}},
      {"12,5 10 30 5", {12.5f, 10, 30, 5}},
      {"25 15", defaults},
      {"25 15 15", defaults},
      {"25 x 15 15", defaults},
      {"25  15 15 15", defaults},  // two blanks: an empty item
      {" 25 15 15 15", defaults},
      {"25 10 30 5 and more", {25, 10, 30, 5}},
      {"12.5 10 30 5", defaults},  // not the user's separator
      {"1e999 10 30 5", defaults},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseMarginsText(QString::fromUtf8(c.text), kRussian), c.expected);
  }
  // What is written reads back as the same margins (when seven digits hold them).
  const PageMarginsMm odd{12.34f, 0.1f, 7.125f, 99.99f};
  // Written text read back in the same locale gives equal margins in both separators.
  EXPECT_EQ(ParseMarginsText(MarginsText(odd, kRussian), kRussian), odd);
  EXPECT_EQ(ParseMarginsText(MarginsText(odd, kEnglish), kEnglish), odd);
}

TEST(PageMarginsTest, MillimetresBecomeTwipsAndHundredths) {
  const struct {
    float mm;
    int twips;
  } cases[] = {{20, 1134}, {15, 850}, {25.4f, 1440}, {0, 0}, {12.5f, 709}, {-10, -567}};
  // Twips are mm × 1440 / 25.4, rounded to the nearest: 20 → 1133.86 → 1134, 12.5 → 708.66 → 709,
  // and -10 → -566.9 → -567.
  for (const auto& c : cases) EXPECT_EQ(tvx::printing::MillimetresToTwips(c.mm), c.twips) << c.mm;

  const PageMarginsMm m{12.34f, 15.5f, 7, 0.05f};
  // Hundredths are mm × 100 in QMargins order left, top, right, bottom, so right 15.5 gives 1550
  // and top 7 gives 700.
  const QMargins h = tvx::printing::ToHundredths(m);
  EXPECT_EQ(h, QMargins(1234, 700, 1550, 5));  // left, top, right, bottom
  EXPECT_EQ(tvx::printing::FromHundredths(h), m);
  // With the defaults, 15 mm is 850.39 and rounds to 850.
  const tvx::document::MarginsTwips t = tvx::printing::ToTwips(PageMarginsMm{});
  EXPECT_EQ((std::vector<int>{t.left, t.top, t.right, t.bottom}), (std::vector<int>{1134, 850, 850, 850}));
}

}  // namespace
