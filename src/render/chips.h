#pragma once
// The four chip kinds. Each computes all its points through the transforms, rounds them to
// pixels as they are stored, and paints them with one brush in its fixed order.

#include "platform/drawing_surface.h"
#include "render/real.h"
#include "render/renderer_state.h"

namespace kaleidra {

// Six images through FlipLower, ShiftDiagonal and FlipUpper. The seed may be the result pair
// itself, which the transforms overwrite: the chip works from a copy and stores it back.
void HexChip(RendererState& state, DrawingSurface& surface, int layer, Real& seedX, Real& seedY);

// Eight images built on ReflectSixty.
void RisingOctChip(RendererState& state, DrawingSurface& surface, int layer, Real seedX,
                   Real seedY);

// Eight images built on ReflectSkew.
void FallingOctChip(RendererState& state, DrawingSurface& surface, int layer, Real seedX,
                    Real seedY);

// Two images through FlipUpper and FlipLower; the base shape itself is not painted.
void TwinChip(RendererState& state, DrawingSurface& surface, int layer, Real seedX, Real seedY);

}  // namespace kaleidra
