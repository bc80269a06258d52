#pragma once
// A row-major 32-bit bitmap as the fill and the outline paint into it. Both clip to it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/types.h"

namespace kaleidra::raster {

// The smallest rectangle holding a polygon's points, edges included.
struct Box {
  std::int32_t left, top, right, bottom;
};

inline Box BoxAround(const Point (&points)[6]) {
  Box box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Point& point : points) {
    box.left = std::min(box.left, point.x);
    box.top = std::min(box.top, point.y);
    box.right = std::max(box.right, point.x);
    box.bottom = std::max(box.bottom, point.y);
  }
  return box;
}

struct PixelGrid {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;

  // Paints [x0, x1) of row y, with the span ends clipped to the bitmap.
  void FillRow(std::int64_t y, std::int64_t x0, std::int64_t x1, std::uint32_t pixel) const {
    const std::int64_t left = std::max<std::int64_t>(x0, 0);
    const std::int64_t right = std::min<std::int64_t>(x1, width);
    if (left >= right) return;
    std::uint32_t* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    FillSpan(row + left, row + right, pixel);
  }

  // Paints [first, last), which is not empty. Spans are short and of every length, so a loop of
  // single pixels would mispredict its exit on nearly every row; blocks of four that may overlap
  // (painting a pixel twice changes nothing) need a branch only per eight pixels.
  static void FillSpan(std::uint32_t* first, std::uint32_t* last, std::uint32_t pixel) {
    const std::ptrdiff_t length = last - first;
    if (length < 4) {
      first[0] = pixel;
      first[length / 2] = pixel;
      last[-1] = pixel;
      return;
    }
    const std::uint32_t block[4] = {pixel, pixel, pixel, pixel};
    if (length <= 8) {
      std::memcpy(first, block, sizeof block);
      std::memcpy(last - 4, block, sizeof block);
      return;
    }
    for (; last - first > 8; first += 8) {
      std::memcpy(first, block, sizeof block);
      std::memcpy(first + 4, block, sizeof block);
    }
    std::memcpy(last - 8, block, sizeof block);
    std::memcpy(last - 4, block, sizeof block);
  }
};

// A small polygon's pixels as bits, one 64-bit word a row, bit x for column x. Columns stop at
// kColumns so that a row's last run always ends inside its word. Nothing is clipped: the points
// painted into it must lie inside.
struct BitRows {
  static constexpr int kColumns = 63;
  std::uint64_t* rows = nullptr;
  int height = 0;
  // An outline walk's pixel index is y * width + x, which makes it the bit's index.
  static constexpr int width = 64;

  // Bits [x0, x1) of row y; x0 <= x1 <= kColumns.
  void FillRow(std::int64_t y, std::int64_t x0, std::int64_t x1) const {
    rows[y] |= (~std::uint64_t{0} << x0) & ~(~std::uint64_t{0} << x1);
  }
  void Plot(std::int64_t index) const { rows[index >> 6] |= std::uint64_t{1} << (index & 63); }
};

}  // namespace kaleidra::raster
