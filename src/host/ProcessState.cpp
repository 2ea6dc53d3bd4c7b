/*
 * Derives the screen scale and the scaled default sizes from the horizontal logical dpi.
 */
#include "host/ProcessState.h"

#include <cmath>

namespace tvx::host {

void ApplyScreenMetrics(ProcessState& process, double logicalDpiX) {
  // Example: 144 dpi gives 10 twips per pixel, scale 1.5 and a default width of 900. 96 dpi, or a
  // non-positive dpi, gives 15 twips per pixel and scale 1.
  const double twipsPerPixel = logicalDpiX > 0 ? 1440.0 / logicalDpiX : 15.0;
  process.screenScale = std::abs(twipsPerPixel - 15.0) < 1e-9 ? 1.0 : 15.0 / twipsPerPixel;
  const auto scaled = [&](int pixels) {
    return process.screenScale == 1.0 ? pixels : int(std::lround(pixels * process.screenScale));
  };
  process.defaultWidth = scaled(600);
  process.defaultHeight = scaled(400);
  process.bottomMargin = scaled(25);
}

}  // namespace tvx::host
