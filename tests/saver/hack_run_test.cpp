// The hack run: where its picture goes in a window, what it reads and writes, and what it paints
// beside a saver run with the same store.

#include "saver/hack_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/headless/memory_store.h"
#include "program_run.h"

namespace kaleidra::testing {
namespace {

constexpr ScreenMetrics k96Dpi{.twipsPerPixelX = 15, .twipsPerPixelY = 15};
constexpr ScreenMetrics k120Dpi{.twipsPerPixelX = 12, .twipsPerPixelY = 12};
constexpr ScreenMetrics k144Dpi{.twipsPerPixelX = 10, .twipsPerPixelY = 10};
constexpr ScreenMetrics k192Dpi{.twipsPerPixelX = 7.5, .twipsPerPixelY = 7.5};

struct LayoutCase {
  int width, height;
  ScreenMetrics screen;
  bool showsBatches;
  PixelRect picture;
};

TEST(HackLayout, TheAreaIsCentredAsOnTheSaversScreenAndASmallWindowGetsTheStillPicture) {
  const LayoutCase cases[] = {
      // The saver's own place on a 1024 x 768 screen.
      {1024, 768, k96Dpi, true, {295, 194, 728, 574}},
      // Exactly the area's size, and one pixel short either way.
      {433, 380, k96Dpi, true, {0, 0, 433, 380}},
      {432, 380, k96Dpi, false, {0, 0, 432, 380}},
      {433, 379, k96Dpi, false, {0, 0, 433, 379}},
      // xscreensaver-settings' preview pane.
      {320, 240, k96Dpi, false, {0, 0, 320, 240}},
      // 433 x 1.25 = 541.25 and 380 x 1.25 = 475 pixels; the margins round half to even.
      {1920, 1080, k120Dpi, true, {689, 302, 1230, 777}},
      {541, 475, k120Dpi, true, {0, 0, 541, 475}},
      {540, 475, k120Dpi, false, {0, 0, 540, 475}},
      // A high-DPI desktop: the area keeps its size on the screen, in more device pixels.
      {2048, 1536, k144Dpi, true, {699, 483, 1349, 1053}},
      // Exactly twice the batch at 192 dpi, though 6500 twips would round to 867 pixels.
      {2048, 1536, k192Dpi, true, {591, 388, 1457, 1148}},
      {866, 760, k192Dpi, true, {0, 0, 866, 760}},
      {865, 760, k192Dpi, false, {0, 0, 865, 760}},
      {0, 0, k96Dpi, false, {0, 0, 0, 0}},
  };
  for (const LayoutCase& c : cases) {
    const HackLayout layout = LayoutInWindow(c.width, c.height, c.screen);
    EXPECT_EQ(layout.showsBatches, c.showsBatches) << c.width << "x" << c.height;
    EXPECT_EQ(layout.picture, c.picture) << c.width << "x" << c.height;
  }
}

TEST(HackRun, ReadsOnlyThePaintingSettingsAndWritesNothingEvenOnAFirstStart) {
  for (const bool firstStart : {true, false}) {
    MemoryStore store;
    if (!firstStart) {
      store.Set("MODE", "53");
      store.Set("SENTAKU_COLORN", "255");
      store.Set("PASW_SET", "1");
      store.Set("KIDOU", "1");
    }
    HackRun run(store, {});
    EXPECT_EQ(run.PaintNextBatch(), std::chrono::milliseconds(7000));
    EXPECT_TRUE(store.Writes().empty()) << firstStart;
    std::vector<std::string> reads = store.Reads();
    std::sort(reads.begin(), reads.end());
    EXPECT_EQ(reads, (std::vector<std::string>{"MODE", "SENTAKU_COLORN", "SYURUI"}));
    EXPECT_EQ(store.Get("KIDOU"), firstStart ? std::nullopt : std::optional<std::string>("1"));
  }
}

// The saver run is the reference: the hack must paint its batches, pixel for pixel, in order,
// always at 15 twips a pixel. A choice on the hack's command line paints as the
// same value stored would.
TEST(HackRun, BatchNIsTheSaversBatchN) {
  struct Stored {
    const char* mode;
    const char* colour;
    const char* seedStyle;
  };
  struct RunCase {
    Stored saver;
    Stored hack;
    PaintingChoices choices;
  };
  const RunCase cases[] = {
      {{nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr}, {}},  // a first start
      {{"52", "255", "0"}, {"52", "255", "0"}, {}},                    // one chosen colour
      {{"57", nullptr, "1"}, {"57", nullptr, "1"}, {}},                // new layer colours
      {{"53", nullptr, nullptr}, {"53", nullptr, nullptr}, {}},        // colours before the frames
      {{"61", nullptr, nullptr}, {"61", nullptr, nullptr}, {}},        // no mode: black throughout
      // Chosen over what is stored, each alone and all three.
      {{"52", "65280", nullptr}, {"57", "65280", nullptr}, {.colourMode = 2}},
      {{"52", "255", "0"}, {"52", "16711680", "0"}, {.colour = kRed}},
      {{"54", nullptr, "-1"}, {"54", nullptr, "1"}, {.seedVariant = SeedVariant::TimeLinked}},
      {{"61", "255", "1"},
       {"53", "0", "-1"},
       {.colourMode = kNoColourMode, .colour = kRed, .seedVariant = SeedVariant::Random}},
  };
  for (const RunCase& c : cases) {
    ProgramRun saver("/s");
    MemoryStore hackStore;
    const auto store = [](MemoryStore& into, const Stored& stored) {
      if (stored.mode) into.Set("MODE", stored.mode);
      if (stored.colour) into.Set("SENTAKU_COLORN", stored.colour);
      if (stored.seedStyle) into.Set("SYURUI", stored.seedStyle);
    };
    store(saver.backend.store, c.saver);
    store(hackStore, c.hack);
    // Time-linked seeds read the clock: both runs read the same second, even across a tick.
    const SecondOfMinuteClock atSecond37 = [] { return 37; };
    saver.program.SetSecondOfMinuteClock(atSecond37);
    saver.Start();
    HackRun hack(hackStore, c.choices, atSecond37);
    for (int batch = 1; batch <= 3; ++batch) {
      saver.backend.forms.AdvanceTime(7000);
      hack.PaintNextBatch();
      const RasterSurface* area = saver.Window("Form1")->PictureSurface("Picture1");
      ASSERT_NE(area, nullptr);
      ASSERT_EQ(hack.Area().Width(), 433);
      ASSERT_EQ(hack.Area().Height(), 380);
      ASSERT_EQ(hack.Area().Width(), area->Width());
      ASSERT_EQ(hack.Area().Height(), area->Height());
      EXPECT_TRUE(std::ranges::equal(hack.Area().Pixels(), area->Pixels()))
          << (c.hack.mode ? c.hack.mode : "<missing>") << " batch " << batch;
    }
  }
}

}  // namespace
}  // namespace kaleidra::testing
