// Painting speed of the software surface on the 433 x 380 drawing area: the chips of a real
// batch as the kaleidoscope paints them, polygons as big as the area, and polygons reaching far
// outside.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <vector>

#include "mode_nine_batch.h"
#include "platform/raster/raster_surface.h"
#include "spread.h"

namespace kaleidra {
namespace {

constexpr int kWidth = 433;
constexpr int kHeight = 380;

struct SixPoints {
  Point points[6];
};

// Random polygons whose points lie in [low, high] on both axes.
std::vector<SixPoints> Shapes(int count, std::int32_t low, std::int32_t high) {
  std::mt19937 random;
  const auto between = [&](std::int32_t a, std::int32_t b) {
    return a + static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(b - a + 1));
  };
  std::vector<SixPoints> shapes(static_cast<std::size_t>(count));
  for (SixPoints& shape : shapes) {
    for (Point& point : shape.points) point = {between(low, high), between(low, high)};
  }
  return shapes;
}

// The polygons of a real batch in the order it paints them: the mix of chip shapes, mirror
// images and edge crossings of a mode-9 batch, 2,880 polygons of 288 distinct shapes.
std::vector<SixPoints> BatchPolygons() {
  RasterSurface surface(kWidth, kHeight);
  const bench::BatchRecording recording = bench::BatchRecording::FirstBatch(surface);
  std::vector<SixPoints> shapes;
  for (const bench::BatchRecording::Chip& chip : recording.Chips()) {
    for (const bench::BatchRecording::Hexagon& polygon : chip.polygons) {
      SixPoints& shape = shapes.emplace_back();
      std::copy(std::begin(polygon.points), std::end(polygon.points), shape.points);
    }
  }
  return shapes;
}

// Each pass over the list starts on a cleared surface, as a batch does, so that shapes kept by
// the surface last only as long as they do in a batch; the clear itself is not timed.
void PaintShapes(benchmark::State& state, const std::vector<SixPoints>& shapes) {
  RasterSurface surface(kWidth, kHeight);
  surface.SetForeColour(kRed);
  surface.SelectObject(surface.CreateSolidBrush(kGreen));
  std::size_t next = 0;
  for (auto _ : state) {
    surface.Polygon(shapes[next].points);
    if (++next == shapes.size()) {
      next = 0;
      state.PauseTiming();
      surface.Clear();
      state.ResumeTiming();
    }
  }
  benchmark::DoNotOptimize(surface.Pixels().data());
  state.SetItemsProcessed(state.iterations());
}

void ChipPolygons(benchmark::State& state) { PaintShapes(state, BatchPolygons()); }

void AreaSizedPolygons(benchmark::State& state) { PaintShapes(state, Shapes(4096, -100, 530)); }
void PolygonsReaching3000Out(benchmark::State& state) {
  PaintShapes(state, Shapes(4096, -3000, 3000));
}
void PolygonsReachingAMillionOut(benchmark::State& state) {
  PaintShapes(state, Shapes(4096, -1000000, 1000000));
}

// The batch's polygons as the renderer paints them, a brush made, selected and deleted for each
// chip.
void ChipsWithTheirBrushes(benchmark::State& state) {
  RasterSurface surface(kWidth, kHeight);
  const bench::BatchRecording recording = bench::BatchRecording::FirstBatch(surface);
  std::int64_t polygons = 0;
  for (const bench::BatchRecording::Chip& chip : recording.Chips()) {
    polygons += static_cast<std::int64_t>(chip.polygons.size());
  }
  for (auto _ : state) recording.PaintOn(surface);
  benchmark::DoNotOptimize(surface.Pixels().data());
  state.SetItemsProcessed(state.iterations() * polygons);
}

void ClearArea(benchmark::State& state) {
  RasterSurface surface(kWidth, kHeight);
  for (auto _ : state) {
    surface.Clear();
    benchmark::DoNotOptimize(surface.Pixels().data());
  }
}

BENCHMARK(ChipPolygons)->Apply(bench::WithSpread);
BENCHMARK(ChipsWithTheirBrushes)->Unit(benchmark::kMillisecond)->Apply(bench::WithSpread);
BENCHMARK(AreaSizedPolygons)->Apply(bench::WithSpread);
BENCHMARK(PolygonsReaching3000Out)->Apply(bench::WithSpread);
BENCHMARK(PolygonsReachingAMillionOut)->Apply(bench::WithSpread);
BENCHMARK(ClearArea)->Apply(bench::WithSpread);

}  // namespace
}  // namespace kaleidra
