#pragma once
// This screen's twips: 1440 twips to the inch, LOGPIXELSX dots to the inch.

#include <cmath>

#include "platform/twips.h"
#include "platform/window_system.h"

namespace kaleidra::win32 {

// The screen's real twips per pixel, and its size.
ScreenMetrics CurrentScreen();

}  // namespace kaleidra::win32
