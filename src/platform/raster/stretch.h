#pragma once
// A picture stretched over a rectangle by picking pixels, never blending them, as GDI's
// COLORONCOLOR stretch does: the still preview keeps its few flat colours at any size.

#include <cstdint>
#include <span>
#include <vector>

namespace kaleidra {

// Row-major pixels of width x height; each target pixel takes the source pixel under its centre.
// The proportions are not kept. A source without pixels gives black; a target side of 0 or less
// gives no pixels.
std::vector<std::uint32_t> StretchNearest(std::span<const std::uint32_t> source, int sourceWidth,
                                          int sourceHeight, int width, int height);

}  // namespace kaleidra
