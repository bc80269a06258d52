/*
 * Runs the diagnostic commands against a surface and a trace that only record, then compares what
 * they recorded with the expected clears, frames, polygons and colours. Each command gets a
 * callback that clears the surface and answers whether the run goes on, so both a continued and an
 * ended run can be tried.
 */
#include "render/diagnostics.h"

#include <gtest/gtest.h>

#include "recording_surface.h"
#include "render/chip_paint.h"
#include "render/frame.h"

namespace kaleidra {
namespace {

using testing::Op;
using testing::RecordingSurface;
using testing::RecordingTrace;

class DiagnosticTest : public ::testing::Test {
 protected:
  DiagnosticTest() {
    state.ColourMode = 9;
    PrepareRenderer(state);
    state.trace = &trace;
  }
  bool Run(DiagnosticCommand command, bool runGoesOn = true) {
    return RunDiagnostic(command, state, surface, [&] {
      surface.Clear();
      return runGoesOn;
    });
  }

  RendererState state;
  RecordingSurface surface;
  RecordingTrace trace;
};

TEST_F(DiagnosticTest, FrameCommandsClearOrNotAndPaintTheirFrames) {
  struct Case {
    DiagnosticCommand command;
    int clears;
    int frames;
  };
  const Case cases[] = {
      {DiagnosticCommand::OneFrame, 0, 1},         {DiagnosticCommand::FiveFrames, 0, 5},
      {DiagnosticCommand::ClearThreeFrames, 1, 3}, {DiagnosticCommand::ClearFiveFrames, 1, 5},
      {DiagnosticCommand::ClearFourFrames, 1, 4},
  };
  for (const Case& c : cases) {
    // The recorders outlive each case, so their counts start afresh; the renderer state carries on
    // from case to case.
    surface.calls.clear();
    trace.frames = 0;
    EXPECT_TRUE(Run(c.command));
    EXPECT_EQ(surface.Count(Op::Clear), c.clears);
    if (c.clears) {
      EXPECT_EQ(surface.calls.front().op, Op::Clear);
    }
    EXPECT_EQ(trace.frames, c.frames);
    // A frame is 10 layers of 24 polygons, so five frames give 1200, yet the surface is presented
    // once, after the last polygon.
    EXPECT_EQ(surface.Count(Op::Polygon), 240 * c.frames);
    EXPECT_EQ(surface.Count(Op::Present), 1);
    EXPECT_EQ(surface.calls.back().op, Op::Present);
  }
}

TEST_F(DiagnosticTest, OneFrameIsExactlyDrawFrame) {
  // The copy carries the same random state, so both paintings draw the same seeds. Dropping its
  // trace pointer keeps the direct frame out of the fixture's trace.
  RendererState same = state;
  RecordingSurface direct;
  same.trace = nullptr;
  DrawFrame(same, direct);
  Run(DiagnosticCommand::OneFrame);
  EXPECT_EQ(surface.Polygons(), direct.Polygons());
}

TEST_F(DiagnosticTest, AnEndedRunStopsTheCommandBeforeItPaints) {
  const DiagnosticCommand clearing[] = {
      DiagnosticCommand::TestPattern, DiagnosticCommand::ClearThreeFrames,
      DiagnosticCommand::ClearFiveFrames, DiagnosticCommand::ClearFourFrames};
  for (DiagnosticCommand command : clearing) {
    const RandomSource before = state.random;
    EXPECT_FALSE(Run(command, false));
    EXPECT_EQ(surface.Count(Op::Polygon), 0);
    EXPECT_EQ(state.random, before);
  }
}

TEST_F(DiagnosticTest, TestPatternIsATriangleThenHexChipsAtFixedSeedsWithoutRandomValues) {
  const RandomSource before = state.random;
  EXPECT_TRUE(Run(DiagnosticCommand::TestPattern));
  EXPECT_EQ(state.random, before);
  EXPECT_EQ(surface.calls.front().op, Op::Clear);

  ASSERT_EQ(trace.polygons.size(), 1u + 20 * 6);
  const testing::TracedPolygon& triangle = trace.polygons[0];
  EXPECT_EQ(triangle.layer, 0);
  EXPECT_EQ(triangle.kind, ChipKind::Pattern);
  EXPECT_EQ(triangle.colour, kBlue);
  // A polygon has six points, so the three corners are repeated; the extra edges retrace the base.
  EXPECT_EQ(triangle.points,
            (testing::Six{{{65, 0}, {0, 112}, {130, 112}, {0, 112}, {130, 112}, {65, 0}}}));
  EXPECT_EQ(surface.calls[1].op, Op::SetForeColour);
  EXPECT_EQ(surface.calls[1].colour, kBlue);

  struct Chip {
    int layer, seed;
  };
  std::vector<Chip> chips = {{1, 0}, {1, 10}};
  // After layer 1 at seeds 0 and 10 come layers 2 to 10 at seed 0, then the same layers at 10 to
  // 90: 20 chips in all.
  for (int layer = 2; layer <= kLayers; ++layer) chips.push_back({layer, 0});
  for (int layer = 2; layer <= kLayers; ++layer) chips.push_back({layer, 10 * (layer - 1)});
  for (std::size_t c = 0; c < chips.size(); ++c) {
    // Entry 0 is the triangle and each chip adds six images, so chip 2 starts at entry 13.
    const testing::TracedPolygon& image1 = trace.polygons[1 + 6 * c];
    const Offset offset = ChipShape[chips[c].layer][0];
    EXPECT_EQ(image1.kind, ChipKind::Hex);
    EXPECT_EQ(image1.layer, chips[c].layer);
    EXPECT_EQ(image1.points[0], (Point{chips[c].seed + offset.dx, chips[c].seed + offset.dy}))
        << "chip " << c;
  }
}

}  // namespace
}  // namespace kaleidra
