// What each timer event of a saver run paints, seen through the drawing area and a paint trace.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "program_run.h"
#include "render/paint_trace.h"

namespace kaleidra::testing {
namespace {

// Runs the saver headlessly and checks the frames, colours and presents of its batches.
// SaverWithTrace fills the store, attaches a FrameRecorder and starts the run; NextBatch then
// empties the recorder, advances the clock to the next timer event and returns the frames with the
// state of the screen. The recorder keeps adding frames until it is cleared, so a test that
// advances the clock itself must clear it first. Callbacks queued for the pass over events act in
// the middle of a batch, after the area is cleared and before its first frame.
constexpr int kTimerMs = 7000;

// The colours of each frame's polygons, by layer.
class FrameRecorder final : public PaintTrace {
 public:
  struct Frame {
    std::vector<Colour> colours;
    // Indexed by layer, so layers 0 to 10 fit. A layer without polygons stays 0, and the last
    // polygon of a layer sets its entry.
    std::array<Colour, 11> layerColour = {};
  };
  void FrameStarted() override { frames.emplace_back(); }
  void Polygon(int layer, ChipKind, Colour colour, const Point (&)[6]) override {
    // A polygon painted before the first frame is dropped, since back() on an empty vector is
    // undefined.
    if (frames.empty()) return;
    frames.back().colours.push_back(colour);
    frames.back().layerColour[layer] = colour;
  }
  std::vector<Frame> frames;
};

struct Batch {
  std::vector<FrameRecorder::Frame> frames;
  bool areaPainted = false;
};

// A null mode or colour leaves its key missing from the store. Both keys and the trace are set
// before Start, so the run reads them and no early frame goes unseen.
struct SaverWithTrace : ProgramRun {
  explicit SaverWithTrace(const char* mode, const char* chosenColour = nullptr) : ProgramRun("/s") {
    if (mode) backend.store.Set("MODE", mode);
    if (chosenColour) backend.store.Set("SENTAKU_COLORN", chosenColour);
    program.SetPaintTrace(&recorder);
    Start();
  }
  // Valid only while Form1 is open, because the window pointer is not checked.
  ShownSurface& Area() { return *Window("Form1")->PictureSurface("Picture1"); }
  // What the screen shows after the batch, not merely what the surface holds.
  Batch NextBatch() {
    recorder.frames.clear();
    backend.forms.AdvanceTime(kTimerMs);
    // The frames are copied, so an earlier Batch survives the clear at the next call.
    return Batch{recorder.frames, !AllBlack(Area().Shown())};
  }
  // A pixel is black only when all 32 bits are 0; an empty span counts as black.
  static bool AllBlack(std::span<const std::uint32_t> pixels) {
    return std::all_of(pixels.begin(), pixels.end(), [](auto p) { return p == 0; });
  }
  FrameRecorder recorder;
};

bool AllOf(const FrameRecorder::Frame& frame, Colour colour) {
  // The emptiness check matters: all_of holds for no elements, so a frame without polygons would
  // otherwise pass for any colour.
  return !frame.colours.empty() && std::all_of(frame.colours.begin(), frame.colours.end(),
                                               [colour](Colour c) { return c == colour; });
}

struct ModeCase {
  const char* mode;
  std::size_t frames;
};

TEST(Batches, EachModePaintsItsFramesAtEveryTimerEvent) {
  const ModeCase cases[] = {{"51", 5}, {"52", 5},  {"53", 6},  {"54", 6}, {"55", 5},   {"56", 7},
                            {"57", 7}, {"58", 10}, {"59", 12}, {"60", 5}, {nullptr, 5}};
  for (const ModeCase& c : cases) {
    SaverWithTrace run(c.mode);
    // The second round shows that the count neither grows nor depends on the first event.
    for (int batch = 0; batch < 2; ++batch) {
      const Batch painted = run.NextBatch();
      EXPECT_EQ(painted.frames.size(), c.frames) << (c.mode ? c.mode : "<missing>");
      EXPECT_TRUE(painted.areaPainted) << (c.mode ? c.mode : "<missing>");
      for (const auto& frame : painted.frames) EXPECT_EQ(frame.colours.size(), 240u);
    }
  }
}

TEST(Batches, ModesThreeAndFourSetTheColourBeforeTheirFrames) {
  const struct {
    const char* mode;
    std::vector<Colour> frameColours;
  } cases[] = {
      {"53", {kBlue, kBlue, kRed, kRed, kGreen, kGreen}},
      {"54", {kCyan, kRed, kGreen, kYellow, kMagenta, kBlue}},
  };
  for (const auto& c : cases) {
    SaverWithTrace run(c.mode);
    // The second batch must begin again with the first colour instead of carrying on from the last
    // one.
    for (int batch = 0; batch < 2; ++batch) {
      const Batch painted = run.NextBatch();
      ASSERT_EQ(painted.frames.size(), c.frameColours.size());
      for (std::size_t i = 0; i < painted.frames.size(); ++i) {
        EXPECT_TRUE(AllOf(painted.frames[i], c.frameColours[i])) << c.mode << " frame " << i;
      }
    }
  }
}

TEST(Batches, ModeTwoPaintsEverythingInTheChosenColour) {
  // 255 is 0x0000FF with red in the low byte, hence kRed.
  SaverWithTrace run("52", "255");
  for (const auto& frame : run.NextBatch().frames) EXPECT_TRUE(AllOf(frame, kRed));
}

TEST(Batches, ModesSevenAndTenDrawNewLayerColoursForEveryBatch) {
  for (const char* mode : {"57", "60"}) {
    SaverWithTrace run(mode);
    const Batch first = run.NextBatch();
    const Batch second = run.NextBatch();
    for (const Batch* batch : {&first, &second}) {
      for (const auto& frame : batch->frames) {
        EXPECT_EQ(frame.layerColour, batch->frames.front().layerColour) << mode;
      }
    }
    // One differing layer is enough here, while the loop above needs all layers equal within a
    // batch.
    EXPECT_NE(first.frames.front().layerColour, second.frames.front().layerColour) << mode;
  }
}

TEST(Batches, WithNoModeNothingIsPaintedYetTheFirstTimerEventStillEndsTheSwallowing) {
  // The stored text is 50 plus the mode, with modes 1 to 10, so "61" would be 11 and selects none.
  SaverWithTrace run("61");
  const Batch painted = run.NextBatch();
  EXPECT_TRUE(painted.frames.empty());
  EXPECT_FALSE(painted.areaPainted);
  EXPECT_EQ(run.backend.windows.DoEventsCalls(), 0);
  run.backend.forms.KeyPress("Form1", 'a');
  EXPECT_TRUE(run.Ended());
}

TEST(Batches, ABatchWhoseRunEndsInItsPassOverEventsStopsAtOnce) {
  SaverWithTrace run("59");
  // The first timer event ends the swallowing of input; without it the key press below would not
  // end the run.
  run.NextBatch();
  run.backend.windows.QueueDuringDoEvents([&run] { run.backend.forms.KeyPress("Form1", 'a'); });
  run.recorder.frames.clear();
  // NextBatch is no use here: it reads the area afterwards, and by then Form1 is closed.
  run.backend.forms.AdvanceTime(kTimerMs);
  EXPECT_TRUE(run.Ended());
  EXPECT_TRUE(run.recorder.frames.empty());
  EXPECT_EQ(run.backend.forms.LoadedWindows(), std::vector<std::string>{});
}

TEST(Batches, TheScreenShowsTheClearedAreaDuringThePassAndTheWholeBatchAfterIt) {
  SaverWithTrace run("59");
  // Puts a picture on the screen first, so that black during the pass proves a clear and not an
  // area still untouched.
  run.NextBatch();
  ShownSurface& area = run.Area();
  const int presentsBefore = area.Presents();
  bool blackDuringThePass = false;
  run.backend.windows.QueueDuringDoEvents(
      [&] { blackDuringThePass = SaverWithTrace::AllBlack(area.Shown()); });
  run.NextBatch();
  EXPECT_TRUE(blackDuringThePass);
  EXPECT_TRUE(std::ranges::equal(area.Shown(), area.Pixels()));
  // Once for the pass, once at the end: never per polygon.
  EXPECT_EQ(area.Presents() - presentsBefore, 2);
}

TEST(Batches, UnderTheLockTheBatchGoesOnBehindTheDialog) {
  // SaverWithTrace starts the run in its constructor, too early to set the lock, so the steps are
  // done by hand. With MODE missing a batch has five frames.
  ProgramRun run("/s");
  FrameRecorder recorder;
  run.backend.store.Set("PASW_SET", "1");
  run.program.SetPaintTrace(&recorder);
  run.Start();
  run.backend.forms.AdvanceTime(kTimerMs);
  recorder.frames.clear();
  run.backend.windows.QueueDuringDoEvents([&run] { run.backend.forms.KeyPress("Form1", 'a'); });
  run.backend.forms.AdvanceTime(kTimerMs);
  EXPECT_NE(run.Window("Form4"), nullptr);
  // The key press in the pass opens the dialog instead of ending the run, and all five frames
  // still follow.
  EXPECT_EQ(recorder.frames.size(), 5u);
}

struct ButtonCase {
  const char* button;
  std::size_t frames;
  // Passes over events, one for each clear. Each clear also presents once and the end of the batch
  // once more: Command9 gives 1 pass and 2 presents, Command7 no pass and 1 present. Command3
  // starts no frame, yet must leave the area painted.
  int clears;
};

TEST(Batches, TheHiddenButtonsPaintTheirFixedBatches) {
  const ButtonCase cases[] = {{"Command7", 1, 0}, {"Command8", 5, 0}, {"Command9", 3, 1},
                              {"Command5", 5, 1}, {"Command6", 4, 1}, {"Command3", 0, 1}};
  for (const ButtonCase& c : cases) {
    SaverWithTrace run("51");
    EXPECT_FALSE(run.Window("Form1")->ControlVisible(c.button));
    const int doEventsBefore = run.backend.windows.DoEventsCalls();
    const int presentsBefore = run.Area().Presents();
    run.backend.forms.FireClick("Form1", c.button);
    // Nothing is cleared beforehand, so this also shows that Start itself paints no frame.
    EXPECT_EQ(run.recorder.frames.size(), c.frames) << c.button;
    EXPECT_EQ(run.backend.windows.DoEventsCalls() - doEventsBefore, c.clears) << c.button;
    EXPECT_EQ(run.Area().Presents() - presentsBefore, c.clears + 1) << c.button;
    EXPECT_FALSE(SaverWithTrace::AllBlack(run.Area().Shown())) << c.button;
    EXPECT_TRUE(std::ranges::equal(run.Area().Shown(), run.Area().Pixels())) << c.button;
  }
}

}  // namespace
}  // namespace kaleidra::testing
