#include "platform/raster/stretch.h"

namespace kaleidra {
namespace {

// The source index under the centre of target index i: floor((i + 1/2) * source / target), in
// whole numbers so that no rounding of a fraction can pick a neighbour.
int SourceIndex(int i, int sourceSize, int targetSize) {
  const std::int64_t index =
      (2 * std::int64_t{i} + 1) * sourceSize / (2 * std::int64_t{targetSize});
  return static_cast<int>(index);
}

}  // namespace

std::vector<std::uint32_t> StretchNearest(std::span<const std::uint32_t> source, int sourceWidth,
                                          int sourceHeight, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  std::vector<std::uint32_t> target(static_cast<std::size_t>(width) * height, 0);
  const bool usable = sourceWidth > 0 && sourceHeight > 0 &&
                      source.size() >= static_cast<std::size_t>(sourceWidth) * sourceHeight;
  if (!usable) return target;
  std::vector<int> columns(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) columns[x] = SourceIndex(x, sourceWidth, width);
  for (int y = 0; y < height; ++y) {
    const std::size_t row =
        static_cast<std::size_t>(SourceIndex(y, sourceHeight, height)) * sourceWidth;
    for (int x = 0; x < width; ++x) {
      target[static_cast<std::size_t>(y) * width + x] = source[row + columns[x]];
    }
  }
  return target;
}

}  // namespace kaleidra
