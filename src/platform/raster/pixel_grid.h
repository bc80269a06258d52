#pragma once
// A row-major 32-bit bitmap as the fill and the outline paint into it. Both clip to it.

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace kaleidra::raster {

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
    std::fill(row + left, row + right, pixel);
  }

  void Plot(std::int64_t x, std::int64_t y, std::uint32_t pixel) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x)] = pixel;
  }
};

}  // namespace kaleidra::raster
