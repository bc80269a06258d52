#pragma once
// A frame: ten layers of chips, each layer around a seed of its own.

#include "platform/drawing_surface.h"
#include "render/renderer_state.h"

namespace kaleidra {

// Paints one frame over whatever the area holds: 240 polygons with 40 brushes.
void DrawFrame(RendererState& state, DrawingSurface& surface);

// What start-up does to the renderer once ColourMode, CurrentColour and seedVariant are set:
// one seed that is never used, the palette, the first layer colours. A run's first batch
// starts from the state this leaves.
void PrepareRenderer(RendererState& state);

}  // namespace kaleidra
