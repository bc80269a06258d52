#pragma once
// The largest batch a timer event paints, mode 9: a clear and twelve frames, 2,880 polygons with
// 480 brushes. Recorded once, it can be painted again on any surface without the renderer's
// arithmetic, or as the bare pixel stores it comes down to.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "platform/drawing_surface.h"
#include "platform/raster/pixel_grid.h"
#include "platform/raster/polygon_fill.h"
#include "platform/raster/raster_surface.h"
#include "platform/raster/segment.h"
#include "render/frame.h"
#include "render/paint_trace.h"
#include "saver/batch_table.h"

namespace kaleidra::bench {

inline constexpr int kAreaWidth = 433;
inline constexpr int kAreaHeight = 380;
inline constexpr std::size_t kAreaPixels = std::size_t{kAreaWidth} * kAreaHeight;

// A renderer in mode 9 at the start of its run.
inline RendererState ModeNine() {
  RendererState state;
  state.ColourMode = 9;
  PrepareRenderer(state);
  return state;
}

// Paints the next batch of `state` on `surface`, its clear included.
inline void PaintNextBatch(RendererState& state, DrawingSurface& surface) {
  PaintBatch(state, surface, [&surface] {
    surface.Clear();
    return true;
  });
}

// The polygons of one batch, chip by chip.
class BatchRecording : public PaintTrace {
 public:
  struct Hexagon {
    Point points[6];
  };
  struct Chip {
    Colour colour;
    std::vector<Hexagon> polygons;
  };

  // The first batch of a mode-9 run; the picture it leaves is kept in `surface`.
  static BatchRecording FirstBatch(RasterSurface& surface) {
    RendererState state = ModeNine();
    BatchRecording recording;
    state.trace = &recording;
    PaintNextBatch(state, surface);
    return recording;
  }

  void Polygon(int layer, ChipKind kind, Colour colour, const Point (&points)[6]) override {
    if (chips_.empty() || layer != lastLayer_ || kind != lastKind_) chips_.push_back({colour, {}});
    lastLayer_ = layer;
    lastKind_ = kind;
    Hexagon& polygon = chips_.back().polygons.emplace_back();
    std::copy(std::begin(points), std::end(points), polygon.points);
  }

  // The surface's own share of the batch: the clear and the polygons with the renderer's brush
  // discipline.
  void PaintOn(DrawingSurface& surface) const {
    surface.Clear();
    for (const Chip& chip : chips_) {
      surface.SetForeColour(chip.colour);
      const Brush brush = surface.CreateSolidBrush(chip.colour);
      const Brush kept = surface.SelectObject(brush);
      for (const Hexagon& polygon : chip.polygons) surface.Polygon(polygon.points);
      surface.SelectObject(kept);
      surface.DeleteObject(brush);
    }
  }

  const std::vector<Chip>& Chips() const { return chips_; }

 private:
  std::vector<Chip> chips_;
  int lastLayer_ = -1;
  ChipKind lastKind_ = ChipKind::Pattern;
};

// The store floor of a batch: one clear, then for each polygon in order its fill spans and its
// outline pixels, worked out beforehand, written by plain loops. A surface's time over this one
// is all it spends on anything but storing pixels.
class BatchWrites {
 public:
  explicit BatchWrites(const BatchRecording& recording) {
    std::vector<std::uint32_t> scratch(kAreaPixels, 0);
    const raster::PixelGrid grid{scratch.data(), kAreaWidth, kAreaHeight};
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
    std::fill(pixels, pixels + kAreaPixels, 0u);
    for (const Polygon& polygon : polygons_) {
      for (std::size_t i = polygon.firstSpan; i < polygon.endSpan; ++i) {
        std::fill_n(pixels + spans_[i].start, spans_[i].length, polygon.pixel);
      }
      for (std::size_t i = polygon.firstDot; i < polygon.endDot; ++i) {
        pixels[dots_[i]] = polygon.pixel;
      }
    }
  }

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
    const int right = std::min(box.right, kAreaWidth - 1);
    for (int y = std::max(box.top, 0); y <= std::min(box.bottom, kAreaHeight - 1); ++y) {
      std::uint32_t* row = scratch.data() + static_cast<std::size_t>(y) * kAreaWidth;
      for (int x = left; x <= right;) {
        if (row[x] == 0) {
          ++x;
          continue;
        }
        const int start = x;
        while (x <= right && row[x] != 0) row[x++] = 0;
        take(static_cast<std::size_t>(y) * kAreaWidth + static_cast<std::size_t>(start),
             static_cast<std::size_t>(x - start));
      }
    }
  }

  std::vector<Polygon> polygons_;
  std::vector<Span> spans_;
  std::vector<std::size_t> dots_;
};

}  // namespace kaleidra::bench
