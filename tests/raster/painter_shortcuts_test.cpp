// The painter's shortcuts at their edges: spans painted in overlapping blocks, walks started with
// a bias and a start value and stepped, outlines drawn unchecked when
// the polygon lies inside the bitmap, and polygons skipped beside it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/raster/exact_ratio.h"
#include "platform/raster/pixel_grid.h"
#include "raster_pictures.h"
#include "raster_reference.h"

namespace kaleidra::test {
namespace {

// Every span of a 40-pixel row, clipped or not, paints exactly its pixels: the blocks of four
// never spill over either end, whatever the length.
TEST(PixelGrid, FillRowPaintsExactlyTheClippedSpan) {
  constexpr int kWidth = 40;
  for (int x0 = -3; x0 <= kWidth + 3; ++x0) {
    for (int x1 = -3; x1 <= kWidth + 3; ++x1) {
      // A row above and below catch writes that leave the row.
      std::vector<std::uint32_t> pixels(3 * kWidth, 7);
      const raster::PixelGrid grid{pixels.data(), kWidth, 3};
      grid.FillRow(1, x0, x1, 9);
      for (int i = 0; i < 3 * kWidth; ++i) {
        const int x = i % kWidth;
        const bool inSpan = i / kWidth == 1 && x >= x0 && x < x1;
        ASSERT_EQ(pixels[static_cast<std::size_t>(i)], inSpan ? 9u : 7u)
            << "span [" << x0 << ", " << x1 << ") at " << x << ", row " << i / kWidth;
      }
    }
  }
}

TEST(ExactRatio, BiasStartAndStepsMatchWideArithmetic) {
  __extension__ typedef __int128 Wide;
  constexpr std::int64_t kSpan = std::int64_t{std::numeric_limits<std::int32_t>::max()} -
                                 std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::int64_t num, den, k, bias, start;
  };
  const Case cases[] = {
      {kSpan, kSpan, kSpan - 3, kSpan - 1, -5},
      {-kSpan, kSpan, kSpan - 3, kSpan - 1, kSpan},
      {-kSpan, kSpan - 7, kSpan - 10, (kSpan - 8) / 2, 3},
      {5, kSpan, kSpan / 2, kSpan / 2, -kSpan},
      {-1, 1, 0, 0, 0},
      {3, 3, 0, 1, 10},
      {-3, 3, 0, 2, -10},
      {7, 3, 0, 2, 0},
      {-7, 3, 2, 2, 1},
      {2, 5, 0, 2, 0},
      {-4, 5, 1, 2, 0},
  };
  for (const Case& c : cases) {
    raster::ExactRatio ratio(c.num, c.den, c.k, c.bias, c.start);
    for (std::int64_t k = c.k; k < std::min(c.k + 12, c.den + 1); ++k) {
      const Wide numerator = Wide{k} * c.num + c.bias;
      Wide quotient = numerator / c.den;
      if (numerator % c.den < 0) --quotient;
      const std::string where =
          std::to_string(c.num) + "/" + std::to_string(c.den) + " at " + std::to_string(k);
      EXPECT_EQ(Wide{ratio.Quotient()}, c.start + quotient) << where;
      EXPECT_EQ(Wide{ratio.Remainder()}, numerator - quotient * c.den) << where;
      ratio.Step();
    }
  }
}

std::string Describe(const SixPoints& shape) {
  std::ostringstream text;
  for (const Point& p : shape.points) text << "(" << p.x << ", " << p.y << ") ";
  return text.str();
}

// Small polygons as the kaleidoscope paints them, scattered across the bitmap and just past each
// border, so that some lie wholly inside, some cross a border by a pixel, and some miss the
// bitmap on one side only.
TEST(ReferenceAgreement, SmallPolygonsInsideAcrossAndBesideTheBorders) {
  constexpr int kWidth = 30;
  constexpr int kHeight = 22;
  std::mt19937 random(11);
  const auto between = [&](int low, int high) {
    return low + static_cast<int>(random() % static_cast<std::uint32_t>(high - low + 1));
  };
  for (int i = 0; i < 3000; ++i) {
    const Point seed{between(-14, kWidth + 2), between(-14, kHeight + 2)};
    SixPoints shape;
    for (int j = 0; j < 6; ++j) {
      shape.points[j] = j > 0 && between(0, 4) == 0
                            ? shape.points[between(0, j - 1)]
                            : Point{seed.x + between(0, 12), seed.y + between(0, 12)};
    }
    const RasterSurface surface = PaintOne(kWidth, kHeight, shape);
    const auto expected =
        ReferencePaint(kWidth, kHeight, shape.points, DibPixel(kBrushColour), DibPixel(kPen));
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), surface.Pixels().begin(),
                           surface.Pixels().end()))
        << Describe(shape) << "\npainted:\n"
        << PictureOf(surface.Pixels(), kWidth) << "reference:\n"
        << PictureOf(expected, kWidth);
  }
}

}  // namespace
}  // namespace kaleidra::test
