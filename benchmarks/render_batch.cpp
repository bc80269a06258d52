// The largest batch a timer event paints (mode 9) on the software surface at the drawing area's
// size: the whole batch, the renderer's share, the surface's share and the pixel stores' floor.
// batch_pairs sets the surface against the floor side by side.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "mode_nine_batch.h"
#include "spread.h"

namespace kaleidra::bench {
namespace {

void BM_ModeNineBatch(benchmark::State& run) {
  RendererState state = ModeNine();
  RasterSurface surface(kAreaWidth, kAreaHeight);
  for (auto _ : run) {
    PaintNextBatch(state, surface);
    benchmark::DoNotOptimize(surface.Pixels().data());
  }
  run.SetItemsProcessed(run.iterations() * FramesPerBatch(9));
}
BENCHMARK(BM_ModeNineBatch)->Unit(benchmark::kMillisecond)->Apply(WithSpread);

void BM_OneFrameWithoutPixels(benchmark::State& run) {
  // The renderer's own share: the same frame on a surface that paints nothing.
  class NullSurface : public DrawingSurface {
   public:
    int Width() const override { return kAreaWidth; }
    int Height() const override { return kAreaHeight; }
    void Clear() override {}
    void SetForeColour(Colour) override {}
    Brush CreateSolidBrush(Colour) override { return 1; }
    Brush SelectObject(Brush) override { return 0; }
    void Polygon(const Point (&points)[6]) override { benchmark::DoNotOptimize(points); }
    void DeleteObject(Brush) override {}
  } surface;
  RendererState state = ModeNine();
  for (auto _ : run) DrawFrame(state, surface);
}
BENCHMARK(BM_OneFrameWithoutPixels)->Unit(benchmark::kMicrosecond)->Apply(WithSpread);

// The surface's own share of that batch: its polygons, recorded once, painted again chip by chip
// with the same brush discipline, without the renderer's arithmetic.
void BM_ModeNineBatchSurfaceOnly(benchmark::State& run) {
  RasterSurface surface(kAreaWidth, kAreaHeight);
  const BatchRecording recording = BatchRecording::FirstBatch(surface);
  for (auto _ : run) {
    recording.PaintOn(surface);
    benchmark::DoNotOptimize(surface.Pixels().data());
  }
}
BENCHMARK(BM_ModeNineBatchSurfaceOnly)->Unit(benchmark::kMillisecond)->Apply(WithSpread);

void BM_ModeNineBatchFloor(benchmark::State& run) {
  RasterSurface surface(kAreaWidth, kAreaHeight);
  const BatchRecording recording = BatchRecording::FirstBatch(surface);
  const BatchWrites writes(recording);
  std::vector<std::uint32_t> pixels(kAreaPixels);
  writes.Paint(pixels.data());
  if (!std::equal(pixels.begin(), pixels.end(), surface.Pixels().begin())) {
    run.SkipWithError("the floor's writes do not give the batch's picture");
    return;
  }
  for (auto _ : run) {
    writes.Paint(pixels.data());
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ModeNineBatchFloor)->Unit(benchmark::kMillisecond)->Apply(WithSpread);

}  // namespace
}  // namespace kaleidra::bench
