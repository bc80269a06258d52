// The largest batch a timer event paints: mode 9, clear and twelve frames, 2,880 polygons with
// 480 brushes, on the software surface at the drawing area's size.

#include <benchmark/benchmark.h>

#include "platform/raster/raster_surface.h"
#include "render/frame.h"
#include "saver/batch_table.h"

namespace kaleidra {
namespace {

void BM_ModeNineBatch(benchmark::State& run) {
  RendererState state;
  state.ColourMode = 9;
  PrepareRenderer(state);
  RasterSurface surface(433, 380);
  const std::function<bool()> clear = [&surface] {
    surface.Clear();
    return true;
  };
  for (auto _ : run) {
    PaintBatch(state, surface, clear);
    benchmark::DoNotOptimize(surface.Pixels().data());
  }
  run.SetItemsProcessed(run.iterations() * FramesPerBatch(9));
}
BENCHMARK(BM_ModeNineBatch)->Unit(benchmark::kMillisecond);

void BM_OneFrameWithoutPixels(benchmark::State& run) {
  // The renderer's own share: the same frame on a surface that paints nothing.
  class NullSurface : public DrawingSurface {
   public:
    int Width() const override { return 433; }
    int Height() const override { return 380; }
    void Clear() override {}
    void SetForeColour(Colour) override {}
    Brush CreateSolidBrush(Colour) override { return 1; }
    Brush SelectObject(Brush) override { return 0; }
    void Polygon(const Point (&points)[6]) override { benchmark::DoNotOptimize(points); }
    void DeleteObject(Brush) override {}
  } surface;
  RendererState state;
  state.ColourMode = 9;
  PrepareRenderer(state);
  for (auto _ : run) DrawFrame(state, surface);
}
BENCHMARK(BM_OneFrameWithoutPixels)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kaleidra
