/*
 * Paints a six-point polygon pixel by pixel from exact integer formulas, as a yardstick for a
 * faster painter. ReferencePaint asks ReferenceInside whether the brush covers a pixel, then
 * ReferenceOnSegment whether one of the six edges does. The pixels share no state, so each result
 * depends only on the points and its own position.
 */
#include "raster_reference.h"

#include <cstddef>

namespace kaleidra::test {
namespace {

// With 32-bit coordinates, the product of two differences can outgrow 64 bits.
__extension__ typedef __int128 Wide;

// C++ division truncates towards zero, so an inexact negative quotient is lowered by one: -7 / 3
// gives -2, then -3.
Wide FloorDiv(Wide numerator, Wide denominator) {
  Wide quotient = numerator / denominator;
  if (numerator % denominator != 0 && ((numerator < 0) != (denominator < 0))) --quotient;
  return quotient;
}

Wide CeilDiv(Wide numerator, Wide denominator) { return -FloorDiv(-numerator, denominator); }

Wide Sign(Wide value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }
Wide Abs(Wide value) { return value < 0 ? -value : value; }

// Whether step t along the major axis lands on `minor`, by the nearest-pixel formula with ties to
// the smaller coordinate.
bool MinorMatches(Wide t, Wide majorDelta, Wide minorDelta, Wide minorStart, Wide minor) {
  // The divisor must be positive for the -1 to send ties down: p = 1, q = 2 gives floor(3 / 4) =
  // 0, and p = -1 gives floor(-1 / 4) = -1.
  Wide p = t * minorDelta;
  Wide q = majorDelta;
  if (q < 0) {
    p = -p;
    q = -q;
  }
  return minor == minorStart + FloorDiv(2 * p + q - 1, 2 * q);
}

}  // namespace

bool ReferenceInside(const Point (&points)[6], std::int64_t x, std::int64_t y) {
  int crossingsAtOrLeft = 0;
  for (int i = 0; i < 6; ++i) {
    const Point a = points[i];
    const Point b = points[(i + 1) % 6];
    if (a.y == b.y) continue;
    const Point top = a.y < b.y ? a : b;
    const Point bottom = a.y < b.y ? b : a;
    // The bottom row is left out, so a vertex between an upper and a lower edge counts once.
    // Horizontal edges, skipped above, would divide by zero.
    if (y < top.y || y >= bottom.y) continue;
    const Wide crossing =
        Wide{top.x} + CeilDiv((Wide{y} - top.y) * (Wide{bottom.x} - top.x), Wide{bottom.y} - top.y);
    // Crossings at 2 and 5 fill pixels 2, 3 and 4: the count is 1 from x = 2 and 2 from x = 5.
    if (crossing <= x) ++crossingsAtOrLeft;
  }
  // Spans run from an even-numbered crossing to the next one in sorted order.
  return crossingsAtOrLeft % 2 == 1;
}

// The end point is excluded, as the next edge starts there: from x = 5 to 2, k is 0, 1, 2 at 5, 4,
// 3. A segment of no length covers nothing.
bool ReferenceOnSegment(Point from, Point to, std::int64_t x, std::int64_t y) {
  const Wide dx = Wide{to.x} - from.x;
  const Wide dy = Wide{to.y} - from.y;
  if (dx == 0 && dy == 0) return false;
  if (Abs(dx) > Abs(dy)) {
    const Wide t = Wide{x} - from.x;
    const Wide k = t * Sign(dx);
    return k >= 0 && k < Abs(dx) && MinorMatches(t, dx, dy, from.y, y);
  }
  const Wide t = Wide{y} - from.y;
  const Wide k = t * Sign(dy);
  return k >= 0 && k < Abs(dy) && MinorMatches(t, dy, dx, from.x, x);
}

std::vector<std::uint32_t> ReferencePaint(int width, int height, const Point (&points)[6],
                                          std::optional<std::uint32_t> brush, std::uint32_t pen) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                    static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t& pixel = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(x)];
      // The pen comes after the brush and wins where both apply; without a brush the inside stays
      // 0.
      if (brush && ReferenceInside(points, x, y)) pixel = *brush;
      for (int i = 0; i < 6; ++i) {
        if (ReferenceOnSegment(points[i], points[(i + 1) % 6], x, y)) pixel = pen;
      }
    }
  }
  return pixels;
}

}  // namespace kaleidra::test
