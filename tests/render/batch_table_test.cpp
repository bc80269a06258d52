#include "saver/batch_table.h"

#include <gtest/gtest.h>

#include "recording_surface.h"
#include "render/chip_paint.h"
#include "render/frame.h"

namespace kaleidra {
namespace {

using testing::Op;
using testing::RecordingSurface;
using testing::RecordingTrace;

class BatchTest : public ::testing::Test {
 protected:
  void Prepare(int mode) {
    state.ColourMode = mode;
    state.CurrentColour = 0x00445566;
    PrepareRenderer(state);
    state.trace = &trace;
  }
  bool Batch(bool runGoesOn = true) {
    surface.calls.clear();
    trace = {};
    return PaintBatch(state, surface, [&] {
      ++clears;
      coloursAtClear = state.LayerColour;
      EXPECT_EQ(surface.calls.size(), 0u) << "clear before anything is painted";
      surface.Clear();
      return runGoesOn;
    });
  }
  // The colour of each frame's first polygon.
  std::vector<Colour> FrameColours() const {
    std::vector<Colour> colours;
    for (const testing::TracedPolygon& p : trace.polygons) {
      if (static_cast<int>(colours.size()) < p.frame) colours.push_back(p.colour);
    }
    return colours;
  }

  RendererState state;
  RecordingSurface surface;
  RecordingTrace trace;
  int clears = 0;
  std::array<Colour, 11> coloursAtClear = {};
};

TEST_F(BatchTest, EveryModeClearsOnceAndPaintsItsFrames) {
  const int frames[] = {0, 5, 5, 6, 6, 5, 7, 7, 10, 12, 5};
  for (int mode = 1; mode <= 10; ++mode) {
    SCOPED_TRACE(mode);
    state = {};
    clears = 0;
    Prepare(mode);
    EXPECT_EQ(FramesPerBatch(mode), frames[mode]);
    EXPECT_TRUE(Batch());
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(surface.calls.front().op, Op::Clear);
    EXPECT_EQ(trace.frames, frames[mode]);
    EXPECT_EQ(surface.Count(Op::Polygon), 240 * frames[mode]);
    EXPECT_EQ(surface.Count(Op::CreateSolidBrush), 40 * frames[mode]);
    EXPECT_EQ(surface.Count(Op::Present), 1);
    EXPECT_EQ(surface.calls.back().op, Op::Present);
  }
}

TEST_F(BatchTest, ModesThreeAndFourSetTheirColoursBeforeTheFrames) {
  Prepare(3);
  Batch();
  EXPECT_EQ(FrameColours(), (std::vector<Colour>{kBlue, kBlue, kRed, kRed, kGreen, kGreen}));
  EXPECT_EQ(state.CurrentColour, kGreen);
  // The next batch starts over from blue.
  Batch();
  EXPECT_EQ(FrameColours().front(), kBlue);

  Prepare(4);
  Batch();
  EXPECT_EQ(FrameColours(), (std::vector<Colour>{kCyan, kRed, kGreen, kYellow, kMagenta, kBlue}));
  EXPECT_EQ(state.CurrentColour, kBlue);
}

TEST_F(BatchTest, ModeTwoKeepsTheChosenColour) {
  Prepare(2);
  state.CurrentColour = kRed;
  Batch();
  for (const testing::TracedPolygon& p : trace.polygons) ASSERT_EQ(p.colour, kRed);
  EXPECT_EQ(state.CurrentColour, kRed);
}

TEST_F(BatchTest, ModesSevenAndTenDrawNewLayerColoursBeforeTheClear) {
  for (int mode : {7, 10}) {
    SCOPED_TRACE(mode);
    state = {};
    Prepare(mode);
    std::array<Colour, 11> previous = state.LayerColour;
    for (int batch = 0; batch < 3; ++batch) {
      Batch();
      EXPECT_NE(coloursAtClear, previous);
      EXPECT_EQ(coloursAtClear, state.LayerColour);
      for (const testing::TracedPolygon& p : trace.polygons) {
        ASSERT_EQ(p.colour, state.LayerColour[p.layer]);
      }
      previous = state.LayerColour;
    }
  }
}

TEST_F(BatchTest, OtherModesKeepTheLayerColours) {
  Prepare(9);
  const std::array<Colour, 11> before = state.LayerColour;
  Batch();
  EXPECT_EQ(state.LayerColour, before);
}

TEST_F(BatchTest, NoModeDoesNothingAtAll) {
  for (int mode : {kNoColourMode, 11, -1, 1000}) {
    Prepare(mode);
    const RandomSource before = state.random;
    clears = 0;
    EXPECT_TRUE(Batch());
    EXPECT_EQ(FramesPerBatch(mode), 0);
    EXPECT_EQ(clears, 0);
    EXPECT_TRUE(surface.calls.empty());
    EXPECT_EQ(state.random, before);
  }
}

TEST_F(BatchTest, ARunEndedDuringTheClearStopsTheBatch) {
  for (int mode : {3, 7, 9}) {
    Prepare(mode);
    const Colour colourBefore = state.CurrentColour;
    EXPECT_FALSE(Batch(false));
    EXPECT_EQ(surface.Count(Op::Polygon), 0);
    EXPECT_EQ(surface.Count(Op::Present), 0);
    EXPECT_EQ(trace.frames, 0);
    EXPECT_EQ(state.CurrentColour, colourBefore);
  }
}

TEST(PaintBatch, EveryPlatformPaintsTheSameBatches) {
  // One fingerprint of every seed and polygon of two batches in each mode: the Linux and the
  // Windows builds must both arrive at it, or their pictures differ.
  std::uint64_t hash = 14695981039346656037u;
  const auto mix = [&hash](std::uint64_t v) {
    for (int byte = 0; byte < 8; ++byte, v >>= 8) hash = (hash ^ (v & 0xFF)) * 1099511628211u;
  };
  for (int mode = 1; mode <= 10; ++mode) {
    RendererState state;
    state.ColourMode = mode;
    state.CurrentColour = 0x00445566;
    PrepareRenderer(state);
    RecordingTrace trace;
    state.trace = &trace;
    RecordingSurface surface;
    for (int batch = 0; batch < 2; ++batch) PaintBatch(state, surface, [] { return true; });
    for (const testing::TracedSeed& seed : trace.seeds) {
      mix(static_cast<std::uint64_t>(seed.x.value * 1e9));
      mix(static_cast<std::uint64_t>(seed.y.value * 1e9));
    }
    for (const testing::TracedPolygon& p : trace.polygons) {
      mix(static_cast<std::uint64_t>(p.layer * 8 + static_cast<int>(p.kind)) << 32 | p.colour);
      for (const Point& point : p.points) {
        mix(static_cast<std::uint32_t>(point.x) | static_cast<std::uint64_t>(point.y) << 32);
      }
    }
  }
  EXPECT_EQ(hash, 17305752199630698064u);
}

}  // namespace
}  // namespace kaleidra
