#include "platform/raster/segment.h"

#include <algorithm>

#include "platform/raster/exact_ratio.h"

namespace kaleidra::raster {
namespace {

// A bitmap's pixels set in one colour by their index.
struct InkedPixels {
  std::uint32_t* pixels;
  std::uint32_t pixel;
  int width;
  int height;
  void Plot(std::int64_t index) const { pixels[index] = pixel; }
};

InkedPixels Inked(const PixelGrid& grid, std::uint32_t pixel) {
  return {grid.pixels, pixel, grid.width, grid.height};
}

// One segment's pixels. With kClip false every pixel must lie inside the bitmap, which holds when
// both ends do: the major coordinate runs between the ends' and the minor one, the nearest pixel
// to a point of the line, stays between theirs. Then nothing is checked per pixel. Target has
// width (also the index step of a row), height and Plot(index).
template <bool kClip, typename Target>
void Walk(const Target& target, Point from, Point to) {
  const Target grid = target;
  const std::int64_t dx = std::int64_t{to.x} - from.x;
  const std::int64_t dy = std::int64_t{to.y} - from.y;
  if (dx == 0 && dy == 0) return;

  // Walk the major axis one pixel at a time; a 45-degree segment counts as y-major.
  const bool xMajor = (dx < 0 ? -dx : dx) > (dy < 0 ? -dy : dy);
  const std::int64_t majorStart = xMajor ? from.x : from.y;
  const std::int64_t majorDelta = xMajor ? dx : dy;
  const std::int64_t minorStart = xMajor ? from.y : from.x;
  const std::int64_t minorDelta = xMajor ? dy : dx;
  const std::int64_t length = majorDelta < 0 ? -majorDelta : majorDelta;
  const std::int64_t direction = majorDelta < 0 ? -1 : 1;
  const std::int64_t minorSize = xMajor ? grid.height : grid.width;
  // Index steps of one pixel along each axis.
  const std::int64_t majorUnit = xMajor ? 1 : grid.width;
  const std::int64_t minorUnit = xMajor ? grid.width : 1;

  std::int64_t firstStep = 0;
  std::int64_t endStep = length;
  if constexpr (kClip) {
    // The line stays between its ends' minor coordinates, so a segment wholly above, below or
    // beside the bitmap is skipped at once.
    const std::int64_t minorEnd = minorStart + minorDelta;
    if (std::max(minorStart, minorEnd) < 0 || std::min(minorStart, minorEnd) >= minorSize) return;
    // Only the steps whose major coordinate lies inside the bitmap; the minor one is clipped per
    // pixel, which costs at most one bitmap side of steps.
    const std::int64_t majorSize = xMajor ? grid.width : grid.height;
    firstStep = std::max<std::int64_t>(0, direction > 0 ? -majorStart : majorStart - majorSize + 1);
    endStep =
        std::min<std::int64_t>(length, direction > 0 ? majorSize - majorStart : majorStart + 1);
    if (firstStep >= endStep) return;
  }

  // Nearest to step * minorDelta / length, an exact half rounding down: with r the remainder of
  // step * minorDelta, one more exactly when 2r > length, that is r + (length - 1) / 2 >= length.
  ExactRatio minorAt(minorDelta, length, firstStep, (length - 1) / 2, minorStart);
  // The minor coordinate's carries follow no pattern a predictor learns, so the walk steps
  // without a branch and the pixel's index is formed afresh from it.
  std::int64_t majorIndex = (majorStart + direction * firstStep) * majorUnit;
  const std::int64_t majorStride = direction * majorUnit;
  for (std::int64_t step = firstStep; step < endStep; ++step) {
    const std::int64_t minor = minorAt.Quotient();
    if (!kClip || static_cast<std::uint64_t>(minor) < static_cast<std::uint64_t>(minorSize)) {
      grid.Plot(majorIndex + minor * minorUnit);
    }
    majorIndex += majorStride;
    minorAt.Step();
  }
}

bool Inside(const PixelGrid& grid, Point point) {
  return point.x >= 0 && point.y >= 0 && point.x < grid.width && point.y < grid.height;
}

}  // namespace

void DrawSegment(const PixelGrid& grid, Point from, Point to, std::uint32_t pixel) {
  if (Inside(grid, from) && Inside(grid, to)) {
    Walk<false>(Inked(grid, pixel), from, to);
  } else {
    Walk<true>(Inked(grid, pixel), from, to);
  }
}

// The segments in any order, as they share one colour: P5-P0, P0-P1, ...
void OutlinePolygon(const PixelGrid& grid, const Point (&points)[6], std::uint32_t pixel) {
  // No pixel leaves the box around the points.
  const Box box = BoxAround(points);
  if (box.right < 0 || box.bottom < 0 || box.left >= grid.width || box.top >= grid.height) return;
  const bool inside =
      box.left >= 0 && box.top >= 0 && box.right < grid.width && box.bottom < grid.height;
  for (int i = 0; i < 6; ++i) {
    const Point from = points[i == 0 ? 5 : i - 1];
    if (inside) {
      Walk<false>(Inked(grid, pixel), from, points[i]);
    } else {
      Walk<true>(Inked(grid, pixel), from, points[i]);
    }
  }
}

void OutlinePolygon(const BitRows& rows, const Point (&points)[6]) {
  for (int i = 0; i < 6; ++i) Walk<false>(rows, points[i == 0 ? 5 : i - 1], points[i]);
}

}  // namespace kaleidra::raster
