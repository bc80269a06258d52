/*
 * Places the drawing area inside a given window and paints batches into an off-screen surface.
 * LayoutInWindow is pure arithmetic, while HackRun owns the renderer state and the surface, which
 * persist from one PaintNextBatch to the next.
 */
#include "startup/hack_run.h"

#include "dialogs/window_placement.h"
#include "platform/twips.h"
#include "render/frame.h"
#include "saver/batch_table.h"
#include "saver/saver_window.h"
#include "startup/program.h"

namespace kaleidra {

HackLayout LayoutInWindow(int width, int height, const ScreenMetrics& screen) {
  const int areaWidth = TwipsToPixels(kDrawingAreaWidthTwips, screen.twipsPerPixelX);
  const int areaHeight = TwipsToPixels(kDrawingAreaHeightTwips, screen.twipsPerPixelY);
  if (width < areaWidth || height < areaHeight) return {false, PixelRect{0, 0, width, height}};
  // The window is described as if it were a whole screen, so that CentredOnScreen centres within
  // it.
  const ScreenMetrics window{width * screen.twipsPerPixelX, height * screen.twipsPerPixelY,
                             screen.twipsPerPixelX, screen.twipsPerPixelY};
  const TwipsRect area = CentredOnScreen(window, kDrawingAreaWidthTwips, kDrawingAreaHeightTwips);
  const int left = TwipsToPixels(area.left, screen.twipsPerPixelX);
  const int top = TwipsToPixels(area.top, screen.twipsPerPixelY);
  // The far edges are the rounded corner plus the pixel size, so the rectangle keeps the size
  // HackRun gives its surface. Rounding the far edges separately could change it by a pixel.
  return {true, PixelRect{left, top, left + areaWidth, top + areaHeight}};
}

HackRun::HackRun(SettingsStore& store, const ScreenMetrics& screen)
    : area_(TwipsToPixels(kDrawingAreaWidthTwips, screen.twipsPerPixelX),
            TwipsToPixels(kDrawingAreaHeightTwips, screen.twipsPerPixelY)) {
  // Settings come before PrepareRenderer, the order Program::Start also follows.
  ReadRendererSettings(Settings(store), renderer_);
  PrepareRenderer(renderer_);
}

void HackRun::PaintNextBatch() {
  PaintBatch(renderer_, area_, [this] {
    area_.Clear();
    return true;
  });
}

}  // namespace kaleidra
