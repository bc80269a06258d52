#include "platform/raster/polygon_fill.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/raster/exact_ratio.h"

namespace kaleidra::raster {
namespace {

constexpr int kCorners = 6;

// A non-horizontal edge over the rows it covers inside the bitmap. Its crossing on row y is
// top.x + ceil((y - top.y) * (bot.x - top.x) / (bot.y - top.y)), which the walk holds as
// top.x + floor((... + bot.y - top.y - 1) / (bot.y - top.y)).
struct Edge {
  std::int64_t firstRow;
  std::int64_t endRow;  // exclusive: the bottom vertex's row does not count
  ExactRatio crossing;
};

// body(0), ..., body(kCount - 1) with constant indices, so that small arrays indexed by them
// live in registers instead of memory.
template <int kCount, typename Body>
void Unrolled(Body&& body) {
  [&]<std::size_t... i>(std::index_sequence<i...>) {
    (body(std::integral_constant<std::size_t, i>{}), ...);
  }
  (std::make_index_sequence<kCount>{});
}

void Order(std::int64_t& a, std::int64_t& b) {
  const std::int64_t low = a < b ? a : b;
  b = a < b ? b : a;
  a = low;
}

// Fixed networks of comparisons: the order of crossings and vertex rows follows the polygon's
// shape, which no branch predictor guesses.
template <int kCount>
void Sort(std::int64_t (&v)[kCount]) {
  static_assert(kCount == 2 || kCount == 4 || kCount == 6);
  if constexpr (kCount == 2) {
    Order(v[0], v[1]);
  } else if constexpr (kCount == 4) {
    Order(v[0], v[1]);
    Order(v[2], v[3]);
    Order(v[0], v[2]);
    Order(v[1], v[3]);
    Order(v[1], v[2]);
  } else {
    Order(v[0], v[5]);
    Order(v[1], v[3]);
    Order(v[2], v[4]);
    Order(v[1], v[2]);
    Order(v[3], v[4]);
    Order(v[0], v[3]);
    Order(v[2], v[5]);
    Order(v[0], v[1]);
    Order(v[2], v[3]);
    Order(v[4], v[5]);
    Order(v[1], v[2]);
    Order(v[3], v[4]);
  }
}

// Rows [y0, y1), which the same kCount edges cross; the walks are copied in and out so that they
// stay in registers, and so is the grid, which the compiler would otherwise reread after every
// pixel written in case the pixels overlap it.
template <int kCount>
void FillBand(const PixelGrid& grid, Edge* const* active, std::int64_t y0, std::int64_t y1,
              std::uint32_t pixel) {
  const PixelGrid bitmap = grid;
  ExactRatio walks[kCount];
  Unrolled<kCount>([&](auto i) { walks[i] = active[i]->crossing; });
  for (std::int64_t y = y0; y < y1; ++y) {
    std::int64_t x[kCount];
    Unrolled<kCount>([&](auto i) {
      x[i] = walks[i].Quotient();
      walks[i].Step();
    });
    Sort(x);
    Unrolled<kCount / 2>([&](auto i) { bitmap.FillRow(y, x[2 * i], x[2 * i + 1], pixel); });
  }
  Unrolled<kCount>([&](auto i) { active[i]->crossing = walks[i]; });
}

}  // namespace

void FillPolygon(const PixelGrid& grid, const Point (&points)[6], std::uint32_t pixel) {
  // Spans never leave the columns of the polygon's points.
  const Box box = BoxAround(points);
  if (box.right < 0 || box.left >= grid.width) return;

  Edge edges[kCorners];
  int edgeCount = 0;
  // The edges in any order: P5-P0, P0-P1, ...
  for (int i = 0; i < kCorners; ++i) {
    const Point a = points[i == 0 ? kCorners - 1 : i - 1];
    const Point b = points[i];
    const std::int64_t topY = std::min(a.y, b.y);
    const std::int64_t bottomY = std::max(a.y, b.y);
    const std::int64_t topX = a.y < b.y ? a.x : b.x;
    const std::int64_t bottomX = std::int64_t{a.x} + b.x - topX;
    Edge& edge = edges[edgeCount];
    edge.firstRow = std::max<std::int64_t>(topY, 0);
    edge.endRow = std::min<std::int64_t>(bottomY, grid.height);
    // Also drops horizontal edges, whose first row is their end row.
    if (edge.firstRow >= edge.endRow) continue;
    edge.crossing =
        ExactRatio(bottomX - topX, bottomY - topY, edge.firstRow - topY, bottomY - topY - 1, topX);
    ++edgeCount;
  }
  if (edgeCount == 0) return;

  // Every edge kept begins and ends on a vertex row clipped to the bitmap, so between two such
  // rows the same edges cross every row: a band.
  std::int64_t rows[kCorners];
  for (int i = 0; i < kCorners; ++i)
    rows[i] = std::clamp<std::int64_t>(points[i].y, 0, grid.height);
  Sort(rows);
  for (int band = 0; band + 1 < kCorners; ++band) {
    const std::int64_t y0 = rows[band];
    const std::int64_t y1 = rows[band + 1];
    if (y0 == y1) continue;
    Edge* active[kCorners];
    int count = 0;
    for (int i = 0; i < edgeCount; ++i) {
      active[count] = &edges[i];
      count += (edges[i].firstRow <= y0) & (y0 < edges[i].endRow);
    }
    // The count is even, as a closed outline crosses every row's centre line an even number of
    // times.
    if (count == 2) {
      FillBand<2>(grid, active, y0, y1, pixel);
    } else if (count == 4) {
      FillBand<4>(grid, active, y0, y1, pixel);
    } else if (count == 6) {
      FillBand<6>(grid, active, y0, y1, pixel);
    }
  }
}

// Under the alternate rule a row's spans [x0, x1), [x2, x3), ... of the sorted crossings are the
// exclusive or of the masks "column >= crossing", one per crossing, in any order: no sort and
// no span ends to pair up. The bits past the last crossing cancel, as a row has an even number.
void FillPolygon(const BitRows& rows, const Point (&points)[6]) {
  const BitRows target = rows;
  for (int i = 0; i < kCorners; ++i) {
    const Point a = points[i == 0 ? kCorners - 1 : i - 1];
    const Point b = points[i];
    if (a.y == b.y) continue;
    const Point top = a.y < b.y ? a : b;
    const Point bottom = a.y < b.y ? b : a;
    const std::int64_t height = bottom.y - top.y;
    ExactRatio crossing(bottom.x - top.x, height, 0, height - 1, top.x);
    for (std::int64_t y = top.y; y < bottom.y; ++y) {
      target.rows[y] ^= ~std::uint64_t{0} << crossing.Quotient();
      crossing.Step();
    }
  }
}

}  // namespace kaleidra::raster
