#include "render/seed_point.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <random>

#include "render/random_source.h"
#include "render/renderer_state.h"

namespace kaleidra {
namespace {

constexpr double kTop = 112.58330249197702;
constexpr double kRoot3 = 1.7320508075688772;
constexpr double kRightEdge = 450.3332099679081;

TEST(RandomSource, DrawsTheStandardMersenneTwisterSequenceAs24BitFloats) {
  // The language standard fixes mt19937's first output and its 10000th.
  RandomSource source;
  EXPECT_EQ(source.Next(), static_cast<float>(3499211612u >> 8) / 16777216.0f);
  for (int i = 2; i < 10000; ++i) {
    const float r = source.Next();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    ASSERT_EQ(std::ldexp(static_cast<double>(r), 24), std::floor(std::ldexp(double{r}, 24)));
  }
  EXPECT_EQ(source.Next(), static_cast<float>(4123659995u >> 8) / 16777216.0f);
}

TEST(RandomSource, FollowsTheStandardLibrarysEngineAcrossManyTwists) {
  // Every 624th draw twists the whole state: a fault at a stretch's edge shows only after one.
  RandomSource source;
  std::mt19937 standard;
  for (int i = 0; i < 20 * 624 + 7; ++i) {
    ASSERT_EQ(source.Next(), static_cast<float>(standard() >> 8) * 0x1p-24f) << "draw " << i;
  }
}

TEST(RandomSource, EveryRunStartsFromTheSameState) {
  RandomSource first, second;
  for (int i = 0; i < 100; ++i) ASSERT_EQ(first.Next(), second.Next());
}

TEST(SeedAccepted, EdgesOfTheTriangleAreRefused) {
  struct Case {
    double x, y;
    bool accepted;
  };
  const Case cases[] = {
      {130, 150, true},
      {130, kTop, false},                        // on the top edge
      {130, std::nextafter(kTop, 300), true},    // just below it on the screen
      {80, 80 * kRoot3, false},                  // on the left edge
      {180, 180 * -kRoot3 + kRightEdge, false},  // on the right edge
      {130, 224, true},
      {64, 120, false},
      {196, 120, false},
      {0, 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(SeedAccepted(c.x, c.y), c.accepted) << c.x << ", " << c.y;
}

void ExpectInsideTheTriangle(Real x, Real y) {
  EXPECT_GT(y.value, kTop);
  EXPECT_LT(y.value, 224);
  EXPECT_LT(y.value, kRoot3 * x.value);
  EXPECT_LT(y.value, kRightEdge - kRoot3 * x.value);
}

TEST(PickSeedPoint, RandomSeedsAreSinglePrecisionInsideTheTriangle) {
  RendererState state;
  for (int i = 0; i < 5000; ++i) {
    PickSeedPoint(state);
    ASSERT_TRUE(state.ResultX.single && state.ResultY.single);
    ASSERT_EQ(state.ResultX.value, static_cast<float>(state.ResultX.value));
    ASSERT_EQ(state.ResultY.value, static_cast<float>(state.ResultY.value));
    ExpectInsideTheTriangle(state.ResultX, state.ResultY);
  }
}

TEST(PickSeedPoint, TheFirstSeedIsTheFirstAcceptedPairOfDraws) {
  // x = r1 × 195 and y = r2 × 224, each rounded once to single precision.
  RendererState state;
  RandomSource draws;
  float x = 0, y = 0;
  do {
    x = static_cast<float>(static_cast<double>(draws.Next()) * 195);
    y = static_cast<float>(static_cast<double>(draws.Next()) * 224);
  } while (!(y > kTop && y < x * kRoot3 && y < x * -kRoot3 + kRightEdge));
  PickSeedPoint(state);
  EXPECT_EQ(state.ResultX, Real::Single(x));
  EXPECT_EQ(state.ResultY, Real::Single(y));
  EXPECT_EQ(state.random, draws);
}

int g_clockReads = 0;
int g_second = 0;
int FixedClock() {
  ++g_clockReads;
  return g_second;
}

// True when v is (k / 100) × extent for a whole k from 0 to 99.
bool OnTheGrid(double v, int extent) {
  for (int k = 0; k < 100; ++k) {
    if ((k / 100.0) * extent == v) return true;
  }
  return false;
}

TEST(PickSeedPoint, TimeLinkedSeedsLieOnTheHundredStepGridInDoublePrecision) {
  for (int second : {0, 17, 59}) {
    RendererState state;
    state.seedVariant = SeedVariant::TimeLinked;
    state.secondOfMinute = &FixedClock;
    g_second = second;
    for (int i = 0; i < 300; ++i) {
      PickSeedPoint(state);
      ASSERT_FALSE(state.ResultX.single || state.ResultY.single);
      ASSERT_TRUE(OnTheGrid(state.ResultX.value, 195)) << state.ResultX.value;
      ASSERT_TRUE(OnTheGrid(state.ResultY.value, 224)) << state.ResultY.value;
      ExpectInsideTheTriangle(state.ResultX, state.ResultY);
    }
  }
}

TEST(PickSeedPoint, TheSecondOfTheMinuteShiftsTheTimeLinkedGrid) {
  // With r1 = first draw, k = round((r1 + s / 60) × 100) mod 100: seconds 0 and 30 move
  // every candidate by 50 steps, so the same draws give other seeds.
  RendererState atZero, atThirty;
  atZero.seedVariant = atThirty.seedVariant = SeedVariant::TimeLinked;
  atZero.secondOfMinute = [] { return 0; };
  atThirty.secondOfMinute = [] { return 30; };
  PickSeedPoint(atZero);
  PickSeedPoint(atThirty);
  EXPECT_NE(atZero.ResultX, atThirty.ResultX);
}

TEST(PickSeedPoint, ReadsTheClockOncePerCallOnlyWhenTimeLinked) {
  struct Case {
    SeedVariant variant;
    int readsPerCall;
  };
  for (const Case& c : {Case{SeedVariant::Random, 0}, Case{SeedVariant::TimeLinked, 1}}) {
    RendererState state;
    state.seedVariant = c.variant;
    state.secondOfMinute = &FixedClock;
    g_clockReads = 0;
    for (int i = 0; i < 20; ++i) PickSeedPoint(state);
    EXPECT_EQ(g_clockReads, 20 * c.readsPerCall);
  }
}

// The local clock's second, read between two readings of the clock: a run that crosses a second
// may see either.
TEST(SystemSecondOfMinute, IsTheLocalClocksSecond) {
  const auto localSecond = [](std::time_t t) { return std::localtime(&t)->tm_sec % 60; };
  const std::time_t before = std::time(nullptr);
  const int second = SystemSecondOfMinute();
  const std::time_t after = std::time(nullptr);
  EXPECT_THAT(second, ::testing::AnyOf(localSecond(before), localSecond(after)));
}

}  // namespace
}  // namespace kaleidra
