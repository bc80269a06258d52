#pragma once
// The six symmetry transforms of the triangular tiling. Each reads both inputs before it writes
// its pair, so a caller may hand it the very pair that it writes.

#include "render/real.h"
#include "render/renderer_state.h"

namespace kaleidra {

// Mirror in the line y = sqrt(3)·x. Writes ResultX/ResultY, double precision.
void ReflectSixty(RendererState& state, Real x, Real y);
// One and a half sides right, one row up. Writes ResultX/ResultY.
void ShiftDiagonal(RendererState& state, Real x, Real y);
// Mirror in the line y = 234. The only transform that writes MirrorX/MirrorY.
void FlipLower(RendererState& state, Real x, Real y);
// Three sides right. Writes ResultX/ResultY.
void ShiftAcross(RendererState& state, Real x, Real y);
// Close to the mirror in the edge BC, moved a little. Writes ResultX/ResultY, double precision.
void ReflectSkew(RendererState& state, Real x, Real y);
// Mirror in the line y = 122. Writes ResultX/ResultY.
void FlipUpper(RendererState& state, Real x, Real y);

}  // namespace kaleidra
