// The still picture stretched by picking pixels: which source pixel each target pixel takes.

#include "platform/raster/stretch.h"

#include <gtest/gtest.h>

#include <numeric>

namespace kaleidra {
namespace {

// Each source pixel holds its own index, so a target pixel names the one it took.
std::vector<std::uint32_t> Indices(int width, int height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  std::iota(pixels.begin(), pixels.end(), 0u);
  return pixels;
}

struct StretchCase {
  int sourceWidth, sourceHeight, width, height;
  std::vector<std::uint32_t> expected;
};

TEST(StretchNearest, EachTargetPixelTakesTheSourcePixelUnderItsCentre) {
  const StretchCase cases[] = {
      {2, 1, 2, 1, {0, 1}},        // the same size
      {2, 1, 4, 1, {0, 0, 1, 1}},  // doubled
      {2, 1, 3, 1, {0, 1, 1}},     // centres at 1/3, 1, 5/3: on the edge, the right-hand pixel
      {3, 1, 2, 1, {0, 2}},        // shrunk: centres at 0.75 and 2.25
      {1, 2, 1, 3, {0, 1, 1}},     // rows as columns
      {2, 2, 3, 2, {0, 1, 1, 2, 3, 3}},  // proportions not kept
      {5, 1, 1, 1, {2}},                 // one pixel: the middle
  };
  for (const StretchCase& c : cases) {
    EXPECT_EQ(StretchNearest(Indices(c.sourceWidth, c.sourceHeight), c.sourceWidth, c.sourceHeight,
                             c.width, c.height),
              c.expected)
        << c.sourceWidth << "x" << c.sourceHeight << " to " << c.width << "x" << c.height;
  }
}

TEST(StretchNearest, ThePreviewsSizeReachesItsLastRowAndColumnAndNoFurther) {
  // The preview picture over a 152 x 112 host window.
  const std::vector<std::uint32_t> stretched =
      StretchNearest(Indices(132, 123), 132, 123, 152, 112);
  ASSERT_EQ(stretched.size(), 152u * 112u);
  EXPECT_EQ(stretched.front(), 0u);
  EXPECT_EQ(stretched.back(), 132u * 123u - 1u);
}

TEST(StretchNearest, EmptySizesGiveDefinedPictures) {
  EXPECT_TRUE(StretchNearest(Indices(2, 2), 2, 2, 0, 5).empty());
  EXPECT_TRUE(StretchNearest(Indices(2, 2), 2, 2, 3, -1).empty());
  // A source that is missing or shorter than its size claims: black.
  EXPECT_EQ(StretchNearest({}, 0, 0, 2, 1), (std::vector<std::uint32_t>{0, 0}));
  EXPECT_EQ(StretchNearest(Indices(2, 1), 2, 2, 2, 1), (std::vector<std::uint32_t>{0, 0}));
}

}  // namespace
}  // namespace kaleidra
