// The look of the text as the settings keep it: reading the [Font] keys with their
// defaults, writing only what changed, and the font schemes' lines and limit.
#include <gtest/gtest.h>

#include <QPalette>

#include "TestSupport.h"
#include "appearance/Appearance.h"
#include "appearance/FontSchemes.h"
#include "settings/Settings.h"

using namespace tvx::appearance;

namespace {

// Each row pairs a stored text with what ParseColour makes of it; std::nullopt means the text is
// rejected rather than mapped to some colour.
TEST(AppearanceTest, StoredColoursAreRgbOrSystemCodes) {
  const struct {
    const char* text;
    std::optional<qint64> colour;
  } cases[] = {
      {"0", 0},
      {"255", 255},                              // red
      {"16777215", 0xFFFFFF},                    // white
      {"16777216", std::nullopt},                // past RGB, not a system code
      {"-1", std::nullopt},
      {"-2147483643", kSystemWindow},            // as the settings file has always had it
      {"2147483653", kSystemWindow},             // the same code unsigned
      {"-2147483640", kSystemWindowText},
      {"-2147483600", std::nullopt},             // no such system colour
      {"abc", std::nullopt},
      {"", std::nullopt},
      {" 4660 ", 4660},
  };
  // SCOPED_TRACE labels any failure with the row's text, since a single loop checks every row.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseColour(QString::fromLatin1(c.text)), c.colour);
  }
  // Written back as read; a chosen colour is stored red first.
  EXPECT_EQ(ColourText(kSystemWindow), QStringLiteral("-2147483643"));
  // A system code must survive the round trip through ColourText and ParseColour unchanged. The
  // unsigned form 2147483653 minus 2^32 is -2147483643, which is why both texts map to the same
  // code.
  EXPECT_EQ(ParseColour(ColourText(kSystemWindowText)), kSystemWindowText);
  // The number keeps red in the low byte: red 0x12, green 0x34 and blue 0x56 pack to 0x563412.
  EXPECT_EQ(ColourNumber(QColor(0x12, 0x34, 0x56)), 0x563412);
  // A plain RGB number resolves without the palette, so a default-constructed QPalette is enough
  // here.
  EXPECT_EQ(ResolveColour(0x563412, QPalette()), QColor(0x12, 0x34, 0x56));
  QPalette palette;
  palette.setColor(QPalette::Base, QColor(1, 2, 3));
  palette.setColor(QPalette::Text, QColor(4, 5, 6));
  // System codes resolve through the palette given: the window code through the Base role and the
  // window-text code through the Text role.
  EXPECT_EQ(ResolveColour(kSystemWindow, palette), QColor(1, 2, 3));
  EXPECT_EQ(ResolveColour(kSystemWindowText, palette), QColor(4, 5, 6));
}

TEST(AppearanceTest, FontKeysFallBackToTheirDefaultsOneByOne) {
  const Appearance defaults;
  EXPECT_EQ(defaults.fontName, QStringLiteral("Courier New"));
  EXPECT_EQ(defaults.size, 10);
  EXPECT_EQ(defaults.charSet, 1);
  EXPECT_EQ(defaults.color, kSystemWindowText);
  EXPECT_EQ(defaults.backColor2, kSystemWindow);

  // Values follow the member order of FontKeyValues: name, charSet, size, bold, italic, color,
  // color2, backColor1, backColor2. Bold "-1" and italic "1" both read as true.
  FontKeyValues good{"Arial", "204", "14", "-1", "1", "255", "65280", "16711680", "0"};
  const Appearance a = AppearanceFromKeys(good);
  EXPECT_EQ(a.fontName, QStringLiteral("Arial"));
  EXPECT_EQ(a.charSet, 204);
  EXPECT_EQ(a.size, 14);
  EXPECT_TRUE(a.bold);
  EXPECT_TRUE(a.italic);  // any number but 0
  EXPECT_EQ(a.color, 255);
  EXPECT_EQ(a.color2, 65280);
  EXPECT_EQ(a.backColor1, 16711680);
  EXPECT_EQ(a.backColor2, 0);

  // Each bad value takes its own default and leaves the other keys alone.
  const struct {
    const char* what;
    // A pointer to member lets one table aim its bad text at any single key of FontKeyValues.
    QString FontKeyValues::*key;
    const char* text;
    std::function<bool(const Appearance&)> isDefault;
  } cases[] = {
      {"empty name", &FontKeyValues::name, "", [](const Appearance& x) { return x.fontName == kDefaultFontName; }},
      {"blank name", &FontKeyValues::name, "   ", [](const Appearance& x) { return x.fontName == kDefaultFontName; }},
      {"size 0", &FontKeyValues::size, "0", [](const Appearance& x) { return x.size == 10; }},
      {"negative size", &FontKeyValues::size, "-3", [](const Appearance& x) { return x.size == 10; }},
      {"huge size", &FontKeyValues::size, "30000", [](const Appearance& x) { return x.size == 10; }},
      {"size text", &FontKeyValues::size, "big", [](const Appearance& x) { return x.size == 10; }},
      {"character set 256", &FontKeyValues::charSet, "256", [](const Appearance& x) { return x.charSet == 1; }},
      {"character set -1", &FontKeyValues::charSet, "-1", [](const Appearance& x) { return x.charSet == 1; }},
      {"colour too big", &FontKeyValues::color, "16777216",
       [](const Appearance& x) { return x.color == kSystemWindowText; }},
      {"negative colour", &FontKeyValues::color2, "-7",
       [](const Appearance& x) { return x.color2 == kSystemWindowText; }},
      {"background text", &FontKeyValues::backColor1, "blue",
       [](const Appearance& x) { return x.backColor1 == kSystemWindow; }},
      {"bold text", &FontKeyValues::bold, "yes", [](const Appearance& x) { return !x.bold; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The bad text starts from the good keys, so only one key is bad in each round.
    FontKeyValues keys = good;
    keys.*(c.key) = QString::fromLatin1(c.text);
    const Appearance b = AppearanceFromKeys(keys);
    EXPECT_TRUE(c.isDefault(b));
    // Everything else as stored.
    Appearance expected = a;
    // Only the field fed by the spoiled key is taken from the result; every other field must still
    // equal the one read from the good keys.
    if (c.key == &FontKeyValues::name) expected.fontName = b.fontName;
    if (c.key == &FontKeyValues::size) expected.size = b.size;
    if (c.key == &FontKeyValues::charSet) expected.charSet = b.charSet;
    if (c.key == &FontKeyValues::color) expected.color = b.color;
    if (c.key == &FontKeyValues::color2) expected.color2 = b.color2;
    if (c.key == &FontKeyValues::backColor1) expected.backColor1 = b.backColor1;
    if (c.key == &FontKeyValues::bold) expected.bold = b.bold;
    EXPECT_EQ(b, expected);
  }
}

class AppearanceFileTest : public testsupport::TempHomeTest {};

// Size=0 reads as the default 10, but the file still holds "0". Saving compares current with
// written, not with the defaults.
TEST_F(AppearanceFileTest, SavingWritesOnlyTheKeysThatChanged) {
  const QString file = path("Tavrinox.ini");
  testsupport::writeAll(file, "[Font]\r\nName=Arial\r\nSize=0\r\n");
  Appearance current = ReadAppearance(file);
  EXPECT_EQ(current.fontName, QStringLiteral("Arial"));
  EXPECT_EQ(current.size, 10);
  Appearance written = current;

  // Nothing changed: nothing written, not even the keys that were missing or bad.
  ASSERT_TRUE(SaveChangedFontKeys(file, current, written, nullptr));
  EXPECT_EQ(testsupport::readAll(file), QByteArray("[Font]\r\nName=Arial\r\nSize=0\r\n"));

  current.backColor2 = 0x00FF00;
  current.italic = true;
  // 0x00FF00 is stored as 65280, and italic true as "-1". Size keeps its "0" because it never
  // differed from written, and Color stays absent.
  ASSERT_TRUE(SaveChangedFontKeys(file, current, written, nullptr));
  // After a successful save, written is brought up to current, so the next save writes only later
  // changes.
  EXPECT_EQ(written, current);
  EXPECT_EQ(tvx::settings::ReadIniString("Font", "BackColor2", file), QStringLiteral("65280"));
  EXPECT_EQ(tvx::settings::ReadIniString("Font", "Italic", file), QStringLiteral("-1"));
  EXPECT_EQ(tvx::settings::ReadIniString("Font", "Size", file), QStringLiteral("0"));
  EXPECT_EQ(tvx::settings::ReadIniString("Font", "Color", file), QString());
  // Reading the file back must give the same look, including the default size that stands in for
  // the stored "0".
  EXPECT_EQ(ReadAppearance(file), current);
}

// The parent folder does not exist, so the write fails and the error text is filled in.
TEST_F(AppearanceFileTest, AKeyThatCannotBeWrittenStaysUnwritten) {
  const QString file = path("missing-folder/Tavrinox.ini");
  Appearance current, written;
  current.size = 12;
  QString error;
  EXPECT_FALSE(SaveChangedFontKeys(file, current, written, &error));
  EXPECT_FALSE(error.isEmpty());
  // Written keeps the old size, so the difference is still seen by the next save.
  EXPECT_EQ(written.size, 10);  // a later save tries again
}

// The line's field order is name, font, size, bold, italic, charSet, color, backColor1,
// backColor2, color2. 0x202020 is 2105376, and the window-text code is written as -2147483640.
TEST(FontSchemesTest, LinesKeepTheTenFieldsInTheirOrder) {
  FontScheme s;
  s.name = QStringLiteral("Ночь");
  s.look.fontName = QStringLiteral("DejaVu Sans Mono");
  s.look.size = 12;
  s.look.bold = true;
  s.look.charSet = 204;
  s.look.color = 0xFFFFFF;
  s.look.backColor1 = 0;
  s.look.backColor2 = 0x202020;
  s.look.color2 = kSystemWindowText;
  const QString line = SchemeLine(s);
  EXPECT_EQ(line, QStringLiteral("Ночь;DejaVu Sans Mono;12;-1;0;204;16777215;0;2105376;-2147483640"));
  // Parsing the line back must give the same look and name whatever fallback look and name are
  // passed in.
  EXPECT_EQ(ParseSchemeLine(line, Appearance(), "?").look, s.look);
  EXPECT_EQ(ParseSchemeLine(line, Appearance(), "?").name, s.name);
}

// An empty or unreadable field keeps the value of the look passed in, and an empty name takes the
// fallback name.
TEST(FontSchemesTest, MissingOrBadFieldsTakeTheCurrentLook) {
  Appearance current;
  current.fontName = QStringLiteral("Arial");
  current.size = 15;
  current.bold = true;
  current.color = 0x123456;
  current.backColor2 = 0x654321;
  const struct {
    const char* line;
    const char* name;
    // Each lambda applies only the fields that differ from current; the loop starts from a copy of
    // current.
    std::function<void(Appearance&)> expect;  // the changes from current
  } cases[] = {
      {"", "Без названия", [](Appearance&) {}},
      {";;;;;;;;;", "Без названия", [](Appearance&) {}},
      {"A", "A", [](Appearance&) {}},
      {"B;Verdana", "B", [](Appearance& a) { a.fontName = "Verdana"; }},
      {"C;;0;0", "C", [](Appearance& a) { a.bold = false; }},  // size 0 is no size
      {"D;;x;y;-1;999;bad;255", "D",
       [](Appearance& a) {
         // In row D the size "x" and bold "y" are rejected, so bold stays true. Italic -1 is
         // accepted, charSet 999 and colour "bad" are rejected, and backColor1 255 is taken.
         a.italic = true;
         a.backColor1 = 255;
       }},
      {"E;;8;;;;;;;16777216", "E", [](Appearance& a) { a.size = 8; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const FontScheme s = ParseSchemeLine(QString::fromUtf8(c.line), current, QStringLiteral("Без названия"));
    Appearance expected = current;
    c.expect(expected);
    EXPECT_EQ(s.name, QString::fromUtf8(c.name));
    EXPECT_EQ(s.look, expected);
  }
}

// AddScheme drops the front entry once there are ten, so S1 goes when S11 comes.
TEST(FontSchemesTest, TheEleventhSchemePushesOutTheOldest) {
  std::vector<FontScheme> schemes;
  for (int i = 1; i <= 11; ++i) AddScheme(schemes, FontScheme{QStringLiteral("S%1").arg(i), Appearance()});
  ASSERT_EQ(schemes.size(), 10u);
  EXPECT_EQ(schemes.front().name, QStringLiteral("S2"));
  EXPECT_EQ(schemes.back().name, QStringLiteral("S11"));
  // The caption is the name, three blanks and the key. Index 0 takes Ctrl+Shift+1 and index 9
  // takes Ctrl+Shift+0.
  EXPECT_EQ(SchemeCaption(schemes[0].name, 0), QStringLiteral("S2   [Ctrl+Shift+1]"));
  EXPECT_EQ(SchemeCaption(schemes[9].name, 9), QStringLiteral("S11   [Ctrl+Shift+0]"));
  // A ";" in a name would split its line.
  AddScheme(schemes, FontScheme{QStringLiteral("a;b"), Appearance()});
  EXPECT_EQ(schemes.back().name, QStringLiteral("a,b"));
}

// Key 2's empty name takes the fallback while its font field is kept.
TEST_F(AppearanceFileTest, SchemesAreReadFromOneUpwardsWhileKeysHoldText) {
  const QString file = path("Tavrinox.ini");
  QByteArray text = "[FontsList]\r\n1=Один;Arial;11\r\n2=;Verdana\r\n4=Четыре\r\n";
  testsupport::writeAll(file, text);
  auto schemes = ReadSchemes(file, Appearance(), QStringLiteral("Без названия"));
  // Reading stops at the first missing key, so key 4 is never reached.
  ASSERT_EQ(schemes.size(), 2u);  // key 3 is missing: 4 is not read
  EXPECT_EQ(schemes[0].name, QStringLiteral("Один"));
  EXPECT_EQ(schemes[0].look.size, 11);
  EXPECT_EQ(schemes[1].name, QStringLiteral("Без названия"));
  EXPECT_EQ(schemes[1].look.fontName, QStringLiteral("Verdana"));

  // At most ten keys.
  QByteArray many = "[FontsList]\r\n";
  for (int k = 1; k <= 12; ++k) many += QByteArray::number(k) + "=S" + QByteArray::number(k) + "\r\n";
  testsupport::writeAll(file, many);
  schemes = ReadSchemes(file, Appearance(), QString());
  ASSERT_EQ(schemes.size(), 10u);
  EXPECT_EQ(schemes.back().name, QStringLiteral("S10"));

  // Writing a range empties the keys past the list's end.
  schemes.resize(3);
  ASSERT_TRUE(WriteSchemeKeys(file, schemes, 0, 9, nullptr));
  EXPECT_EQ(ReadSchemes(file, Appearance(), QString()).size(), 3u);
  EXPECT_EQ(tvx::settings::ReadIniString("FontsList", "4", file), QString());
}

}  // namespace
