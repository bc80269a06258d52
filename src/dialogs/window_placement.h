#pragma once
// Where windows go: centring on the screen, shared by every window and area that opens in the
// middle of it, and the saver rectangle in twips.

#include "platform/forms.h"
#include "platform/types.h"
#include "platform/window_system.h"
#include "run/run_state.h"

namespace kaleidra {

// A rectangle of the given size in twips, in screen coordinates, whose margins on the primary
// monitor are equal on each side.
TwipsRect CentredOnScreen(const ScreenMetrics& screen, double width, double height);

// The saver rectangle in twips, at the screen's twips per pixel.
TwipsRect SaverRectangleInTwips(const RunState& run, const ScreenMetrics& screen);

// Moves the window, keeping its outer size, into the middle of the primary monitor.
void CentreOnScreen(Window& window, const ScreenMetrics& screen);

}  // namespace kaleidra
