/*
 * Paints a frame layer by layer, one seed serving all four chip kinds.
 */
#include "render/frame.h"

#include "render/chip_paint.h"
#include "render/chips.h"
#include "render/seed_point.h"

namespace kaleidra {

void DrawFrame(RendererState& state, DrawingSurface& surface) {
  if (state.trace) state.trace->FrameStarted();
  for (int layer = 1; layer <= kLayers; ++layer) {
    PickSeedPoint(state);
    // Kept aside because the chips leave their last transforms in ResultX and ResultY; only
    // HexChip puts the seed back.
    state.LayerSeedX[layer] = state.ResultX;
    state.LayerSeedY[layer] = state.ResultY;
    if (state.trace) state.trace->Seed(layer, state.ResultX, state.ResultY);
    HexChip(state, surface, layer, state.ResultX, state.ResultY);
    RisingOctChip(state, surface, layer, state.LayerSeedX[layer], state.LayerSeedY[layer]);
    FallingOctChip(state, surface, layer, state.LayerSeedX[layer], state.LayerSeedY[layer]);
    TwinChip(state, surface, layer, state.LayerSeedX[layer], state.LayerSeedY[layer]);
  }
}

void PrepareRenderer(RendererState& state) {
  // Its draws come before those for the layer colours, so leaving it out would shift the colours
  // and the later seeds.
  PickSeedPoint(state);
  SetPalette(state);
  PickLayerColours(state);
}

}  // namespace kaleidra
