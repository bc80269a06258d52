// Prints how long GDI takes for the largest batch (mode 9: clear and twelve frames) next to the
// software surface, as a ratio. A measurement, not a test: nothing here fails on a slow machine.

#include <chrono>
#include <cstdio>
#include <functional>

#include "platform/raster/raster_surface.h"
#include "platform/win32/gdi_surface.h"
#include "render/frame.h"
#include "saver/batch_table.h"

namespace kaleidra {
namespace {

constexpr int kRounds = 40;

// finish waits until the surface's pixels are really there.
double MillisecondsPerBatch(DrawingSurface& surface, const std::function<void()>& finish) {
  RendererState state;
  state.ColourMode = 9;
  PrepareRenderer(state);
  const std::function<bool()> clear = [&surface] {
    surface.Clear();
    return true;
  };
  PaintBatch(state, surface, clear);  // warm-up
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) PaintBatch(state, surface, clear);
  finish();
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / kRounds;
}

}  // namespace
}  // namespace kaleidra

int main() {
  using namespace kaleidra;
  win32::GdiSurface gdi(433, 380, kBlack);
  RasterSurface raster(433, 380);
  const double gdiTime = MillisecondsPerBatch(gdi, [&gdi] { gdi.Pixels(); });
  const double rasterTime = MillisecondsPerBatch(raster, [] {});
  std::printf(
      "12-frame batch (mode 9, 433 x 380): GDI %.3f ms, software surface %.3f ms, "
      "GDI / software = %.2f\n",
      gdiTime, rasterTime, rasterTime > 0 ? gdiTime / rasterTime : 0.0);
  return 0;
}
