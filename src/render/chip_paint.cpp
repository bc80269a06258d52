/*
 * Turns the colour mode and a layer number into a colour and paints a chip's polygons in it.
 * SetPalette has to run before PickLayerColours, whose results ChipColour reads in modes 7 and 10.
 * Chips reach PaintPolygons through PaintChip; a caller with a colour of its own can call it
 * directly.
 */
#include "render/chip_paint.h"

#include <cmath>

namespace kaleidra {
namespace {

// The fixed colour of each layer in modes 5, 6, 8 and 9 (index 0 unused).
constexpr std::array<Colour, 11> kMixedLayerColour = {
    kBlack, kRed, kBlue, kCyan, kYellow, kMagenta, kRed, kGreen, kBlue, kMagenta, kGreen};

}  // namespace

void SetPalette(RendererState& state) {
  state.Palette = {kCyan, kRed, kGreen, kYellow, kMagenta, kBlue};
}

void PickLayerColours(RendererState& state) {
  for (int layer = 1; layer <= kLayers; ++layer) {
    // A draw is at most 1 - 2^-24, so 6 * r stays below 6 in double and the index within 0 to 5;
    // 0.5 gives 3, yellow.
    const double r = state.random.Next();
    state.LayerColour[layer] = state.Palette[static_cast<std::size_t>(std::floor(6 * r))];
  }
}

Colour ChipColour(const RendererState& state, int layer) {
  switch (state.ColourMode) {
    case 1:
      return layer == 1 ? kGreen : kRed;
    case 2:
    case 3:
    case 4:
      return state.CurrentColour;
    case 5:
    case 6:
    case 8:
    case 9:
      return kMixedLayerColour[layer];
    case 7:
    case 10:
      return state.LayerColour[layer];
    default:
      return kBlack;
  }
}

void PaintPolygons(RendererState& state, DrawingSurface& surface, Colour colour, int layer,
                   ChipKind kind, std::span<const PointList> lists) {
  surface.SetForeColour(colour);
  const Brush brush = surface.CreateSolidBrush(colour);
  const Brush previous = surface.SelectObject(brush);
  for (const PointList& points : lists) {
    if (state.trace) state.trace->Polygon(layer, kind, colour, points);
    surface.Polygon(points);
  }
  // The brush has to be out of the surface before it is deleted.
  surface.SelectObject(previous);
  surface.DeleteObject(brush);
}

void PaintChip(RendererState& state, DrawingSurface& surface, int layer, ChipKind kind,
               std::span<const PointList> lists) {
  PaintPolygons(state, surface, ChipColour(state, layer), layer, kind, lists);
}

}  // namespace kaleidra
