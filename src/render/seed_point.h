#pragma once
// The seed picker: a point drawn evenly inside the fundamental triangle of the tiling, with
// corners (65, 65·sqrt(3)), (195, 65·sqrt(3)) and (130, 130·sqrt(3)).

#include "render/renderer_state.h"

namespace kaleidra {

// Writes a new seed into ResultX/ResultY: single precision in the random variant, double in the
// time-linked one.
void PickSeedPoint(RendererState& state);

// True when a candidate lies strictly inside the triangle and off both axes.
bool SeedAccepted(double x, double y);

}  // namespace kaleidra
