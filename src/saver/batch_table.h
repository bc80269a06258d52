#pragma once
// One batch of the redraw scheduler: what each colour mode paints at a timer event.

#include <functional>

#include "platform/drawing_surface.h"
#include "render/renderer_state.h"

namespace kaleidra {

// Frames a batch of the colour mode paints; 0 with no mode.
int FramesPerBatch(int colourMode);

// Paints one batch: new layer colours first in modes 7 and 10, then the clear, then the frames,
// with CurrentColour set before the frames that modes 3 and 4 name. clearAndPump clears the area
// and lets pending window events run once; when it returns false the run has ended and the
// batch stops at once, painting nothing. Returns false then, true otherwise. A finished batch
// ends with the surface's Present. With no mode nothing at all happens.
bool PaintBatch(RendererState& state, DrawingSurface& surface,
                const std::function<bool()>& clearAndPump);

}  // namespace kaleidra
