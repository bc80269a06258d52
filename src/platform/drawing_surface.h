#pragma once
// The drawing area, with the operations the renderer uses under their GDI names.
// The Win32 backend forwards them to GDI on a memory DIB; the software surface in raster/
// reproduces GDI's pixels exactly. Results are never checked by callers.

#include <cstdint>

#include "platform/types.h"

namespace kaleidra {

// An opaque brush handle; 0 is no brush.
using Brush = std::uintptr_t;

class DrawingSurface {
 public:
  virtual ~DrawingSurface() = default;

  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // Every pixel black again.
  virtual void Clear() = 0;
  // Polygons drawn afterwards are outlined with a solid one-pixel pen of this colour.
  virtual void SetForeColour(Colour colour) = 0;
  virtual Brush CreateSolidBrush(Colour colour) = 0;
  // Selects the brush and returns the one selected before.
  virtual Brush SelectObject(Brush brush) = 0;
  // Fills the closed six-point polygon with the selected brush (alternate rule) and outlines it.
  virtual void Polygon(const Point (&points)[6]) = 0;
  virtual void DeleteObject(Brush brush) = 0;
  // What is painted so far goes to the screen. Painting code calls it once per pass over
  // events (after the clear) and once at its end, so that a backend updates the screen per
  // batch, not per polygon. Nothing else needs to show.
  virtual void Present() {}
};

}  // namespace kaleidra
