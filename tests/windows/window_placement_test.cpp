// The stored size and position of a window: the text written, and where a window goes
// by what is stored.
#include <gtest/gtest.h>

#include "windows/WindowPlacement.h"

namespace {

using tvx::windows::FormatWinSize;
using tvx::windows::PlacementFacts;
using tvx::windows::RestoreFacts;
using tvx::windows::RestorePlacement;

// The fields are state, width, height, top and left, joined by single blanks. A normal window
// writes its own size, and any other state writes the default size. The position is added only
// when asked for.
TEST(WinSizeFormatTest, FieldsBySingleBlanksDefaultSizeUnlessNormal) {
  const struct {
    const char* name;
    int state;
    bool withPosition;
    const char* text;
  } cases[] = {
      {"normal with position", 0, true, "0 9000 6000 1200 2400"},
      {"normal without position", 0, false, "0 9000 6000"},
      {"maximised: the default size", 2, true, "2 9000 6000 1200 2400"},
      {"minimised: the default size", 1, false, "1 9000 6000"},
  };
  for (const auto& c : cases) {
    PlacementFacts f;
    f.state = c.state;
    // A normal window's own size; the default size that the others store.
    f.width = c.state == 0 ? 9000 : 12345;
    f.height = c.state == 0 ? 6000 : 5432;
    f.defaultWidth = 9000;
    f.defaultHeight = 6000;
    f.top = 1200;
    f.left = 2400;
    EXPECT_EQ(FormatWinSize(f, c.withPosition), QString::fromLatin1(c.text)) << c.name;
  }
  // Negative top and left are written without their sign, so -45 and -30 come out as 45 and 30.
  // The leading 0 shows that the state starts out as normal.
  PlacementFacts offScreen;
  offScreen.width = 300;
  offScreen.height = 200;
  offScreen.top = -45;
  offScreen.left = -30;
  EXPECT_EQ(FormatWinSize(offScreen, true), QString("0 300 200 45 30"));
}

// One row holds the stored WinSize text and two switches as input, then the expected outcome.
// Positions and sizes are in twips.
struct RestoreCase {
  const char* name;
  const char* winSize;
  bool isWinSame;
  bool otherRunning;
  // expected
  bool maximize;
  bool positionTaken;
  int left, top, width, height;
  bool storeAtOnce;
};

// Worked clamps: a width of 19900 is more than 20000 - 5000, so it becomes 15000. A height of
// 14500 is more than 15000 - 375 - 600, where 600 is the old top, so it becomes 14025. A top of
// 15000 is not below 15000, so it is ignored.
TEST(WinSizeRestoreTest, TableOfStoredTexts) {
  // Screen 20000 x 15000 twips, bottom margin 375, defaults 9000 x 6000; the window
  // stands at left 300, top 600 before the move.
  const RestoreCase cases[] = {
      {"position and size taken", "0 9000 6000 1200 2400", false, false, false, true, 2400, 1200, 9000, 6000, false},
      {"second window without IsWinSame keeps the system's place, takes the size", "0 8000 5000 1200 2400", false, true,
       false, false, 300, 600, 8000, 5000, false},
      {"second window with IsWinSame takes the place", "0 8000 5000 1200 2400", true, true, false, true, 2400, 1200,
       8000, 5000, false},
      {"maximised by three fields", "2 9000 6000", false, false, true, false, 0, 0, 0, 0, false},
      {"maximised, IsWinSame asks for the position at once", "2 9000 6000", true, false, true, false, 0, 0, 0, 0, true},
      {"empty: default size", "", false, false, false, false, 300, 600, 9000, 6000, false},
      {"two fields: default size", "0 7000", false, false, false, false, 300, 600, 9000, 6000, false},
      {"size only", "0 7000 4000", false, false, false, false, 300, 600, 7000, 4000, false},
      {"size only with IsWinSame: stored with the position at once", "0 7000 4000", true, false, false, false, 300, 600,
       7000, 4000, true},
      {"top below the screen ignored, left taken", "0 7000 4000 15000 1000", false, false, false, true, 1000, 600, 7000,
       4000, false},
      {"left beyond the screen ignored, top taken", "0 7000 4000 1000 20000", false, false, false, true, 300, 1000,
       7000, 4000, false},
      {"negative size counts 0", "0 -5 -7 0 0", false, false, false, true, 0, 0, 0, 0, false},
      {"minimised: made normal with the stored size", "1 9000 6000", false, false, false, false, 300, 600, 9000, 6000,
       false},
      // The clamps measure from where the window stood before the move.
      {"too wide: up to the right edge from the new left", "0 19900 4000 0 5000", false, false, false, true, 5000, 0,
       15000, 4000, false},
      {"too high: up to the bottom margin from the old top", "0 7000 14500 9000 0", false, false, false, true, 0, 9000,
       7000, 14025, false},
  };
  for (const RestoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    RestoreFacts f;
    f.winSize = QString::fromLatin1(c.winSize);
    f.isWinSame = c.isWinSame;
    f.otherProcessRunning = c.otherRunning;
    f.left = 300;
    f.top = 600;
    f.screenWidth = 20000;
    f.screenHeight = 15000;
    f.defaultWidth = 9000;
    f.defaultHeight = 6000;
    f.bottomMargin = 375;
    const auto r = RestorePlacement(f);
    EXPECT_EQ(r.maximize, c.maximize);
    EXPECT_EQ(r.storeAtOnce, c.storeAtOnce);
    // A maximised result carries no position or size to check.
    if (c.maximize) continue;
    EXPECT_EQ(r.positionTaken, c.positionTaken);
    EXPECT_EQ(r.left, c.left);
    EXPECT_EQ(r.top, c.top);
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.height, c.height);
  }
}

// Only a leading sign and the digits 0 to 9 count. "12ab" reads 12, and text without such digits
// reads 0, a non-Latin digit included.
TEST(WinSizeRestoreTest, NumbersAreReadFromTheFieldsStart) {
  const struct {
    const char* field;
    int value;
  } cases[] = {{"9000", 9000}, {"-15", -15}, {"+7", 7}, {"12ab", 12}, {"ab", 0}, {"", 0}, {"٣", 0}};
  for (const auto& c : cases) EXPECT_EQ(tvx::windows::LeadingNumber(QString::fromUtf8(c.field)), c.value) << c.field;
}

}  // namespace
