/*
 * Checks the arithmetic that carries a seed to the screen: rounding to pixels, sums that keep
 * single or double precision, and the six transforms. FlipLower leaves its answer in the mirror
 * pair of the state and the other five in the result pair, so a test must read a result before the
 * next call replaces it, or pass it on as the next input.
 */
#include "render/transforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/real.h"
#include "render/renderer_state.h"

namespace kaleidra {
namespace {

TEST(ToPixel, RoundsHalvesToTheEvenNeighbour) {
  struct Case {
    double value;
    std::int32_t pixel;
  };
  // 0.49999999999999994 is the largest double below a half: adding 0.5 and cutting down would give
  // 1, because the sum itself rounds up. -2147483647.5 goes to its even neighbour, which is the
  // lowest 32-bit value.
  const Case cases[] = {
      {130.5, 130},
      {131.5, 132},
      {-61.5, -62},
      {-0.5, 0},
      {0.5, 0},
      {2.5, 2},
      {-2.5, -2},
      {2.4, 2},
      {-2.6, -3},
      {0.49999999999999994, 0},
      {128.50000762939453, 129},
      {-6.698729810778069, -7},
      {1e9 + 0.5, 1000000000},
      {-0.0, 0},
      {2147483646.5, 2147483646},
      {-2147483647.5, -2147483648},
      {4.4999999999999991, 4},
      {-4.5000000000000009, -5},
  };
  for (const Case& c : cases) EXPECT_EQ(ToPixel(c.value), c.pixel) << c.value;
}

// Every half and whole number a drawing area's coordinates reach, and their nearest neighbours,
// against the library's rounding in the default mode.
TEST(ToPixel, AgreesWithTheLibraryNextToEveryHalfAndWholeNumber) {
  int mismatches = 0;
  // Counting in halves keeps every centre exact: the loop covers -10000 to 10000 in steps of 0.5,
  // with three values at each.
  for (int twice = -20000; twice <= 20000; ++twice) {
    const double centre = twice / 2.0;
    for (const double v : {std::nextafter(centre, -1e9), centre, std::nextafter(centre, 1e9)}) {
      if (ToPixel(v) != static_cast<std::int32_t>(std::nearbyint(v))) {
        ADD_FAILURE() << v;
        if (++mismatches == 10) return;
      }
    }
  }
}

TEST(Real, WholeNumberArithmeticKeepsThePrecisionStepByStep) {
  // 2^24 + 1 is not a float: single precision loses the 1, double keeps it.
  EXPECT_EQ(Real::Single(16777216.0f) + 1, Real::Single(16777216.0f));
  EXPECT_EQ(Real::Double(16777216.0) + 1, Real::Double(16777217.0));
  // Rounded after each step: (y + 1) - 1 is not y when the sum is not a float.
  const Real tenth = Real::Single(0.1f);
  // A float near 100 has fewer bits left for the fraction than one near 0.1, so taking the 100
  // away again leaves about 0.0999985.
  EXPECT_NE(((tenth + 100) - 100).value, tenth.value);
  EXPECT_TRUE(((tenth + 100) - 100).single);
  EXPECT_EQ(200 - Real::Single(0.5f), Real::Single(199.5f));
  EXPECT_EQ(-Real::Single(3.25f), Real::Single(-3.25f));
}

struct Pair {
  double x, y;
};

class TransformTest : public ::testing::Test {
 protected:
  Pair Result() const { return {state.ResultX.value, state.ResultY.value}; }
  Pair Mirror() const { return {state.MirrorX.value, state.MirrorY.value}; }
  RendererState state;
};

TEST_F(TransformTest, KnownPointsThroughEachTransformAndTheirPixels) {
  // A mirror in the line through the origin at 60 degrees: x becomes -50 + 43.30 = -6.70 and y
  // becomes 86.60 + 25 = 111.60.
  ReflectSixty(state, Real::Double(100), Real::Double(50));
  EXPECT_EQ(state.ResultX.value, -6.698729810778069);
  EXPECT_EQ(state.ResultY.value, 111.60254037844386);
  EXPECT_EQ(ToPixel(state.ResultX), -7);
  EXPECT_EQ(ToPixel(state.ResultY), 112);

  ReflectSkew(state, Real::Double(0), Real::Double(0));
  EXPECT_EQ(state.ResultX.value, 405);
  EXPECT_EQ(state.ResultY.value, 234);
  ReflectSkew(state, Real::Double(100), Real::Double(50));
  EXPECT_EQ(state.ResultX.value, 311.62355796909014);
  EXPECT_EQ(state.ResultY.value, 172.39745962155615);
  EXPECT_EQ(ToPixel(state.ResultX), 312);
  EXPECT_EQ(ToPixel(state.ResultY), 172);

  // The shift adds 195 to x and takes 112 from y. Both results end in a half, so they also show
  // the rounding to even: 296 and -62.
  ShiftDiagonal(state, Real::Double(100.5), Real::Double(50.5));
  EXPECT_EQ(state.ResultX.value, 295.5);
  EXPECT_EQ(state.ResultY.value, -61.5);
  EXPECT_EQ(ToPixel(state.ResultX), 296);
  EXPECT_EQ(ToPixel(state.ResultY), -62);

  ShiftAcross(state, Real::Double(-6.5), Real::Double(7));
  EXPECT_EQ(state.ResultX.value, 383.5);
  EXPECT_EQ(state.ResultY.value, 7);
}

TEST_F(TransformTest, FlipUpperThenFlipLowerMovesDownByTheTilingHeight) {
  FlipUpper(state, Real::Double(10), Real::Double(150));
  EXPECT_EQ(state.ResultX.value, 10);
  EXPECT_EQ(state.ResultY.value, 94);
  // The first flip gives 244 - y and the second 468 - y, so together they add 224: 150 becomes 94,
  // then 374.
  FlipLower(state, state.ResultX, state.ResultY);
  EXPECT_EQ(state.MirrorX.value, 10);
  EXPECT_EQ(state.MirrorY.value, 374);
}

TEST_F(TransformTest, SinglePrecisionShowsInThePixels) {
  const Real y = Real::Single(115.49999237060547f);
  ASSERT_EQ(y.value, 115.49999237060547);
  // 244 - y is about 128.5000076, but floats from 128 up are about 0.0000153 apart, so the single
  // result is exactly 128.5 and rounds to the even 128.
  FlipUpper(state, Real::Single(10), y);
  EXPECT_TRUE(state.ResultY.single);
  EXPECT_EQ(state.ResultY.value, 128.5);
  EXPECT_EQ(ToPixel(state.ResultY), 128);
  FlipLower(state, state.ResultX, state.ResultY);
  EXPECT_TRUE(state.MirrorY.single);
  EXPECT_EQ(state.MirrorY.value, 339.5);
  EXPECT_EQ(ToPixel(state.MirrorY), 340);

  // The same seed in double precision lands on the other neighbour.
  FlipUpper(state, Real::Double(10), Real::Double(y.value));
  EXPECT_EQ(ToPixel(state.ResultY), 129);
}

TEST_F(TransformTest, ReflectionsGiveDoublesAndShiftsKeepTheInputPrecision) {
  const Real x = Real::Single(100.25f);
  const Real y = Real::Single(150.75f);
  ReflectSixty(state, x, y);
  EXPECT_FALSE(state.ResultX.single || state.ResultY.single);
  ReflectSkew(state, x, y);
  EXPECT_FALSE(state.ResultX.single || state.ResultY.single);
  ShiftDiagonal(state, x, y);
  EXPECT_TRUE(state.ResultX.single && state.ResultY.single);
  ShiftAcross(state, x, y);
  EXPECT_TRUE(state.ResultX.single && state.ResultY.single);
  FlipUpper(state, x, y);
  EXPECT_TRUE(state.ResultX.single && state.ResultY.single);
  FlipLower(state, x, y);
  EXPECT_TRUE(state.MirrorX.single && state.MirrorY.single);
}

TEST_F(TransformTest, ThePairItselfAsInputGivesTheSameAsCopies) {
  using Transform = void (*)(RendererState&, Real, Real);
  const Transform writingResult[] = {&ReflectSixty, &ShiftDiagonal, &ShiftAcross, &ReflectSkew,
                                     &FlipUpper};
  for (Transform transform : writingResult) {
    RendererState copies;
    transform(copies, Real::Double(130), Real::Double(150));
    // The last transform overwrote the pair, so the input is set again each round. Taking the
    // coordinates by value lets the pair be its own input: by reference, a write to ResultX could
    // change the x that ResultY still needs.
    state.ResultX = Real::Double(130);
    state.ResultY = Real::Double(150);
    transform(state, state.ResultX, state.ResultY);
    EXPECT_EQ(state.ResultX, copies.ResultX);
    EXPECT_EQ(state.ResultY, copies.ResultY);
  }
  // The comparison with copies would also pass if both runs were wrong alike, so one transform is
  // held to fixed numbers: 130 + 195 and 150 - 112.
  state.ResultX = Real::Double(130);
  state.ResultY = Real::Double(150);
  ShiftDiagonal(state, state.ResultX, state.ResultY);
  EXPECT_EQ(state.ResultX.value, 325);
  EXPECT_EQ(state.ResultY.value, 38);

  // FlipLower is not in the table above because it writes the mirror pair, so that pair is its
  // input here: 468 - 94 = 374.
  state.MirrorX = Real::Double(10);
  state.MirrorY = Real::Double(94);
  FlipLower(state, state.MirrorX, state.MirrorY);
  EXPECT_EQ(state.MirrorX.value, 10);
  EXPECT_EQ(state.MirrorY.value, 374);
}

}  // namespace
}  // namespace kaleidra
