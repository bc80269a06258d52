/*
 * Fits the saver's picture into a window of any size and paints its batches into an off-screen
 * area of fixed size. LayoutInWindow works out where the picture goes, while HackRun owns the
 * renderer state and the area and paints one batch per call. The two meet only in the batch size,
 * so the screen's scale never changes what is painted.
 */
#include "saver/hack_run.h"

#include "dialogs/window_placement.h"
#include "platform/twips.h"
#include "render/frame.h"
#include "saver/batch_table.h"
#include "saver/saver_window.h"

namespace kaleidra {
namespace {

constexpr double kStandardTwipsPerPixel = 15;
// 6500 / 15 is 433.3, so 433 pixels; the height is 5700 / 15 = 380 exactly.
const int kBatchWidth = TwipsToPixels(kDrawingAreaWidthTwips, kStandardTwipsPerPixel);
const int kBatchHeight = TwipsToPixels(kDrawingAreaHeightTwips, kStandardTwipsPerPixel);

}  // namespace

int ScaledFromStandardDpi(int pixels, double twipsPerPixel) {
  return TwipsToPixels(pixels * kStandardTwipsPerPixel, twipsPerPixel);
}

HackLayout LayoutInWindow(int width, int height, const ScreenMetrics& screen) {
  // The batch's pixels scaled, as a high-DPI desktop scales a program that is not DPI-aware.
  const int areaWidth = ScaledFromStandardDpi(kBatchWidth, screen.twipsPerPixelX);
  const int areaHeight = ScaledFromStandardDpi(kBatchHeight, screen.twipsPerPixelY);
  if (width < areaWidth || height < areaHeight) return {false, PixelRect{0, 0, width, height}};
  // The window is passed off as a screen of its own size in twips, so that CentredOnScreen centres
  // within it.
  const ScreenMetrics window{width * screen.twipsPerPixelX, height * screen.twipsPerPixelY,
                             screen.twipsPerPixelX, screen.twipsPerPixelY};
  const TwipsRect area = CentredOnScreen(window, kDrawingAreaWidthTwips, kDrawingAreaHeightTwips);
  const int left = TwipsToPixels(area.left, screen.twipsPerPixelX);
  const int top = TwipsToPixels(area.top, screen.twipsPerPixelY);
  // Right and bottom add the scaled size to the rounded corner, so rounding the position cannot
  // change the picture's size.
  return {true, PixelRect{left, top, left + areaWidth, top + areaHeight}};
}

HackRun::HackRun(SettingsStore& store, const PaintingChoices& choices,
                 SecondOfMinuteClock secondOfMinute)
    : area_(kBatchWidth, kBatchHeight) {
  renderer_.secondOfMinute = secondOfMinute;
  ReadRendererSettings(Settings(store), renderer_);
  // Choices must replace the stored values before PrepareRenderer runs on the state.
  renderer_.ColourMode = choices.colourMode.value_or(renderer_.ColourMode);
  renderer_.CurrentColour = choices.colour.value_or(renderer_.CurrentColour);
  renderer_.seedVariant = choices.seedVariant.value_or(renderer_.seedVariant);
  PrepareRenderer(renderer_);
}

std::chrono::milliseconds HackRun::PaintNextBatch() {
  // No window events to pump here, so the callback cannot end the batch and the result needs no
  // check.
  PaintBatch(renderer_, area_, [this] {
    area_.Clear();
    return true;
  });
  return std::chrono::milliseconds(kBatchIntervalMs);
}

}  // namespace kaleidra
