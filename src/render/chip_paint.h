#pragma once
// The colour state and the one painting sequence that every chip ends in.

#include <array>
#include <span>

#include "platform/drawing_surface.h"
#include "render/paint_trace.h"
#include "render/renderer_state.h"

namespace kaleidra {

struct Offset {
  int dx = 0;
  int dy = 0;
};

// The six-point chip shape of each layer (row 0 unused), shared by all four chip kinds.
// Repeated points are part of the shapes and stay in the lists.
inline constexpr std::array<std::array<Offset, 6>, 11> ChipShape = {{
    {},
    {{{0, 0}, {5, 5}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
    {{{0, 10}, {10, 5}, {12, 10}, {2, 15}, {0, 10}, {0, 10}}},
    {{{0, 10}, {10, 10}, {10, 15}, {0, 15}, {0, 10}, {0, 10}}},
    {{{2, 10}, {12, 15}, {10, 20}, {0, 15}, {2, 10}, {2, 10}}},
    {{{0, 10}, {10, 15}, {10, 20}, {0, 15}, {0, 10}, {0, 10}}},
    {{{0, 10}, {10, 5}, {10, 10}, {0, 15}, {0, 10}, {0, 10}}},
    {{{0, 10}, {3, 10}, {3, 22}, {0, 22}, {0, 10}, {0, 10}}},
    {{{5, 10}, {7, 10}, {7, 3}, {14, 10}, {7, 17}, {0, 10}}},
    {{{7, 10}, {7, 17}, {14, 17}, {7, 24}, {0, 17}, {7, 10}}},
    {{{0, 10}, {10, 10}, {10, 20}, {5, 15}, {0, 20}, {0, 10}}},
}};

inline constexpr int kLayers = 10;

// Sets the six-colour palette: cyan, red, green, yellow, magenta, blue.
void SetPalette(RendererState& state);

// Draws LayerColour(1) to LayerColour(10) anew from the palette.
void PickLayerColours(RendererState& state);

// The colour of every chip of the layer under the current colour mode; black for no mode.
Colour ChipColour(const RendererState& state, int layer);

// The painting sequence: fore colour, one solid brush selected around the polygons in the
// order given, the earlier brush selected again, the brush deleted.
void PaintPolygons(RendererState& state, DrawingSurface& surface, Colour colour, int layer,
                   ChipKind kind, std::span<const PointList> lists);

// Paints a chip of the layer in its colour.
void PaintChip(RendererState& state, DrawingSurface& surface, int layer, ChipKind kind,
               std::span<const PointList> lists);

}  // namespace kaleidra
