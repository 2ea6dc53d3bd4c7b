#pragma once
// The window's stored size and position ("WinSize"): state, width, height and optionally
// top and left, in twips, separated by single blanks ("0 9000 6000 1200 2400").
#include <QString>

namespace tvx::windows {

// What is stored of a window. Sizes and positions in twips.
struct PlacementFacts {
  int state = 0;  // 0 normal, 1 minimised, 2 maximised
  int width = 0, height = 0;
  int top = 0, left = 0;
  int defaultWidth = 0, defaultHeight = 0;
};

// The "WinSize" text: a minimised or maximised window stores the default size, since
// its own size is not the one to come back to; the position is stored as absolute values.
QString FormatWinSize(const PlacementFacts& facts, bool withPosition);

struct RestoreFacts {
  QString winSize;
  bool isWinSame = false;            // every window takes the stored position
  bool otherProcessRunning = false;  // else only the first window does
  int left = 0, top = 0;             // the window's present position
  int screenWidth = 0, screenHeight = 0;
  int defaultWidth = 0, defaultHeight = 0, bottomMargin = 0;
};

struct RestoredPlacement {
  bool maximize = false;       // nothing else applies then
  bool positionTaken = false;  // false: the window keeps where the system put it
  int left = 0, top = 0, width = 0, height = 0;
  bool storeAtOnce = false;    // the stored text lacks the position "IsWinSame" asks for
};

RestoredPlacement RestorePlacement(const RestoreFacts& facts);

// A number at the start of a field as the settings write them: an optional sign and
// digits; anything else counts 0.
int LeadingNumber(const QString& field);

}  // namespace tvx::windows
