// The shapes kept for a run: three times as many distinct shapes as the cache has room for,
// each painted again and again in other places and inked each way, so that some copies find
// their runs kept, some come after the cache forgot everything for room, and some after a
// clear. Every copy must paint what the same polygon paints on a surface of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "platform/raster/shape_runs.h"
#include "raster_pictures.h"

namespace kaleidra::test {
namespace {

constexpr int kWidth = 90;
constexpr int kHeight = 60;

struct Ink {
  Colour pen;
  std::optional<Colour> brush;
};
constexpr Ink kInks[] = {{kPen, kBrushColour}, {kPen, kPen}, {kPen, std::nullopt}};

void PaintWith(RasterSurface& surface, const Ink& ink, const SixPoints& shape) {
  surface.SetForeColour(ink.pen);
  const Brush brush = ink.brush ? surface.CreateSolidBrush(*ink.brush) : 0;
  const Brush previous = surface.SelectObject(brush);
  surface.Polygon(shape.points);
  surface.SelectObject(previous);
  surface.DeleteObject(brush);
}

SixPoints Moved(const SixPoints& shape, Point by) {
  SixPoints moved = shape;
  for (Point& point : moved.points) point = {point.x + by.x, point.y + by.y};
  return moved;
}

TEST(ShapeCache, CopiesPaintAsAloneThroughForgettingForRoomAndClears) {
  std::mt19937 random(19);
  const auto between = [&](int low, int high) {
    return low + static_cast<int>(random() % static_cast<std::uint32_t>(high - low + 1));
  };
  // Tiny shapes, of a few runs each, till the room for shapes runs out; then small chips and
  // shapes as big as the cache keeps, till the room for runs does.
  const auto newShape = [&](std::size_t block) {
    SixPoints shape;
    const int reach = block % 4 < 2 ? 2 : between(0, 1) == 0 ? 12 : 40;
    for (Point& point : shape.points) point = {between(0, reach), between(0, reach * 3 / 4)};
    return shape;
  };

  RasterSurface surface(kWidth, kHeight);
  std::vector<std::uint32_t> expected(surface.Pixels().size(), 0);
  int painted = 0;
  const auto paintCopy = [&](const SixPoints& shape, const Ink& ink) {
    if (++painted % 1009 == 0) {
      surface.Clear();
      std::fill(expected.begin(), expected.end(), 0u);
    }
    const SixPoints copy = Moved(shape, {between(-30, kWidth - 10), between(-20, kHeight - 10)});
    RasterSurface alone(kWidth, kHeight);
    PaintWith(alone, ink, copy);
    for (std::size_t p = 0; p < expected.size(); ++p) {
      if (alone.Pixels()[p] != 0) expected[p] = alone.Pixels()[p];
    }
    PaintWith(surface, ink, copy);
    return std::equal(expected.begin(), expected.end(), surface.Pixels().begin(),
                      surface.Pixels().end());
  };
  // Blocks of shapes, each shape painted once in each ink, round after round: the later rounds
  // find what the first one kept unless the room ran out in between.
  constexpr int kBlock = 150;
  for (std::size_t block = 0; block < raster::ShapeCache::kMaxShapes * 3 / kBlock; ++block) {
    std::vector<SixPoints> shapes(kBlock);
    for (SixPoints& shape : shapes) shape = newShape(block);
    for (std::size_t round = 0; round < 2 * std::size(kInks); ++round) {
      for (std::size_t i = 0; i < shapes.size(); ++i) {
        ASSERT_TRUE(paintCopy(shapes[i], kInks[(i + round) % std::size(kInks)]))
            << "block " << block << ", round " << round << ", shape " << i << "\npainted:\n"
            << PictureOf(surface.Pixels(), kWidth) << "expected:\n"
            << PictureOf(expected, kWidth);
      }
    }
  }
}

// Shapes stay kept through a clear, into a batch whose inks may differ: each shape painted
// before the clear in one ink, then after it, moved, in every ink, must paint as it does alone.
TEST(ShapeCache, ShapesKeptThroughAClearPaintInTheNextBatchsInks) {
  const SixPoints shapes[] = {{{{0, 0}, {5, 5}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
                              {{{7, 10}, {7, 17}, {14, 17}, {7, 24}, {0, 17}, {7, 10}}}};
  for (const Ink& before : kInks) {
    for (const Ink& after : kInks) {
      RasterSurface surface(kWidth, kHeight);
      for (const SixPoints& shape : shapes) PaintWith(surface, before, shape);
      surface.Clear();
      RasterSurface alone(kWidth, kHeight);
      for (const SixPoints& shape : shapes) {
        PaintWith(surface, after, Moved(shape, {20, 3}));
        PaintWith(alone, after, Moved(shape, {20, 3}));
      }
      EXPECT_EQ(PictureOf(surface.Pixels(), kWidth), PictureOf(alone.Pixels(), kWidth))
          << "brush before " << before.brush.value_or(0) << ", after " << after.brush.value_or(0);
    }
  }
}

}  // namespace
}  // namespace kaleidra::test
