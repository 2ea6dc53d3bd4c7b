// Letter case: Cyrillic with ё, title case by the blank separators only, characters
// beyond the BMP kept whole, case inversion by the keys that type the letters.
#include <gtest/gtest.h>

#include "textops/CaseConversion.h"

using namespace tvx::textops;

namespace {

TEST(CaseConversion, EachConversion) {
  const struct {
    QString text;
    QString lower, upper, title, inverted;
  } cases[] = {
      {"Hello", "hello", "HELLO", "Hello", "hELLO"},
      {"ёЛКА Ёж", "ёлка ёж", "ЁЛКА ЁЖ", "Ёлка Ёж", "Ёлка ёЖ"},
      {"северо-западный ВЕТЕР", "северо-западный ветер", "СЕВЕРО-ЗАПАДНЫЙ ВЕТЕР", "Северо-западный Ветер",
       "СЕВЕРО-ЗАПАДНЫЙ ветер"},
      {"a1,b2!\r\nc", "a1,b2!\r\nc", "A1,B2!\r\nC", "A1,b2!\r\nC", "A1,B2!\r\nC"},
      {"x\ty\vz\fw", "x\ty\vz\fw", "X\tY\vZ\fW", "X\tY\vZ\fW", "X\tY\vZ\fW"},
      {"(слово) «цитата»", "(слово) «цитата»", "(СЛОВО) «ЦИТАТА»", "(слово) «цитата»", "(СЛОВО) «ЦИТАТА»"},
      {"😀 смайл😀Ok", "😀 смайл😀ok", "😀 СМАЙЛ😀OK", "😀 Смайл😀ok", "😀 СМАЙЛ😀oK"},
      // Letters beyond the BMP (Deseret) change case as one character; no key types them,
      // so inverting gives capitals.
      {"𐐨𐐀", "𐐨𐐨", "𐐀𐐀", "𐐀𐐨", "𐐀𐐀"},
      {"ǆ", "ǆ", "Ǆ", "ǅ", "Ǆ"},
      {"Éclair äÄ Їжак", "éclair ää їжак", "ÉCLAIR ÄÄ ЇЖАК", "Éclair Ää Їжак", "ÉCLAIR ÄÄ ЇЖАК"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(ToLowerCase(c.text), c.lower);
    EXPECT_EQ(ToUpperCase(c.text), c.upper);
    EXPECT_EQ(ToTitleCase(c.text), c.title);
    EXPECT_EQ(InvertCase(c.text, kRussianLayout), c.inverted);
  }
}

TEST(CaseConversion, InvertingFollowsTheLayoutsThatTypeTheLetters) {
  const QString text = QStringLiteral("Hello Ёжик");
  EXPECT_EQ(InvertCase(text, kRussianLayout), QStringLiteral("hELLO ёЖИК"));
  // Without a Cyrillic layout nothing types these letters.
  EXPECT_EQ(InvertCase(text, kLatinLayout), QStringLiteral("hELLO ЁЖИК"));
}

TEST(CaseConversion, TheNullCharacterSeparatesWords) {
  const QString text = QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
  EXPECT_EQ(ToTitleCase(text), QStringLiteral("Ab") + QChar(0) + QStringLiteral("Cd"));
}

TEST(CaseConversion, ALoneSurrogateStaysAsItIs) {
  const QString broken = QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b");
  EXPECT_EQ(InvertCase(broken, kRussianLayout), QStringLiteral("A") + QChar(0xD83D) + QStringLiteral("B"));
  EXPECT_EQ(ToTitleCase(broken), QStringLiteral("A") + QChar(0xD83D) + QStringLiteral("b"));
}

}  // namespace
