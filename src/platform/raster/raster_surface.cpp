/*
 * Holds a pixel buffer, a pen colour and a fixed table of brush slots, and paints six-point
 * polygons into the buffer. Polygon asks the shape cache for stored runs first, and draws straight
 * into the bitmap when it gets none. A brush is created, selected and deleted by handle, and its
 * slot stays occupied while it is selected.
 */
#include "platform/raster/raster_surface.h"

#include <algorithm>
#include <cstddef>

#include "platform/raster/pixel_grid.h"
#include "platform/raster/polygon_fill.h"
#include "platform/raster/segment.h"

namespace kaleidra {

RasterSurface::RasterSurface(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {}

// The shapes kept stay: a run paints a few hundred distinct shapes over and over, and after its
// first few batches nearly every shape of a new batch is one painted before.
void RasterSurface::Clear() { std::fill(pixels_.begin(), pixels_.end(), 0); }

void RasterSurface::SetForeColour(Colour colour) { penPixel_ = DibPixel(colour); }

// Handles are the slot number plus one, so that 0 stays "no brush".
Brush RasterSurface::CreateSolidBrush(Colour colour) {
  for (std::size_t i = 0; i < kBrushSlots; ++i) {
    if (brushes_[i].inUse) continue;
    brushes_[i] = BrushSlot{colour, true, false};
    return i + 1;
  }
  return 0;
}

RasterSurface::BrushSlot* RasterSurface::FindBrush(Brush brush) {
  // Rejects 0 and handles past the table before indexing. A brush awaiting its release is not
  // found either, though it still paints.
  if (brush == 0 || brush > kBrushSlots) return nullptr;
  BrushSlot& slot = brushes_[brush - 1];
  return slot.inUse && !slot.deleted ? &slot : nullptr;
}

Brush RasterSurface::SelectObject(Brush brush) {
  if (brush != 0 && FindBrush(brush) == nullptr) return 0;
  const Brush previous = selected_;
  selected_ = brush;
  // The slot freed is never the one just selected, as FindBrush has already refused a deleted
  // brush.
  if (previous != 0 && brushes_[previous - 1].deleted) {
    brushes_[previous - 1] = BrushSlot{};
  }
  return previous;
}

void RasterSurface::DeleteObject(Brush brush) {
  BrushSlot* slot = FindBrush(brush);
  if (slot == nullptr) return;
  if (brush == selected_) {
    slot->deleted = true;
  } else {
    *slot = BrushSlot{};
  }
}

void RasterSurface::Polygon(const Point (&points)[6]) {
  const raster::PixelGrid grid{pixels_.data(), width_, height_};
  const bool fills = selected_ != 0;
  const std::uint32_t brushPixel = fills ? DibPixel(brushes_[selected_ - 1].colour) : 0;
  // Ink is compared as DIB pixels, so colours that differ only in their top byte count as the
  // same.
  if (const raster::ShapeRuns* runs =
          shapes_.RunsOf(points, fills, fills && brushPixel == penPixel_)) {
    runs->Paint(grid, points[0], brushPixel, penPixel_);
    return;
  }
  // The outline goes last, so the pen wins wherever both cover a pixel.
  if (fills) raster::FillPolygon(grid, points, brushPixel);
  raster::OutlinePolygon(grid, points, penPixel_);
}

Colour RasterSurface::PixelColour(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kBlack;
  return ColourOfDibPixel(pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                  static_cast<std::size_t>(x)]);
}

}  // namespace kaleidra
