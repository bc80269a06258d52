// Colours, the painting sequence and the frame, seen through a recording surface.

#include <gtest/gtest.h>

#include <algorithm>

#include "recording_surface.h"
#include "render/chip_paint.h"
#include "render/chips.h"
#include "render/frame.h"
#include "render/renderer_state.h"
#include "render/seed_point.h"

namespace kaleidra {
namespace {

using testing::Op;
using testing::RecordingSurface;
using testing::RecordingTrace;
using testing::SurfaceCall;

// Indexed by layer - 1: entry 0 belongs to layer 1 and entry 9 to layer 10. LayerColour in the
// state is indexed by the layer itself.
constexpr std::array<Colour, 10> kMixed = {kRed, kBlue,  kCyan, kYellow,  kMagenta,
                                           kRed, kGreen, kBlue, kMagenta, kGreen};
constexpr std::array<Colour, 10> kModeOne = {kGreen, kRed, kRed, kRed, kRed,
                                             kRed,   kRed, kRed, kRed, kRed};

// Callers attach their trace to the returned state, so it sees only the painting under test and
// not the preparing.
RendererState Prepared(int mode) {
  RendererState state;
  state.ColourMode = mode;
  PrepareRenderer(state);
  return state;
}

TEST(ChipColour, FollowsTheColourRuleOfEveryMode) {
  // The range runs past both ends: modes -1, 0, 11 and 12 match no rule below and must give black.
  for (int mode = -1; mode <= 12; ++mode) {
    RendererState state = Prepared(mode);
    // Written after preparing, so modes 2 to 4 are seen to read this field.
    state.CurrentColour = 0x00123456;
    for (int layer = 1; layer <= kLayers; ++layer) {
      Colour expected = kBlack;
      if (mode == 1) expected = kModeOne[layer - 1];
      if (mode >= 2 && mode <= 4) expected = 0x00123456;
      if (mode == 5 || mode == 6 || mode == 8 || mode == 9) expected = kMixed[layer - 1];
      if (mode == 7 || mode == 10) expected = state.LayerColour[layer];
      EXPECT_EQ(ChipColour(state, layer), expected) << "mode " << mode << " layer " << layer;
    }
  }
}

TEST(PickLayerColours, DrawsTenPaletteEntriesInLayerOrder) {
  RendererState state;
  SetPalette(state);
  EXPECT_EQ(state.Palette, (std::array<Colour, 6>{kCyan, kRed, kGreen, kYellow, kMagenta, kBlue}));
  // This copy replays the draws the call is about to make; its equality with the state's source at
  // the end shows that exactly ten were spent.
  RandomSource draws = state.random;
  PickLayerColours(state);
  for (int layer = 1; layer <= kLayers; ++layer) {
    const double r = draws.Next();
    // r is at least 0 and below 1, so 6 * r is cut down to an index from 0 to 5: r = 0.5 gives 3,
    // yellow.
    EXPECT_EQ(state.LayerColour[layer], state.Palette[static_cast<std::size_t>(6 * r)]);
  }
  EXPECT_EQ(state.random, draws);
}

TEST(PrepareRenderer, SpendsOneSeedThenDrawsTheLayerColours) {
  RendererState prepared;
  PrepareRenderer(prepared);
  RendererState byHand;
  // The seed must come first, as both steps draw from one random source: the other order would
  // hand the colours different draws.
  PickSeedPoint(byHand);
  SetPalette(byHand);
  PickLayerColours(byHand);
  EXPECT_EQ(prepared.random, byHand.random);
  EXPECT_EQ(prepared.LayerColour, byHand.LayerColour);
}

// Checks that the calls are whole chips: fore colour, brush created in that colour and selected,
// the polygons filled with it, the earlier brush selected again, the brush deleted. Returns the
// number of polygons of each chip.
std::vector<int> ChipSizes(const RecordingSurface& surface) {
  std::vector<int> sizes;
  const std::vector<SurfaceCall>& calls = surface.calls;
  std::size_t i = 0;
  while (i < calls.size()) {
    EXPECT_EQ(calls[i].op, Op::SetForeColour);
    const Colour colour = calls[i].colour;
    EXPECT_EQ(calls[i + 1].op, Op::CreateSolidBrush);
    EXPECT_EQ(calls[i + 1].colour, colour);
    const Brush brush = calls[i + 1].brush;
    EXPECT_EQ(calls[i + 2].op, Op::SelectObject);
    EXPECT_EQ(calls[i + 2].brush, brush);
    i += 3;
    int polygons = 0;
    for (; i < calls.size() && calls[i].op == Op::Polygon; ++i, ++polygons) {
      EXPECT_EQ(calls[i].brush, brush);
    }
    EXPECT_EQ(calls[i].op, Op::SelectObject);
    EXPECT_EQ(calls[i].brush, RecordingSurface::kStockBrush);
    EXPECT_EQ(calls[i + 1].op, Op::DeleteObject);
    EXPECT_EQ(calls[i + 1].brush, brush);
    i += 2;
    sizes.push_back(polygons);
    // Each chip is looked for where the last one ended, so after one mismatch the later positions
    // mean nothing. HasFailure covers the whole running test, so an earlier failure ends the walk
    // as well.
    if (::testing::Test::HasFailure()) break;
  }
  return sizes;
}

TEST(DrawFrame, PaintsTenLayersOfFourChipsWithOneBrushEach) {
  RendererState state = Prepared(9);
  RecordingSurface surface;
  RecordingTrace trace;
  state.trace = &trace;
  DrawFrame(state, surface);

  const std::vector<int> sizes = ChipSizes(surface);
  ASSERT_EQ(sizes.size(), 40u);
  for (int layer = 0; layer < kLayers; ++layer) {
    // Each layer owns four sizes in a row: the third layer takes sizes 8 to 11, which must be hex
    // 6, rising 8, falling 8 and twin 2.
    EXPECT_EQ(std::vector<int>(sizes.begin() + 4 * layer, sizes.begin() + 4 * layer + 4),
              (std::vector<int>{6, 8, 8, 2}));
  }
  EXPECT_EQ(surface.Count(Op::Polygon), 240);
  EXPECT_EQ(surface.Count(Op::CreateSolidBrush), 40);
  EXPECT_EQ(surface.Count(Op::DeleteObject), 40);
  EXPECT_EQ(surface.Count(Op::Clear), 0);
  EXPECT_EQ(surface.selected, RecordingSurface::kStockBrush);

  ASSERT_EQ(trace.polygons.size(), 240u);
  const ChipKind kinds[] = {ChipKind::Hex, ChipKind::Rising, ChipKind::Falling, ChipKind::Twin};
  const int counts[] = {6, 8, 8, 2};
  // p runs on through all 240 entries, so the loops check the order of painting and not only the
  // totals.
  std::size_t p = 0;
  for (int layer = 1; layer <= kLayers; ++layer) {
    for (int kind = 0; kind < 4; ++kind) {
      for (int n = 0; n < counts[kind]; ++n, ++p) {
        EXPECT_EQ(trace.polygons[p].layer, layer);
        EXPECT_EQ(trace.polygons[p].kind, kinds[kind]);
        EXPECT_EQ(trace.polygons[p].colour, kMixed[layer - 1]);
      }
    }
  }
}

TEST(DrawFrame, EveryChipOfALayerIsPaintedAroundTheLayerSeed) {
  RendererState state = Prepared(1);
  RecordingSurface surface;
  RecordingTrace trace;
  state.trace = &trace;
  DrawFrame(state, surface);

  ASSERT_EQ(trace.seeds.size(), 10u);
  for (int layer = 1; layer <= kLayers; ++layer) {
    const testing::TracedSeed& seed = trace.seeds[layer - 1];
    EXPECT_EQ(seed.layer, layer);
    EXPECT_EQ(seed.x, state.LayerSeedX[layer]);
    EXPECT_EQ(seed.y, state.LayerSeedY[layer]);
    EXPECT_TRUE(seed.x.single && seed.y.single);
    EXPECT_TRUE(SeedAccepted(seed.x.value, seed.y.value));

    // The hex chip's first image is the shape at the seed; every chip repeats it on its own.
    const Offset offset = ChipShape[layer][0];
    // The offset is added before rounding. Rounding the seed first can land a pixel away: 130.5 +
    // 1 rounds to 132, while 130.5 rounds to 130 and gives 131.
    const Point base{ToPixel(seed.x + offset.dx), ToPixel(seed.y + offset.dy)};
    // Each layer fills 24 entries, so layer 3 starts at entry 48. Its six hex images come first,
    // and the 18 polygons compared below start at entry 54.
    const std::size_t first = static_cast<std::size_t>(24 * (layer - 1));
    EXPECT_EQ(trace.polygons[first].points[0], base);
    RecordingSurface alone;
    // A fresh state given the same layer and seed must yield the same points, so a chip's place
    // may not depend on what earlier chips left in the state.
    RendererState scratch;
    scratch.ColourMode = 1;
    RisingOctChip(scratch, alone, layer, seed.x, seed.y);
    FallingOctChip(scratch, alone, layer, seed.x, seed.y);
    TwinChip(scratch, alone, layer, seed.x, seed.y);
    const std::vector<testing::Six> expected = alone.Polygons();
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(trace.polygons[first + 6 + i].points, expected[i]) << "layer " << layer;
    }
  }
  // The octal and twin chips of layer 10 have overwritten the result pair since.
  EXPECT_FALSE(state.ResultX == state.LayerSeedX[10] && state.ResultY == state.LayerSeedY[10]);
}

TEST(DrawFrame, FramesFollowOneAnotherWithoutClearing) {
  RendererState state = Prepared(5);
  RecordingSurface surface;
  RecordingTrace trace;
  state.trace = &trace;
  DrawFrame(state, surface);
  // Kept as a copy because the second frame overwrites the layer seeds. A different value
  // afterwards shows that the random sequence goes on and does not start again.
  const Real firstSeed = state.LayerSeedX[1];
  DrawFrame(state, surface);
  EXPECT_EQ(trace.frames, 2);
  EXPECT_EQ(surface.Count(Op::Polygon), 480);
  EXPECT_EQ(surface.Count(Op::Clear), 0);
  EXPECT_NE(state.LayerSeedX[1], firstSeed);
}

}  // namespace
}  // namespace kaleidra
