// The largest batch a timer event paints: mode 9, clear and twelve frames, 2,880 polygons with
// 480 brushes, on the software surface at the drawing area's size.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/raster/pixel_grid.h"
#include "platform/raster/polygon_fill.h"
#include "platform/raster/raster_surface.h"
#include "platform/raster/segment.h"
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

// The store floor of that batch: one clear, then for each polygon in order its fill spans and
// its outline pixels, worked out beforehand, written by plain loops. The surface's time over this
// one is all it spends on anything but storing pixels.
class BatchWrites {
 public:
  explicit BatchWrites(const BatchRecording& recording) {
    std::vector<std::uint32_t> scratch(kPixels, 0);
    const raster::PixelGrid grid{scratch.data(), kWidth, kHeight};
    for (const BatchRecording::Chip& chip : recording.Chips()) {
      const std::uint32_t pixel = DibPixel(chip.colour);
      for (const BatchRecording::Hexagon& polygon : chip.polygons) {
        Polygon& writes = polygons_.emplace_back();
        writes.pixel = pixel;
        writes.firstSpan = spans_.size();
        raster::FillPolygon(grid, polygon.points, kMark);
        Collect(scratch, polygon.points, [this](std::size_t start, std::size_t length) {
          spans_.push_back({start, length});
        });
        writes.endSpan = spans_.size();
        writes.firstDot = dots_.size();
        raster::OutlinePolygon(grid, polygon.points, kMark);
        Collect(scratch, polygon.points, [this](std::size_t start, std::size_t length) {
          for (std::size_t i = 0; i < length; ++i) dots_.push_back(start + i);
        });
        writes.endDot = dots_.size();
      }
    }
  }

  void Paint(std::uint32_t* pixels) const {
    std::fill(pixels, pixels + kPixels, 0u);
    for (const Polygon& polygon : polygons_) {
      for (std::size_t i = polygon.firstSpan; i < polygon.endSpan; ++i) {
        std::fill_n(pixels + spans_[i].start, spans_[i].length, polygon.pixel);
      }
      for (std::size_t i = polygon.firstDot; i < polygon.endDot; ++i) {
        pixels[dots_[i]] = polygon.pixel;
      }
    }
  }

  static constexpr int kWidth = 433;
  static constexpr int kHeight = 380;
  static constexpr std::size_t kPixels = std::size_t{kWidth} * kHeight;

 private:
  static constexpr std::uint32_t kMark = 1;
  struct Span {
    std::size_t start, length;
  };
  struct Polygon {
    std::uint32_t pixel;
    std::size_t firstSpan, endSpan, firstDot, endDot;
  };

  // Hands on each row's runs of marked pixels inside the polygon's box, and clears them again.
  template <typename Take>
  static void Collect(std::vector<std::uint32_t>& scratch, const Point (&points)[6], Take take) {
    const raster::Box box = raster::BoxAround(points);
    const int left = std::max(box.left, 0);
    const int right = std::min(box.right, kWidth - 1);
    for (int y = std::max(box.top, 0); y <= std::min(box.bottom, kHeight - 1); ++y) {
      std::uint32_t* row = scratch.data() + static_cast<std::size_t>(y) * kWidth;
      for (int x = left; x <= right;) {
        if (row[x] == 0) {
          ++x;
          continue;
        }
        const int start = x;
        while (x <= right && row[x] != 0) row[x++] = 0;
        take(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(start),
             static_cast<std::size_t>(x - start));
      }
    }
  }

  std::vector<Polygon> polygons_;
  std::vector<Span> spans_;
  std::vector<std::size_t> dots_;
};

void BM_ModeNineBatchFloor(benchmark::State& run) {
  RendererState state;
  state.ColourMode = 9;
  PrepareRenderer(state);
  RasterSurface surface(BatchWrites::kWidth, BatchWrites::kHeight);
  BatchRecording recording;
  state.trace = &recording;
  PaintBatch(state, surface, [&surface] {
    surface.Clear();
    return true;
  });
  const BatchWrites writes(recording);
  std::vector<std::uint32_t> pixels(BatchWrites::kPixels);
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
BENCHMARK(BM_ModeNineBatchFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidra
