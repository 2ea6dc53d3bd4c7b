/*
 * Converts the "WinSize" setting to and from placement facts in twips: state, width and height,
 * then optionally top and left, separated by blanks.
 */
#include "windows/WindowPlacement.h"

#include <QStringList>
#include <algorithm>
#include <cstdlib>

namespace tvx::windows {

namespace {

// Non-negative numbers are written with a leading blank, which is the field separator.
QString Field(int value) { return u' ' + QString::number(value); }

}  // namespace

// Example: a normal window 9000 by 6000 at top 300, left -450 gives "0 9000 6000 300 450"; a
// non-normal state writes the default sizes instead.
QString FormatWinSize(const PlacementFacts& f, bool withPosition) {
  const bool normal = f.state == 0;
  QString text = QString::number(f.state);
  text += Field(normal ? f.width : f.defaultWidth);
  text += Field(normal ? f.height : f.defaultHeight);
  if (withPosition) text += Field(std::abs(f.top)) + Field(std::abs(f.left));
  return text;
}

// Takes an optional sign and the ASCII digits that follow; "12ab" gives 12, "-30" gives -30, and
// an empty or non-numeric field gives 0.
int LeadingNumber(const QString& field) {
  qsizetype i = 0;
  const bool negative = i < field.size() && field[i] == u'-';
  if (negative || (i < field.size() && field[i] == u'+')) ++i;
  qint64 value = 0;
  for (; i < field.size() && field[i].isDigit() && field[i].unicode() < 128; ++i) {
    value = value * 10 + (field[i].unicode() - '0');
    if (value > 1'000'000'000) break;  // far beyond any screen
  }
  return int(negative ? -value : value);
}

RestoredPlacement RestorePlacement(const RestoreFacts& f) {
  RestoredPlacement out;
  int left = f.left, top = f.top;
  const QStringList fields = f.winSize.split(u' ');
  if (fields.size() == 5) {
    // With five fields, the stored position is used only when IsWinSame is on or no other window
    // runs, and each coordinate only when it lies on the screen.
    if (f.isWinSame || !f.otherProcessRunning) {
      const int storedTop = LeadingNumber(fields[3]);
      const int storedLeft = LeadingNumber(fields[4]);
      if (storedTop >= 0 && storedTop < f.screenHeight) {
        top = storedTop;
        out.positionTaken = true;
      }
      if (storedLeft >= 0 && storedLeft < f.screenWidth) {
        left = storedLeft;
        out.positionTaken = true;
      }
    }
  } else if (f.isWinSame) {
    // A WinSize without position under IsWinSame makes the caller store the current placement at
    // once.
    out.storeAtOnce = true;
  }
  int width = f.defaultWidth, height = f.defaultHeight;
  if (fields.size() >= 3) {
    // State 2 returns at once with only maximize set; the stored sizes are not read.
    if (LeadingNumber(fields[0]) == 2) {
      out.maximize = true;
      return out;
    }
    // Negative stored sizes become 0; with fewer than three fields the default sizes stay.
    width = std::max(0, LeadingNumber(fields[1]));
    height = std::max(0, LeadingNumber(fields[2]));
  }
  // Clamps against the edges the window had before the move.
  if (f.left + width > f.screenWidth) width = f.screenWidth - left;
  const int bottom = f.screenHeight - f.bottomMargin;
  if (f.top + height > bottom) height = bottom - f.top;
  out.left = left;
  out.top = top;
  out.width = width;
  out.height = height;
  return out;
}

}  // namespace tvx::windows
