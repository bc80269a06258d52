// Painting speed of the software surface on the 433 x 380 drawing area: chip-sized polygons as
// the kaleidoscope paints them, polygons as big as the area, and polygons reaching far outside.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/raster/raster_surface.h"

namespace kaleidra {
namespace {

constexpr int kWidth = 433;
constexpr int kHeight = 380;

struct SixPoints {
  Point points[6];
};

// Chip outlines of 10 to 24 pixels, repeated points included, as offsets from a seed.
const SixPoints kChipOutlines[] = {
    {{{0, 0}, {5, 5}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
    {{{0, 10}, {10, 5}, {12, 10}, {2, 15}, {0, 10}, {0, 10}}},
    {{{5, 10}, {7, 10}, {7, 3}, {14, 10}, {7, 17}, {0, 10}}},
    {{{7, 10}, {7, 17}, {14, 17}, {7, 24}, {0, 17}, {7, 10}}},
    {{{0, 10}, {10, 10}, {10, 20}, {5, 15}, {0, 20}, {0, 10}}},
};

std::vector<SixPoints> Shapes(int count, std::int32_t low, std::int32_t high, bool chips) {
  std::mt19937 random;
  const auto between = [&](std::int32_t a, std::int32_t b) {
    return a + static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(b - a + 1));
  };
  std::vector<SixPoints> shapes(static_cast<std::size_t>(count));
  for (SixPoints& shape : shapes) {
    const SixPoints& outline = kChipOutlines[random() % std::size(kChipOutlines)];
    const Point seed{between(low, high), between(low, high)};
    for (int i = 0; i < 6; ++i) {
      shape.points[i] = chips ? Point{seed.x + outline.points[i].x, seed.y + outline.points[i].y}
                              : Point{between(low, high), between(low, high)};
    }
  }
  return shapes;
}

void PaintShapes(benchmark::State& state, const std::vector<SixPoints>& shapes) {
  RasterSurface surface(kWidth, kHeight);
  surface.SetForeColour(kRed);
  surface.SelectObject(surface.CreateSolidBrush(kGreen));
  std::size_t next = 0;
  for (auto _ : state) {
    surface.Polygon(shapes[next].points);
    next = (next + 1) % shapes.size();
  }
  benchmark::DoNotOptimize(surface.Pixels().data());
  state.SetItemsProcessed(state.iterations());
}

void ChipPolygons(benchmark::State& state) { PaintShapes(state, Shapes(4096, 0, 400, true)); }

// The kaleidoscope mirrors and turns its chips and pushes some across the border: the outlines
// in all eight orientations, a quarter of them reaching past an edge of the area.
void TurnedChipPolygons(benchmark::State& state) {
  std::mt19937 random(5);
  std::vector<SixPoints> shapes = Shapes(4096, 0, 400, true);
  for (SixPoints& shape : shapes) {
    const std::uint32_t turn = random();
    const Point origin = shape.points[0];
    const Point seed{static_cast<std::int32_t>(random() % 473) - 20,
                     static_cast<std::int32_t>(random() % 420) - 20};
    for (Point& point : shape.points) {
      Point offset{point.x - origin.x, point.y - origin.y};
      if (turn & 1) offset = Point{offset.y, offset.x};
      if (turn & 2) offset.x = -offset.x;
      if (turn & 4) offset.y = -offset.y;
      point = Point{seed.x + offset.x, seed.y + offset.y};
    }
  }
  PaintShapes(state, shapes);
}
void AreaSizedPolygons(benchmark::State& state) {
  PaintShapes(state, Shapes(4096, -100, 530, false));
}
void PolygonsReaching3000Out(benchmark::State& state) {
  PaintShapes(state, Shapes(4096, -3000, 3000, false));
}
void PolygonsReachingAMillionOut(benchmark::State& state) {
  PaintShapes(state, Shapes(4096, -1000000, 1000000, false));
}

// One chip as the renderer paints it: a brush made, selected, used for one polygon and deleted.
void ChipWithItsBrush(benchmark::State& state) {
  const std::vector<SixPoints> shapes = Shapes(4096, 0, 400, true);
  RasterSurface surface(kWidth, kHeight);
  std::size_t next = 0;
  for (auto _ : state) {
    surface.SetForeColour(kRed);
    const Brush brush = surface.CreateSolidBrush(kRed);
    const Brush previous = surface.SelectObject(brush);
    surface.Polygon(shapes[next].points);
    surface.SelectObject(previous);
    surface.DeleteObject(brush);
    next = (next + 1) % shapes.size();
  }
  benchmark::DoNotOptimize(surface.Pixels().data());
  state.SetItemsProcessed(state.iterations());
}

void ClearArea(benchmark::State& state) {
  RasterSurface surface(kWidth, kHeight);
  for (auto _ : state) {
    surface.Clear();
    benchmark::DoNotOptimize(surface.Pixels().data());
  }
}

BENCHMARK(ChipPolygons);
BENCHMARK(TurnedChipPolygons);
BENCHMARK(ChipWithItsBrush);
BENCHMARK(AreaSizedPolygons);
BENCHMARK(PolygonsReaching3000Out);
BENCHMARK(PolygonsReachingAMillionOut);
BENCHMARK(ClearArea);

}  // namespace
}  // namespace kaleidra
