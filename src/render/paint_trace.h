#pragma once
// Sees every seed and polygon as the renderer paints it, in the order the surface receives them.
// Only kaleidra-render's dump and the tests install one; a saver run paints without.

#include "platform/types.h"
#include "render/real.h"

namespace kaleidra {

enum class ChipKind { Hex, Rising, Falling, Twin, Pattern };

class PaintTrace {
 public:
  virtual ~PaintTrace() = default;
  virtual void FrameStarted() {}
  virtual void Seed(int /*layer*/, Real /*x*/, Real /*y*/) {}
  // Layer 0 is the test pattern's own triangle.
  virtual void Polygon(int /*layer*/, ChipKind /*kind*/, Colour /*colour*/,
                       const Point (&/*points*/)[6]) {}
};

}  // namespace kaleidra
