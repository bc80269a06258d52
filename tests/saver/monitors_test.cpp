// A saver over several monitors: the window spans all of them, the drawing area and the unlock
// dialog sit in the middle of the primary one, and both follow the monitors when they change.

#include <gtest/gtest.h>

#include "program_run.h"

namespace kaleidra::testing {
namespace {

constexpr double kTwips = 15;

struct Desk {
  const char* what;
  std::int32_t primaryLeft, primaryTop, primaryWidth, primaryHeight;
  PixelRect all;
};

ScreenMetrics MetricsOf(const Desk& desk) {
  return {desk.primaryWidth * kTwips,
          desk.primaryHeight * kTwips,
          kTwips,
          kTwips,
          desk.primaryLeft,
          desk.primaryTop,
          desk.all};
}

// Windows puts the primary monitor at the origin, so a monitor left of it or above it has
// negative coordinates; X11 puts the X screen's corner there, wherever the primary monitor is.
const Desk kDesks[] = {
    {"one monitor", 0, 0, 1024, 768, {0, 0, 1024, 768}},
    {"primary left of a second", 0, 0, 1024, 768, {0, 0, 2048, 768}},
    {"a taller monitor at negative x", 0, 0, 1366, 768, {-1080, -400, 1366, 1520}},
    {"primary right, X11 style", 1024, 0, 1280, 1024, {0, 0, 2304, 1024}},
    {"primary below, odd sizes", 0, 601, 1023, 767, {0, 0, 1023, 1368}},
};

// Where the drawing area lies on the screen, in pixels: the window's corner plus its offset.
PixelRect AreaOnScreen(HeadlessWindow& saver) {
  const TwipsRect window = saver.NormalGeometry();
  const TwipsRect area = saver.ControlGeometry("Picture1");
  const auto pixels = [](double twips) { return static_cast<std::int32_t>(twips / kTwips); };
  return {pixels(window.left + area.left), pixels(window.top + area.top),
          pixels(window.left + area.left + area.width),
          pixels(window.top + area.top + area.height)};
}

void ExpectCoversAllWithTheAreaCentredOnThePrimary(HeadlessWindow& saver, const Desk& desk) {
  const PixelRect& all = desk.all;
  EXPECT_EQ(saver.NormalGeometry(),
            (TwipsRect{all.left * kTwips, all.top * kTwips, (all.right - all.left) * kTwips,
                       (all.bottom - all.top) * kTwips}))
      << desk.what;
  const TwipsRect area = saver.ControlGeometry("Picture1");
  EXPECT_EQ(area.width, 6500) << desk.what;
  EXPECT_EQ(area.height, 5700) << desk.what;
  // Margins in twips, so that an odd pixel count shows as the half pixel it is.
  const TwipsRect window = saver.NormalGeometry();
  const double left = window.left + area.left - desk.primaryLeft * kTwips;
  const double top = window.top + area.top - desk.primaryTop * kTwips;
  EXPECT_EQ(left, desk.primaryWidth * kTwips - (left + area.width)) << desk.what;
  EXPECT_EQ(top, desk.primaryHeight * kTwips - (top + area.height)) << desk.what;
}

TEST(Monitors, TheSaverSpansEveryMonitorWithTheDrawingAreaCentredOnThePrimary) {
  for (const Desk& desk : kDesks) {
    ProgramRun run("/s");
    run.backend.windows.SetScreen(MetricsOf(desk));
    run.Start();
    HeadlessWindow* saver = run.Window("Form1");
    ASSERT_NE(saver, nullptr) << desk.what;
    ExpectCoversAllWithTheAreaCentredOnThePrimary(*saver, desk);
    const RunState& state = run.program.CurrentRun();
    EXPECT_EQ(state.SaverLeft, desk.all.left) << desk.what;
    EXPECT_EQ(state.SaverTop, desk.all.top) << desk.what;
  }
}

TEST(Monitors, TheSaverFollowsMonitorsThatAreAddedMovedOrRemoved) {
  ProgramRun run("/s");
  run.Start();
  // Each change starts from what the one before left, as monitors come and go during a run.
  for (const Desk& desk : {kDesks[2], kDesks[3], kDesks[0], kDesks[4]}) {
    run.backend.windows.SetScreen(MetricsOf(desk));
    run.backend.forms.ChangeScreen();
    HeadlessWindow* saver = run.Window("Form1");
    ASSERT_NE(saver, nullptr) << desk.what;
    ExpectCoversAllWithTheAreaCentredOnThePrimary(*saver, desk);
  }
  // The area on the screen, pixel for pixel, is where a fresh start on that desk puts it.
  ProgramRun fresh("/s");
  fresh.backend.windows.SetScreen(MetricsOf(kDesks[4]));
  fresh.Start();
  EXPECT_EQ(AreaOnScreen(*run.Window("Form1")), AreaOnScreen(*fresh.Window("Form1")));
}

TEST(Monitors, TheUnlockDialogOpensInTheMiddleOfThePrimaryMonitor) {
  for (const Desk& desk : kDesks) {
    ProgramRun run("/s");
    run.backend.store.Set("PASW_SET", "1");
    run.backend.windows.SetScreen(MetricsOf(desk));
    run.Start();
    run.backend.forms.AdvanceTime(7000);
    run.backend.forms.KeyPress("Form1", 'a');
    HeadlessWindow* dialog = run.Window("Form4");
    ASSERT_NE(dialog, nullptr) << desk.what;
    const TwipsRect outer = dialog->Geometry();
    const double left = outer.left - desk.primaryLeft * kTwips;
    const double top = outer.top - desk.primaryTop * kTwips;
    EXPECT_EQ(left * 2 + outer.width, desk.primaryWidth * kTwips) << desk.what;
    EXPECT_EQ(top * 2 + outer.height, desk.primaryHeight * kTwips) << desk.what;
  }
}

}  // namespace
}  // namespace kaleidra::testing
