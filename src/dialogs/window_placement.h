#pragma once
// Centring on the screen, shared by every window and area that opens in the middle of it.

#include "platform/forms.h"
#include "platform/types.h"
#include "platform/window_system.h"

namespace kaleidra {

// A rectangle of the given size in twips, in screen coordinates, whose margins on the primary
// monitor are equal on each side.
TwipsRect CentredOnScreen(const ScreenMetrics& screen, double width, double height);

// Moves the window, keeping its outer size, into the middle of the primary monitor.
void CentreOnScreen(Window& window, const ScreenMetrics& screen);

}  // namespace kaleidra
