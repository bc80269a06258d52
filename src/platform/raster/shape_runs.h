#pragma once
// A small polygon's pixels as runs along its rows, worked out once and painted again wherever the
// same shape comes back moved by whole pixels, as most images of a kaleidoscope chip do. The runs
// are those of the polygon painted on its own, unclipped; clipping happens as they are painted,
// so a copy by an edge of the bitmap loses exactly the pixels it would lose painted directly.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/raster/pixel_grid.h"
#include "platform/types.h"

namespace kaleidra::raster {

// What the runs of a shape depend on: its points up to a move (each point's offset from the
// first, a signed byte each), whether it is filled, and whether fill and outline
// share a colour, in which case the outline is folded into the fill's runs. Two words, so that
// looking a shape up costs two comparisons a kept shape.
struct ShapeKey {
  std::array<std::uint64_t, 2> words;

  friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
};

class ShapeRuns {
 public:
  // The largest box around the points that runs are kept for; bigger polygons are painted
  // directly.
  static constexpr int kMaxColumns = BitRows::kColumns;
  static constexpr int kMaxRows = 32;

  // Whether the polygon's box is small enough.
  static bool Fits(const Box& box);
  // None when an offset leaves a signed byte, as it does in every polygon that does not fit.
  static std::optional<ShapeKey> KeyOf(const Point (&points)[6], bool fills, bool sameInk);

  // The runs of a polygon that Fits, for a bitmap whose rows are `stride` pixels apart.
  void Build(const Point (&points)[6], const Box& box, bool fills, bool sameInk, int stride);
  // The fill in fillPixel and the outline in penPixel, with the first point at `first`.
  void Paint(const PixelGrid& grid, Point first, std::uint32_t fillPixel,
             std::uint32_t penPixel) const;

 private:
  enum Ink : std::uint8_t { kFill, kPen };
  struct Run {
    std::int32_t first;  // the run's first pixel from the box's top-left corner, in the bitmap
    std::uint8_t row, x0, length;  // the same from the corner as a row and a column
    Ink ink;
  };
  // Per row, the outline has at most one run per segment, the fill at most three spans, each of
  // which the outline's runs may cut once more.
  static constexpr int kMaxRunsPerRow = 6 + 3 + 6;
  static constexpr int kMaxRuns = kMaxRows * kMaxRunsPerRow;

  void AddRuns(std::uint64_t bits, int row, Ink ink);
  void PaintInside(const PixelGrid& grid, std::int64_t left, std::int64_t top,
                   const std::uint32_t (&inks)[2]) const;
  void PaintClipped(const PixelGrid& grid, std::int64_t left, std::int64_t top,
                    const std::uint32_t (&inks)[2]) const;

  // The box's top-left corner from the first point, and its size.
  std::int32_t cornerX_ = 0, cornerY_ = 0;
  std::int32_t columns_ = 0, rows_ = 0;
  int runCount_ = 0;
  std::array<Run, kMaxRuns> runs_;
  int stride_ = 0;
};

// The runs of the last few distinct shapes painted, found again by their key.
class ShapeCache {
 public:
  // For a bitmap whose rows are `stride` pixels apart.
  explicit ShapeCache(int stride) : stride_(stride) {}
  // The runs of the polygon, built now when they are not kept yet; nullptr when it is too big.
  const ShapeRuns* RunsOf(const Point (&points)[6], bool fills, bool sameInk);

 private:
  // A chip paints at most eight images, so its shapes all stay while it is painted.
  static constexpr std::size_t kShapes = 8;
  // A free slot's key has a top byte that no shape's key has.
  static constexpr ShapeKey kFree = {{0, ~std::uint64_t{0}}};
  static constexpr std::array<ShapeKey, kShapes> AllFree() {
    std::array<ShapeKey, kShapes> keys = {};
    keys.fill(kFree);
    return keys;
  }
  std::array<ShapeKey, kShapes> keys_ = AllFree();
  std::array<ShapeRuns, kShapes> runs_;
  std::size_t next_ = 0;
  int stride_;
};

}  // namespace kaleidra::raster
