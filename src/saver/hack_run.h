#pragma once
// A run as a hack of the desktop's screen saver daemon (xscreensaver): the saver's batches
// painted into a window the daemon owns, and nothing else. The daemon watches the input and
// holds the lock, so this run opens no window and never writes the store.

#include <chrono>
#include <optional>

#include "platform/raster/raster_surface.h"
#include "platform/settings_store.h"
#include "platform/types.h"
#include "platform/window_system.h"
#include "render/renderer_state.h"

namespace kaleidra {

struct HackLayout {
  // False when the window is smaller than the drawing area (a settings program's preview): the
  // still preview picture then covers the whole window, as in a preview run.
  bool showsBatches = false;
  // In window pixels: the drawing area, or the whole window for the still picture.
  PixelRect picture;
};

// A length of the batch, in its pixels at 15 twips a pixel, in device pixels at the screen's twips
// per pixel: scaled by 15 / twipsPerPixel, rounded half to even (433 gives 866 at 7.5, 650 at 10).
int ScaledFromStandardDpi(int pixels, double twipsPerPixel);

// Where the picture goes in a window of this many device pixels. The drawing area is the batch's
// 433 x 380 pixels scaled by the screen's scale (15 / twips per pixel), rounded half to even, and
// centred in the window in twips exactly as the saver places it on its screen; only the screen's
// twips per pixel are used.
HackLayout LayoutInWindow(int width, int height, const ScreenMetrics& screen);

// What a hack's command line chose for this run over the stored settings; each unset one is
// read from the store.
struct PaintingChoices {
  std::optional<int> colourMode = std::nullopt;  // 1 to 10, or kNoColourMode
  std::optional<Colour> colour = std::nullopt;
  std::optional<SeedVariant> seedVariant = std::nullopt;
};

class HackRun {
 public:
  // Reads MODE, SENTAKU_COLORN and SYURUI as start-up does, unless chosen, and starts the random
  // source, the unused first seed and the layer colours as a saver run does.
  // The clock is the one time-linked seeds read; a test fixes it to compare two runs.
  HackRun(SettingsStore& store, const PaintingChoices& choices,
          SecondOfMinuteClock secondOfMinute = &SystemSecondOfMinute);

  // The next batch, as the saver's timer event paints it: batch n of the run is batch n of a
  // saver run with the same settings. Returns how long until the next one.
  std::chrono::milliseconds PaintNextBatch();
  // Always at 15 twips a pixel, whatever the screen: the area is shown stretched to its size.
  const RasterSurface& Area() const { return area_; }

 private:
  RendererState renderer_;
  RasterSurface area_;
};

}  // namespace kaleidra
