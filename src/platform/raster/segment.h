#pragma once
// GDI's one-pixel cosmetic pen: each pixel is the one nearest the true line, an exact half going
// to the smaller minor coordinate whichever way the segment runs. The first pixel is drawn, the
// last is not.

#include <cstdint>

#include "platform/raster/pixel_grid.h"
#include "platform/types.h"

namespace kaleidra::raster {

void DrawSegment(const PixelGrid& grid, Point from, Point to, std::uint32_t pixel);

// The closed outline: P0-P1, ..., P4-P5, then P5-P0.
void OutlinePolygon(const PixelGrid& grid, const Point (&points)[6], std::uint32_t pixel);
// The same pixels as bits; every point must lie inside the rows.
void OutlinePolygon(const BitRows& rows, const Point (&points)[6]);

}  // namespace kaleidra::raster
