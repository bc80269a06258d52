#pragma once
// kaleidra as an xscreensaver hack: the saver's batches painted into a window the daemon owns,
// the root window or a window of its own, on xcb alone, with no toolkit loaded.

#include "platform/x11/x11_canvas.h"
#include "saver/hack_run.h"

namespace kaleidra {

struct HackCommand {
  CanvasRequest canvas;
  PaintingChoices choices;
  bool showRate = false;  // -fps: the batch rate in the window's corner, as hacks show theirs
};

// Paints until the window is destroyed or closed, or a terminating signal comes; the exit
// status. Needs a display.
int RunHack(const HackCommand& command);

}  // namespace kaleidra
