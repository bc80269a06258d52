#pragma once
// Twips to pixels, the one rounding every backend uses for window and control geometry.

#include <cmath>

namespace kaleidra {

// Nearest pixel, a half going to the even neighbour as everywhere else in the program. A strange
// value (from a hand-edited setting or a broken screen report) is clamped rather than overflowing
// a window system's coordinates.
inline int TwipsToPixels(double twips, double twipsPerPixel) {
  constexpr double kLimit = 1000000;
  if (!(twipsPerPixel > 0)) return 0;
  const double pixels = std::nearbyint(twips / twipsPerPixel);
  if (std::isnan(pixels)) return 0;
  if (pixels > kLimit) return static_cast<int>(kLimit);
  if (pixels < -kLimit) return static_cast<int>(-kLimit);
  return static_cast<int>(pixels);
}

}  // namespace kaleidra
