#pragma once
// The screen as Windows reports it: 1440 twips to the inch at LOGPIXELSX dots to the inch, the
// primary monitor's size and the virtual screen around every monitor.

#include "platform/window_system.h"

namespace kaleidra::win32 {

ScreenMetrics CurrentScreen();

}  // namespace kaleidra::win32
