/*
 * Tests how INI text becomes values. A boolean is true only for a nonzero number in 16-bit range.
 * Integers give -1 when the text cannot be read, and semicolon lists are matched whole and without
 * regard to case.
 */
#include <gtest/gtest.h>

#include "settings/IniValues.h"

using namespace tvx::settings;

TEST(IniValues, BooleanRule) {
  const struct {
    const char* text;
    bool value;
  } cases[] = {
      {"-1", true}, {"1", true}, {"5", true}, {" 1 ", true}, {"0", false}, {"", false},
      {"True", false}, {"yes", false}, {"40000", false} /* not a 16-bit number */, {"1x", false},
  };
  // Surrounding blanks are accepted, but words such as "True" or "yes" and trailing junk like "1x"
  // read false.
  for (const auto& c : cases) EXPECT_EQ(IniBool(QString::fromUtf8(c.text)), c.value) << c.text;
  EXPECT_EQ(BoolText(true), QStringLiteral("-1"));
  EXPECT_EQ(BoolText(false), QStringLiteral("0"));
}

TEST(IniValues, Numbers) {
  EXPECT_EQ(IniSmallInt("12"), 12);
  // Because -1 is also the failure value, a stored "-1" cannot be told from bad text here.
  // ParseIniInteger below returns nullopt instead.
  EXPECT_EQ(IniSmallInt(""), -1);
  EXPECT_EQ(IniSmallInt("abc"), -1);
  EXPECT_EQ(IniSmallInt("32768"), -1);  // beyond 16 bits
  EXPECT_EQ(IniSmallInt("-32768"), -32768);
  EXPECT_EQ(IniLongInt(" 100000 "), 100000);
  // 2147483648 is one past the largest 32-bit int, so it fails like bad text.
  EXPECT_EQ(IniLongInt("2147483648"), -1);
  EXPECT_EQ(ParseIniInteger("-1", true), std::optional<int>(-1));
  EXPECT_EQ(ParseIniInteger("", true), std::nullopt);
}

TEST(IniValues, ListsIgnoreCase) {
  EXPECT_TRUE(ListContains("htm;HTML;txt", "html"));
  EXPECT_TRUE(ListContains("$;txt;rtf", "RTF"));
  // Items must match whole; "ht" only prefixes "htm" and "html".
  EXPECT_FALSE(ListContains("htm;html", "ht"));
  EXPECT_FALSE(ListContains("", "txt"));
  EXPECT_FALSE(ListContains("", "")) << "a file without an extension is in no empty list";
  EXPECT_TRUE(ListContains("txt;;log", "")) << "unless an empty item was written";
}
