// Our own windows are centred on the main window but never start off the screen.
#include <gtest/gtest.h>

#include "platform/QtDialogs.h"

namespace {

TEST(CentredPlaceTest, CentredOnTheOwnerAndWhollyOnTheScreen) {
  const QRect screen(0, 0, 1280, 800);
  struct Case {
    const char* what;
    QRect owner;
    QSize size;
    QPoint expected;
  } cases[] = {
      {"room all round", {200, 100, 800, 600}, {400, 300}, {399, 249}},
      {"larger than a window in the corner", {0, 0, 600, 400}, {700, 380}, {0, 9}},
      {"window near the right and bottom edges", {900, 600, 380, 200}, {500, 300}, {780, 500}},
      {"larger than the screen", {0, 0, 600, 400}, {1400, 900}, {0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tvx::platform::CentredPlace(c.owner, c.size, screen), c.expected) << c.what;
  // Without a screen to go by, plain centring.
  EXPECT_EQ(tvx::platform::CentredPlace({0, 0, 600, 400}, {700, 380}, QRect()), QPoint(-51, 9));
}

}  // namespace
