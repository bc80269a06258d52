// The largest batch a timer event paints: mode 9, clear and twelve frames, 2,880 polygons with
// 480 brushes, on the software surface at the drawing area's size.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/raster/raster_surface.h"
#include "render/frame.h"
#include "render/paint_trace.h"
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

// The surface's own share of that batch: its polygons, recorded once, painted again chip by chip
// with the same brush discipline, without the renderer's arithmetic.
class BatchRecording : public PaintTrace {
 public:
  struct Hexagon {
    Point points[6];
  };
  struct Chip {
    Colour colour;
    std::vector<Hexagon> polygons;
  };

  void Polygon(int layer, ChipKind kind, Colour colour, const Point (&points)[6]) override {
    if (chips_.empty() || layer != lastLayer_ || kind != lastKind_) chips_.push_back({colour, {}});
    lastLayer_ = layer;
    lastKind_ = kind;
    Hexagon& polygon = chips_.back().polygons.emplace_back();
    std::copy(std::begin(points), std::end(points), polygon.points);
  }
  const std::vector<Chip>& Chips() const { return chips_; }

 private:
  std::vector<Chip> chips_;
  int lastLayer_ = -1;
  ChipKind lastKind_ = ChipKind::Pattern;
};

void BM_ModeNineBatchSurfaceOnly(benchmark::State& run) {
  RendererState state;
  state.ColourMode = 9;
  PrepareRenderer(state);
  RasterSurface surface(433, 380);
  BatchRecording recording;
  state.trace = &recording;
  PaintBatch(state, surface, [] { return true; });
  for (auto _ : run) {
    surface.Clear();
    for (const BatchRecording::Chip& chip : recording.Chips()) {
      surface.SetForeColour(chip.colour);
      const Brush brush = surface.CreateSolidBrush(chip.colour);
      const Brush kept = surface.SelectObject(brush);
      for (const BatchRecording::Hexagon& polygon : chip.polygons) surface.Polygon(polygon.points);
      surface.SelectObject(kept);
      surface.DeleteObject(brush);
    }
    benchmark::DoNotOptimize(surface.Pixels().data());
  }
}
BENCHMARK(BM_ModeNineBatchSurfaceOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidra
