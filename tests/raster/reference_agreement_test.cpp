// The fast painter against the slow per-pixel reference, on polygons nobody would draw by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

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

// One shape moved about within one brush, so that its later copies reuse what the first worked
// out: across every edge and corner of the bitmap, wholly outside it and far away, each copy
// must paint what it paints on its own.
struct Inks {
  const char* name;
  Colour pen;
  std::optional<Colour> brush;
};

void ExpectCopiesAsReference(const Inks& inks, const SixPoints& shape) {
  constexpr int kWidth = 20;
  constexpr int kHeight = 14;
  RasterSurface surface(kWidth, kHeight);
  surface.SetForeColour(inks.pen);
  const Brush brush = inks.brush ? surface.CreateSolidBrush(*inks.brush) : 0;
  const Brush previous = surface.SelectObject(brush);
  std::vector<std::uint32_t> expected(kWidth * kHeight, 0);
  const auto paintCopy = [&](std::int64_t dx, std::int64_t dy) {
    SixPoints copy;
    for (int i = 0; i < 6; ++i) {
      copy.points[i] = {static_cast<std::int32_t>(shape.points[i].x + dx),
                        static_cast<std::int32_t>(shape.points[i].y + dy)};
    }
    surface.Polygon(copy.points);
    std::optional<std::uint32_t> brushPixel;
    if (inks.brush) brushPixel = DibPixel(*inks.brush);
    const auto alone = ReferencePaint(kWidth, kHeight, copy.points, brushPixel, DibPixel(inks.pen));
    for (std::size_t i = 0; i < alone.size(); ++i) {
      if (alone[i] != 0) expected[i] = alone[i];
    }
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), surface.Pixels().begin(),
                           surface.Pixels().end()))
        << inks.name << ": " << Describe(shape) << "moved by " << dx << ", " << dy << "\npainted:\n"
        << PictureOf(surface.Pixels(), kWidth) << "reference:\n"
        << PictureOf(expected, kWidth);
  };
  for (std::int64_t dy = -30; dy <= 30; dy += 4) {
    for (std::int64_t dx = -33; dx <= 33; dx += 3) paintCopy(dx, dy);
  }
  // Far off, where only a box test that cannot overflow keeps the copy out.
  paintCopy(std::int64_t{kMax} - 40 - shape.points[0].x, 0);
  paintCopy(0, std::int64_t{kMin} + 40 - shape.points[0].y);
  surface.SelectObject(previous);
  surface.DeleteObject(brush);
}

TEST(ReferenceAgreement, MovedCopiesOfOneShapeByTheEdgesPaintAsEachAlone) {
  const Inks inkCases[] = {
      {"pen and brush apart", kPen, kBrushColour},
      {"pen and brush alike", kPen, kPen},
      {"no brush", kPen, std::nullopt},
  };
  const SixPoints handShapes[] = {
      {{{0, 0}, {5, 5}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
      {{{7, 10}, {7, 17}, {14, 17}, {7, 24}, {0, 17}, {7, 10}}},
      {{{5, 10}, {7, 10}, {7, 3}, {14, 10}, {7, 17}, {0, 10}}},
      {{{2, 3}, {20, 11}, {2, 3}, {20, 11}, {2, 3}, {20, 11}}},
      {{{4, 4}, {4, 4}, {4, 4}, {4, 4}, {4, 4}, {4, 4}}},
  };
  for (const Inks& inks : inkCases) {
    for (const SixPoints& shape : handShapes) ExpectCopiesAsReference(inks, shape);
    ShapeSource source(20, 14);
    for (int i = 0; i < 40; ++i) {
      const SixPoints shape = source.Next();
      // Big and far-reaching ones among them are painted directly, without runs.
      ExpectCopiesAsReference(inks, shape);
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
