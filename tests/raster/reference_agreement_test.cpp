// The fast painter against the slow per-pixel reference, on polygons nobody would draw by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "platform/raster/exact_ratio.h"
#include "raster_pictures.h"
#include "raster_reference.h"

namespace kaleidra::test {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// mt19937's raw output is the same everywhere; the distributions of the standard library are not.
class ShapeSource {
 public:
  explicit ShapeSource(int width, int height) : width_(width), height_(height) {}

  SixPoints Next() {
    SixPoints shape;
    for (int i = 0; i < 6; ++i) shape.points[i] = NextPoint(shape, i);
    return shape;
  }

 private:
  std::int64_t Between(std::int64_t low, std::int64_t high) {
    return low + static_cast<std::int64_t>(random_() % static_cast<std::uint64_t>(high - low + 1));
  }

  std::int32_t Coordinate(int size) {
    const std::int64_t kind = Between(0, 99);
    std::int64_t value;
    if (kind < 75) {
      value = Between(-6, size + 6);
    } else if (kind < 88) {
      value = Between(-3000, 3000);
    } else if (kind < 95) {
      value = Between(-1000000, 1000000);
    } else {
      const std::int32_t extremes[] = {kMin, kMin + 1, kMax - 1, kMax};
      value = extremes[Between(0, 3)];
    }
    return static_cast<std::int32_t>(value);
  }

  Point NextPoint(const SixPoints& shape, int index) {
    const std::int64_t kind = Between(0, 99);
    if (index > 0 && kind < 20) return shape.points[Between(0, index - 1)];
    Point point{Coordinate(width_), Coordinate(height_)};
    // Shared rows and columns make horizontal and vertical edges.
    if (index > 0 && kind < 30) point.y = shape.points[index - 1].y;
    if (index > 0 && kind >= 90) point.x = shape.points[index - 1].x;
    return point;
  }

  int width_;
  int height_;
  std::mt19937 random_;
};

std::string Describe(const SixPoints& shape) {
  std::ostringstream text;
  for (const Point& p : shape.points) text << "(" << p.x << ", " << p.y << ") ";
  return text.str();
}

void ExpectSameAsReference(int width, int height, const SixPoints& shape) {
  const RasterSurface surface = PaintOne(width, height, shape);
  const auto expected =
      ReferencePaint(width, height, shape.points, DibPixel(kBrushColour), DibPixel(kPen));
  ASSERT_TRUE(std::equal(expected.begin(), expected.end(), surface.Pixels().begin(),
                         surface.Pixels().end()))
      << Describe(shape) << "\npainted:\n"
      << PictureOf(surface.Pixels(), width) << "reference:\n"
      << PictureOf(expected, width);
}

TEST(ReferenceAgreement, RandomSixPointPolygonsOnASmallBitmap) {
  ShapeSource source(20, 14);
  for (int i = 0; i < 5000; ++i) ExpectSameAsReference(20, 14, source.Next());
}

TEST(ReferenceAgreement, RandomPolygonsOnTheFullDrawingArea) {
  ShapeSource source(433, 380);
  for (int i = 0; i < 25; ++i) ExpectSameAsReference(433, 380, source.Next());
}

TEST(ReferenceAgreement, ExtremeCoordinatesThroughTheBitmap) {
  const SixPoints shapes[] = {
      {{{kMin, kMin}, {kMax, kMin}, {kMax, kMax}, {kMin, kMax}, {kMin, kMax}, {kMin, kMin}}},
      {{{kMin, kMin}, {kMax, kMax}, {kMin, kMax}, {kMin, kMax}, {kMin, kMax}, {kMin, kMin}}},
      {{{kMax, kMin}, {kMin, kMax}, {5, 5}, {kMax, kMax}, {kMax, kMin}, {kMax, kMin}}},
      {{{kMin, 3}, {kMax, 9}, {kMin, 10}, {kMax, 4}, {3, kMin}, {9, kMax}}},
      {{{-1000000, -999999}, {1000000, 1000001}, {17, 3}, {-999999, 1000000}, {2, 2}, {2, 2}}},
  };
  for (const SixPoints& shape : shapes) ExpectSameAsReference(20, 14, shape);
}

TEST(ReferenceAgreement, StartPointAndDirectionNeverMatter) {
  ShapeSource source(20, 14);
  for (int i = 0; i < 1000; ++i) {
    const SixPoints shape = source.Next();
    const RasterSurface original = PaintOne(20, 14, shape);
    for (int rotation = 0; rotation < 6; ++rotation) {
      for (bool reversed : {false, true}) {
        SixPoints variant;
        for (int j = 0; j < 6; ++j) {
          const int from = reversed ? (rotation - j + 12) % 6 : (rotation + j) % 6;
          variant.points[j] = shape.points[from];
        }
        const RasterSurface painted = PaintOne(20, 14, variant);
        ASSERT_TRUE(std::equal(original.Pixels().begin(), original.Pixels().end(),
                               painted.Pixels().begin(), painted.Pixels().end()))
            << Describe(shape) << "rotated by " << rotation << (reversed ? ", reversed" : "");
      }
    }
  }
}

TEST(ExactRatio, MatchesWideArithmeticAtTheLimits) {
  __extension__ typedef __int128 Wide;
  constexpr std::int64_t kSpan = std::int64_t{kMax} - kMin;  // the largest coordinate difference
  struct Case {
    std::int64_t num, den, k;
  };
  const Case cases[] = {
      {kSpan, kSpan, kSpan - 3},
      {-kSpan, kSpan, kSpan - 3},
      {kSpan - 1, kSpan, 1},
      {-kSpan, kSpan - 7, kSpan - 10},
      {7, 3, 0},
      {-7, 3, 2},
      {-1, kSpan, kSpan - 2},
      {kSpan, 1, 0},
      {-kSpan, 2, 1},
      {5, kSpan, kSpan / 2},
  };
  for (const Case& c : cases) {
    raster::ExactRatio ratio(c.num, c.den, c.k);
    for (std::int64_t k = c.k; k < std::min(c.k + 3, c.den); ++k, ratio.Step()) {
      const Wide product = Wide{k} * c.num;
      Wide quotient = product / c.den;
      if (product % c.den < 0) --quotient;
      EXPECT_EQ(Wide{ratio.Quotient()}, quotient) << c.num << "/" << c.den << " at " << k;
      EXPECT_EQ(Wide{ratio.Remainder()}, product - quotient * c.den) << c.num << "/" << c.den;
    }
  }
}

}  // namespace
}  // namespace kaleidra::test
