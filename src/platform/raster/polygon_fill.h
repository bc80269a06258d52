#pragma once
// The inside of a closed six-point polygon under the alternate rule, exactly as GDI fills it:
// a pixel on a left edge is in, on a right edge out; an edge's top row is in, its bottom row out.

#include <cstdint>

#include "platform/raster/pixel_grid.h"
#include "platform/types.h"

namespace kaleidra::raster {

void FillPolygon(const PixelGrid& grid, const Point (&points)[6], std::uint32_t pixel);
// The same pixels as bits; every point must lie inside the rows.
void FillPolygon(const BitRows& rows, const Point (&points)[6]);

}  // namespace kaleidra::raster
