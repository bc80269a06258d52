#pragma once
// A run as a hack of the desktop's screen saver daemon (xscreensaver): the saver's batches
// painted into a window the daemon owns, and nothing else. The daemon watches the input and
// holds the lock, so this run opens no window and never writes the store.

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

// Where the picture goes in a window of this many pixels. The drawing area is centred in the
// window in twips and rounded to pixels exactly as the saver places it on its screen; only the
// screen's twips per pixel are used.
HackLayout LayoutInWindow(int width, int height, const ScreenMetrics& screen);

class HackRun {
 public:
  // Reads MODE, SENTAKU_COLORN and SYURUI as start-up does and starts the random source, the
  // unused first seed and the layer colours as a saver run does.
  HackRun(SettingsStore& store, const ScreenMetrics& screen);

  // The next batch, as the saver's timer event paints it: batch n of the run is batch n of a
  // saver run with the same settings.
  void PaintNextBatch();
  const RasterSurface& Area() const { return area_; }

 private:
  RendererState renderer_;
  RasterSurface area_;
};

}  // namespace kaleidra
