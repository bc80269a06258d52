// The GDI surface hands its window the rectangle that changed since it was last shown, so that
// only that part is blitted: a screen that copies just those rectangles must always show the
// whole picture.

#include "platform/win32/gdi_surface.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "render/frame.h"
#include "saver/batch_table.h"

namespace kaleidra {
namespace {

// The window's view of the surface: it copies only the rectangles it is handed.
class CopyingScreen {
 public:
  explicit CopyingScreen(win32::GdiSurface& surface)
      : surface_(surface), shown_(surface.Pixels().size(), 0) {
    surface.OnPresent([this](const RECT& changed) { Copy(changed); });
  }

  bool ShowsThePicture() const {
    const auto pixels = surface_.Pixels();
    return std::equal(pixels.begin(), pixels.end(), shown_.begin(), shown_.end());
  }
  const std::vector<RECT>& Handed() const { return handed_; }
  void Forget() { handed_.clear(); }

 private:
  void Copy(const RECT& changed) {
    handed_.push_back(changed);
    ASSERT_TRUE(changed.left >= 0 && changed.top >= 0 && changed.left < changed.right &&
                changed.top < changed.bottom && changed.right <= surface_.Width() &&
                changed.bottom <= surface_.Height());
    const auto pixels = surface_.Pixels();
    for (LONG y = changed.top; y < changed.bottom; ++y) {
      for (LONG x = changed.left; x < changed.right; ++x) {
        const auto i = static_cast<std::size_t>(y * surface_.Width() + x);
        shown_[i] = pixels[i];
      }
    }
  }

  win32::GdiSurface& surface_;
  std::vector<std::uint32_t> shown_;
  std::vector<RECT> handed_;
};

int FixedSecond() { return 37; }

// As the saver paints: the clear shown first, then the batch; three batches a mode, so that each
// clear has a picture of a different extent to take away.
TEST(GdiSurfaceChanges, ScreenCopyingOnlyTheChangesShowsEveryBatchOfEveryMode) {
  for (int mode = 1; mode <= 10; ++mode) {
    win32::GdiSurface surface(433, 380, kBlack);
    CopyingScreen screen(surface);
    RendererState state;
    state.ColourMode = mode;
    state.CurrentColour = 0x00336699;
    state.secondOfMinute = &FixedSecond;
    PrepareRenderer(state);
    for (int batch = 1; batch <= 3; ++batch) {
      PaintBatch(state, surface, [&] {
        surface.Clear();
        surface.Present();
        EXPECT_TRUE(screen.ShowsThePicture()) << "mode " << mode << " clear " << batch;
        return true;
      });
      EXPECT_TRUE(screen.ShowsThePicture()) << "mode " << mode << " batch " << batch;
    }
  }
}

struct OnePolygon {
  const char* what;
  Point points[6];
  std::optional<RECT> handed;  // none: nothing to show
};

const OnePolygon kPolygons[] = {
    {"inside", {{3, 4}, {9, 4}, {12, 8}, {9, 12}, {3, 12}, {1, 8}}, RECT{1, 4, 13, 13}},
    {"one point", {{5, 5}, {5, 5}, {5, 5}, {5, 5}, {5, 5}, {5, 5}}, RECT{5, 5, 6, 6}},
    {"over the top-left corner",
     {{-5, -5}, {3, -5}, {3, 2}, {-5, 2}, {-5, 2}, {-5, -5}},
     RECT{0, 0, 4, 3}},
    {"over the bottom-right corner",
     {{30, 20}, {50, 20}, {50, 40}, {30, 40}, {30, 40}, {30, 20}},
     RECT{30, 20, 40, 30}},
    {"across the whole bitmap and far beyond",
     {{-2000000000, -5},
      {2000000000, -5},
      {2000000000, 2000000000},
      {-5, 2000000000},
      {-5, 2000000000},
      {-2000000000, -5}},
     RECT{0, 0, 40, 30}},
    {"wholly left", {{-9, 3}, {-1, 3}, {-1, 9}, {-9, 9}, {-9, 9}, {-9, 3}}, std::nullopt},
    {"wholly below", {{3, 30}, {9, 30}, {9, 39}, {3, 39}, {3, 39}, {3, 30}}, std::nullopt},
};

// One polygon on a black bitmap of 40 x 30; then its clear hands on the same rectangle again,
// and a second clear, with nothing painted since, hands on nothing.
TEST(GdiSurfaceChanges, OnePolygonHandsOnItsBoxWithinTheBitmap) {
  for (const OnePolygon& polygon : kPolygons) {
    win32::GdiSurface surface(40, 30, kBlack);
    CopyingScreen screen(surface);
    surface.Present();  // the new bitmap
    screen.Forget();
    const Brush brush = surface.CreateSolidBrush(kRed);
    const Brush kept = surface.SelectObject(brush);
    surface.Polygon(polygon.points);
    surface.SelectObject(kept);
    surface.DeleteObject(brush);
    surface.Present();
    surface.Clear();
    surface.Present();
    surface.Clear();
    surface.Present();
    std::vector<RECT> expected;
    if (polygon.handed) expected = {*polygon.handed, *polygon.handed};
    ASSERT_EQ(screen.Handed().size(), expected.size()) << polygon.what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_TRUE(EqualRect(&screen.Handed()[i], &expected[i])) << polygon.what;
    }
    EXPECT_TRUE(screen.ShowsThePicture()) << polygon.what;
  }
}

// A new size is a new black bitmap, all of which the screen has yet to show; a bitmap of no
// pixels has nothing to show.
TEST(GdiSurfaceChanges, ResizeHandsOnTheWholeNewBitmap) {
  win32::GdiSurface surface(40, 30, kBlack);
  std::vector<RECT> handed;
  surface.OnPresent([&handed](const RECT& changed) { handed.push_back(changed); });
  surface.Present();
  surface.Resize(20, 50);
  surface.Present();
  surface.Resize(0, 50);
  surface.Present();
  const RECT first = {0, 0, 40, 30}, second = {0, 0, 20, 50};
  ASSERT_EQ(handed.size(), 2u);
  EXPECT_TRUE(EqualRect(&handed[0], &first));
  EXPECT_TRUE(EqualRect(&handed[1], &second));
}

}  // namespace
}  // namespace kaleidra
