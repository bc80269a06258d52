#pragma once
// A software drawing surface with GDI's pixels: a 32-bit DIB painted by the same rules GDI
// follows for a solid brush and a one-pixel cosmetic pen. The headless backend draws on it, and
// it is held against real GDI under Wine.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/drawing_surface.h"
#include "platform/raster/shape_runs.h"
#include "platform/types.h"

namespace kaleidra {

// A 32-bit DIB pixel holds bytes B, G, R, 0: the value 0x00RRGGBB. A colour's top byte is not
// a colour and is dropped.
constexpr std::uint32_t DibPixel(Colour colour) {
  return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}
constexpr Colour ColourOfDibPixel(std::uint32_t pixel) { return DibPixel(pixel); }

class RasterSurface : public DrawingSurface {
 public:
  // A negative size counts as 0.
  RasterSurface(int width, int height);

  int Width() const override { return width_; }
  int Height() const override { return height_; }

  void Clear() override;
  void SetForeColour(Colour colour) override;
  // 0 when every brush slot is taken (brushes that were never deleted).
  Brush CreateSolidBrush(Colour colour) override;
  // An unknown or deleted handle changes nothing and returns 0; 0 selects no brush.
  Brush SelectObject(Brush brush) override;
  void Polygon(const Point (&points)[6]) override;
  // A selected brush keeps painting until it is deselected, then its slot is freed.
  void DeleteObject(Brush brush) override;

  // Row-major, Width() * Height() pixels, each 0x00RRGGBB.
  std::span<const std::uint32_t> Pixels() const { return pixels_; }
  // 0x00BBGGRR; black outside the bitmap.
  Colour PixelColour(int x, int y) const;

 private:
  struct BrushSlot {
    Colour colour = kBlack;
    bool inUse = false;
    bool deleted = false;  // deleted while selected: freed when deselected
  };
  static constexpr std::size_t kBrushSlots = 64;

  BrushSlot* FindBrush(Brush brush);

  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
  std::uint32_t penPixel_ = DibPixel(kBlack);
  std::array<BrushSlot, kBrushSlots> brushes_ = {};
  Brush selected_ = 0;
  // Chips paint the same shapes again moved: their runs are kept for the run.
  raster::ShapeCache shapes_{width_};
};

}  // namespace kaleidra
