// The hack run: where its picture goes in a window, what it reads and writes, and what it paints
// beside a saver run with the same store.

#include "startup/hack_run.h"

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
      // 6500 / 12 = 541.67 and 5700 / 12 = 475 pixels; the margins round half to even.
      {1920, 1080, k120Dpi, true, {689, 302, 1231, 777}},
      {541, 475, k120Dpi, false, {0, 0, 541, 475}},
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
    HackRun run(store, k96Dpi);
    run.PaintNextBatch();
    EXPECT_TRUE(store.Writes().empty()) << firstStart;
    std::vector<std::string> reads = store.Reads();
    std::sort(reads.begin(), reads.end());
    EXPECT_EQ(reads, (std::vector<std::string>{"MODE", "SENTAKU_COLORN", "SYURUI"}));
    EXPECT_EQ(store.Get("KIDOU"), firstStart ? std::nullopt : std::optional<std::string>("1"));
  }
}

// The saver run is the reference: the hack must paint its batches, pixel for pixel, in order.
TEST(HackRun, BatchNIsTheSaversBatchN) {
  struct Stored {
    const char* mode;
    const char* colour;
    const char* seedStyle;
  };
  const Stored cases[] = {
      {nullptr, nullptr, nullptr},  // a first start: blue, mode 1
      {"52", "255", "0"},           // one chosen colour
      {"57", nullptr, "1"},         // new layer colours every batch
      {"53", nullptr, nullptr},     // colours set before the frames
      {"61", nullptr, nullptr},     // no mode: black throughout
  };
  for (const Stored& c : cases) {
    ProgramRun saver("/s");
    MemoryStore hackStore;
    for (auto* store : {&saver.backend.store, &hackStore}) {
      if (c.mode) store->Set("MODE", c.mode);
      if (c.colour) store->Set("SENTAKU_COLORN", c.colour);
      if (c.seedStyle) store->Set("SYURUI", c.seedStyle);
    }
    saver.Start();
    HackRun hack(hackStore, saver.backend.windows.Screen());
    for (int batch = 1; batch <= 3; ++batch) {
      saver.backend.forms.AdvanceTime(7000);
      hack.PaintNextBatch();
      const RasterSurface* area = saver.Window("Form1")->PictureSurface("Picture1");
      ASSERT_NE(area, nullptr);
      ASSERT_EQ(hack.Area().Width(), area->Width());
      ASSERT_EQ(hack.Area().Height(), area->Height());
      EXPECT_TRUE(std::ranges::equal(hack.Area().Pixels(), area->Pixels()))
          << (c.mode ? c.mode : "<missing>") << " batch " << batch;
    }
  }
}

}  // namespace
}  // namespace kaleidra::testing
