#include "platform/raster/polygon_fill.h"

#include <algorithm>

#include "platform/raster/exact_ratio.h"

namespace kaleidra::raster {
namespace {

constexpr int kCorners = 6;

// A non-horizontal edge over the rows it covers inside the bitmap. Its crossing on row y is
// top.x + ceil((y - top.y) * (bot.x - top.x) / (bot.y - top.y)).
struct Edge {
  std::int64_t firstRow = 0;
  std::int64_t endRow = 0;  // exclusive: the bottom vertex's row does not count
  std::int64_t topX = 0;
  ExactRatio run;

  std::int64_t Crossing() const { return topX + run.Quotient() + (run.Remainder() != 0 ? 1 : 0); }
};

void SortAscending(std::int64_t* values, int count) {
  for (int i = 1; i < count; ++i) {
    const std::int64_t value = values[i];
    int j = i;
    for (; j > 0 && values[j - 1] > value; --j) values[j] = values[j - 1];
    values[j] = value;
  }
}

}  // namespace

void FillPolygon(const PixelGrid& grid, const Point (&points)[6], std::uint32_t pixel) {
  Edge edges[kCorners];
  int edgeCount = 0;
  std::int64_t firstRow = grid.height;
  std::int64_t endRow = 0;
  for (int i = 0; i < kCorners; ++i) {
    const Point a = points[i];
    const Point b = points[(i + 1) % kCorners];
    if (a.y == b.y) continue;
    const Point top = a.y < b.y ? a : b;
    const Point bottom = a.y < b.y ? b : a;
    Edge& edge = edges[edgeCount];
    edge.firstRow = std::max<std::int64_t>(top.y, 0);
    edge.endRow = std::min<std::int64_t>(bottom.y, grid.height);
    if (edge.firstRow >= edge.endRow) continue;
    edge.topX = top.x;
    edge.run = ExactRatio(std::int64_t{bottom.x} - top.x, std::int64_t{bottom.y} - top.y,
                          edge.firstRow - top.y);
    firstRow = std::min(firstRow, edge.firstRow);
    endRow = std::max(endRow, edge.endRow);
    ++edgeCount;
  }

  for (std::int64_t y = firstRow; y < endRow; ++y) {
    std::int64_t crossings[kCorners];
    int crossingCount = 0;
    for (int i = 0; i < edgeCount; ++i) {
      Edge& edge = edges[i];
      if (y < edge.firstRow || y >= edge.endRow) continue;
      crossings[crossingCount++] = edge.Crossing();
      edge.run.Step();
    }
    SortAscending(crossings, crossingCount);
    for (int i = 0; i + 1 < crossingCount; i += 2) {
      grid.FillRow(y, crossings[i], crossings[i + 1], pixel);
    }
  }
}

}  // namespace kaleidra::raster
