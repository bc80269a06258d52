#pragma once
// Twips and pixels on this screen: 1440 twips to the inch, LOGPIXELSX dots to the inch.

#include <cmath>

#include "platform/window_system.h"

namespace kaleidra::win32 {

// The screen's real twips per pixel, and its size.
ScreenMetrics CurrentScreen();

inline int ToPixels(double twips, double twipsPerPixel) {
  return static_cast<int>(std::lround(twips / twipsPerPixel));
}

}  // namespace kaleidra::win32
