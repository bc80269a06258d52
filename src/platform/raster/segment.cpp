#include "platform/raster/segment.h"

#include <algorithm>

#include "platform/raster/exact_ratio.h"

namespace kaleidra::raster {

void DrawSegment(const PixelGrid& grid, Point from, Point to, std::uint32_t pixel) {
  const std::int64_t dx = std::int64_t{to.x} - from.x;
  const std::int64_t dy = std::int64_t{to.y} - from.y;
  if (dx == 0 && dy == 0) return;

  // Walk the major axis one pixel at a time; a 45-degree segment counts as y-major.
  const bool xMajor = (dx < 0 ? -dx : dx) > (dy < 0 ? -dy : dy);
  const std::int64_t majorStart = xMajor ? from.x : from.y;
  const std::int64_t majorDelta = xMajor ? dx : dy;
  const std::int64_t minorStart = xMajor ? from.y : from.x;
  const std::int64_t minorDelta = xMajor ? dy : dx;
  const std::int64_t majorSize = xMajor ? grid.width : grid.height;
  const std::int64_t length = majorDelta < 0 ? -majorDelta : majorDelta;
  const std::int64_t direction = majorDelta < 0 ? -1 : 1;

  // The line stays between its ends' minor coordinates, so a segment wholly above, below or
  // beside the bitmap is skipped at once.
  const std::int64_t minorSize = xMajor ? grid.height : grid.width;
  const std::int64_t minorEnd = minorStart + minorDelta;
  if (std::max(minorStart, minorEnd) < 0 || std::min(minorStart, minorEnd) >= minorSize) return;

  // Only the steps whose major coordinate lies inside the bitmap; the minor one is clipped per
  // pixel, which costs at most one bitmap side of steps.
  const std::int64_t firstStep =
      std::max<std::int64_t>(0, direction > 0 ? -majorStart : majorStart - majorSize + 1);
  const std::int64_t endStep =
      std::min<std::int64_t>(length, direction > 0 ? majorSize - majorStart : majorStart + 1);
  if (firstStep >= endStep) return;

  ExactRatio minor(minorDelta, length, firstStep);
  for (std::int64_t step = firstStep; step < endStep; ++step, minor.Step()) {
    // Nearest to step * minorDelta / length; an exact half rounds down.
    const std::int64_t minorAt =
        minorStart + minor.Quotient() + (2 * minor.Remainder() > length ? 1 : 0);
    const std::int64_t majorAt = majorStart + direction * step;
    if (xMajor) {
      grid.Plot(majorAt, minorAt, pixel);
    } else {
      grid.Plot(minorAt, majorAt, pixel);
    }
  }
}

void OutlinePolygon(const PixelGrid& grid, const Point (&points)[6], std::uint32_t pixel) {
  for (int i = 0; i < 6; ++i) DrawSegment(grid, points[i], points[(i + 1) % 6], pixel);
}

}  // namespace kaleidra::raster
