#pragma once
// A small polygon's pixels as runs along its rows, worked out once and painted again wherever the
// same shape comes back moved by whole pixels, as most images of a kaleidoscope chip do. The runs
// are those of the polygon painted on its own, unclipped; clipping happens as they are painted,
// so a copy by an edge of the bitmap loses exactly the pixels it would lose painted directly.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/raster/pixel_grid.h"
#include "platform/types.h"

namespace kaleidra::raster {

// What the runs of a shape depend on: its points up to a move (each point's offset from the
// first, a signed byte each), whether it is filled, and whether fill and outline
// share a colour, in which case the outline is folded into the fill's runs. Two words, so that
// looking a shape up costs two comparisons. A polygon that has no key, as an offset leaves a
// signed byte, as it does in every polygon too big to keep, gets one with a bit set that no
// shape's key has.
struct ShapeKey {
  std::array<std::uint64_t, 2> words;

  bool Valid() const { return words[1] >> 32 == 0; }

  // Both words at once, without a call to compare memory.
  friend bool operator==(const ShapeKey& a, const ShapeKey& b) {
    return ((a.words[0] ^ b.words[0]) | (a.words[1] ^ b.words[1])) == 0;
  }
};

// One row's stretch of pixels in one ink.
struct Run {
  std::int32_t first;  // the run's first pixel from the box's top-left corner, in the bitmap
  std::uint8_t row, x0, length;  // the same from the corner as a row and a column
  std::uint8_t ink;              // 0 the fill, 1 the pen
};

class ShapeRuns {
 public:
  // The largest box around the points that runs are kept for; bigger polygons are painted
  // directly.
  static constexpr int kMaxColumns = BitRows::kColumns;
  static constexpr int kMaxRows = 32;
  // Per row, the outline has at most one run per segment, the fill at most three spans, each of
  // which the outline's runs may cut once more.
  static constexpr int kMaxRunsPerRow = 6 + 3 + 6;
  static constexpr int kMaxRuns = kMaxRows * kMaxRunsPerRow;

  // Whether the polygon's box is small enough.
  static bool Fits(const Box& box);
  // Inline, as it runs for every polygon painted; all in registers: offsets stored to an array
  // and read back as wider words would stall.
  [[gnu::always_inline]] static ShapeKey KeyOf(const Point (&points)[6], bool fills, bool sameInk) {
    std::uint64_t outside = 0;
    const auto byte = [&outside](std::int32_t value, std::int32_t origin, int shift) {
      return OffsetByte(value, origin, shift, outside);
    };
    const Point o = points[0];
    const std::uint64_t low = byte(points[1].x, o.x, 0) | byte(points[1].y, o.y, 8) |
                              byte(points[2].x, o.x, 16) | byte(points[2].y, o.y, 24) |
                              byte(points[3].x, o.x, 32) | byte(points[3].y, o.y, 40) |
                              byte(points[4].x, o.x, 48) | byte(points[4].y, o.y, 56);
    const std::uint64_t high = byte(points[5].x, o.x, 0) | byte(points[5].y, o.y, 8) |
                               std::uint64_t{fills} << 16 | std::uint64_t{sameInk} << 24 |
                               std::uint64_t{outside != 0} << 32;
    return ShapeKey{{low, high}};
  }

  // The runs of a polygon that Fits, for a bitmap whose rows are `stride` pixels apart, written
  // to `storage`, which has room for kMaxRuns and must stay where it is while they are painted.
  // Returns how many were written.
  int Build(const Point (&points)[6], const Box& box, bool fills, bool sameInk, int stride,
            Run* storage);
  // The fill in fillPixel and the outline in penPixel, with the first point at `first`. Inline,
  // as it runs for every polygon painted.
  [[gnu::always_inline]] void Paint(const PixelGrid& grid, Point first, std::uint32_t fillPixel,
                                    std::uint32_t penPixel) const {
    const std::int64_t left = std::int64_t{first.x} + cornerX_;
    const std::int64_t top = std::int64_t{first.y} + cornerY_;
    if (left + columns_ <= 0 || top + rows_ <= 0 || left >= grid.width || top >= grid.height) {
      return;
    }
    const std::uint32_t inks[2] = {fillPixel, penPixel};
    if (left >= 0 && top >= 0 && left + columns_ <= grid.width && top + rows_ <= grid.height &&
        grid.width == stride_) {
      PaintInside(grid, left, top, inks);
    } else {
      PaintClipped(grid, left, top, inks);
    }
  }

 private:
  enum Ink : std::uint8_t { kFill, kPen };

  // The offset of value from origin as a byte moved up by shift. Once the offset leaves a signed
  // byte, offset + 128 is below 0 or above 255, and `outside` gets a bit. Told to inline: GCC for
  // Windows kept it out of line, a call for each of the ten offsets of every polygon.
  [[gnu::always_inline]] static std::uint64_t OffsetByte(std::int32_t value, std::int32_t origin,
                                                         int shift, std::uint64_t& outside) {
    const std::int64_t offset = std::int64_t{value} - origin;
    outside |= static_cast<std::uint64_t>(offset + 128) >> 8;
    return (static_cast<std::uint64_t>(offset) & 0xFF) << shift;
  }

  Run* AddRuns(std::uint64_t bits, int row, std::uint8_t ink, Run* next) const;
  void PaintInside(const PixelGrid& grid, std::int64_t left, std::int64_t top,
                   const std::uint32_t (&inks)[2]) const;
  void PaintClipped(const PixelGrid& grid, std::int64_t left, std::int64_t top,
                    const std::uint32_t (&inks)[2]) const;

  // The box's top-left corner from the first point, and its size.
  std::int32_t cornerX_ = 0, cornerY_ = 0;
  std::int32_t columns_ = 0, rows_ = 0;
  const Run* runs_ = nullptr;
  int runCount_ = 0;
  int stride_ = 0;
};

// The runs of every distinct shape painted since the cache was last told to forget, found again
// by their key. A run of the kaleidoscope has about 500 distinct shapes, a batch some 270 of
// them, each painted many times. Its storage is taken once, at construction, so painting never
// allocates: when a shape finds no room, everything kept is forgotten and the storage used again.
class ShapeCache {
 public:
  // For a bitmap whose rows are `stride` pixels apart.
  explicit ShapeCache(int stride);
  // Kept shapes point into the storage, which a move keeps and a copy would not.
  ShapeCache(const ShapeCache&) = delete;
  ShapeCache& operator=(const ShapeCache&) = delete;
  ShapeCache(ShapeCache&&) = default;
  ShapeCache& operator=(ShapeCache&&) = default;
  // The runs of the polygon, built now when they are not kept yet; nullptr when it is too big.
  // Valid until the next call. Inline up to the look-up, as nearly every polygon painted is one
  // of the last two shapes.
  [[gnu::always_inline]] const ShapeRuns* RunsOf(const Point (&points)[6], bool fills,
                                                 bool sameInk) {
    const ShapeKey key = ShapeRuns::KeyOf(points, fills, sameInk);
    if (!key.Valid()) return nullptr;
    for (const Recent& recent : recent_) {
      if (recent.key == key) return recent.shape;
    }
    const ShapeRuns* found = Find(points, key, fills, sameInk);
    if (found != nullptr) recent_ = {Recent{key, found}, recent_[0]};
    return found;
  }
  // Drops every shape kept, at no cost per shape.
  void Forget();

  // Room for shapes and for their runs: a mode-9 run takes about 500 shapes and 6,500 runs.
  static constexpr std::size_t kSlots = 2048;  // a power of two
  static constexpr std::size_t kMaxShapes = kSlots / 2;
  static constexpr std::size_t kPoolRuns = 16384;

 private:
  // A slot is taken when its generation is the cache's; Forget moves the generation on.
  struct Slot {
    ShapeKey key;
    std::uint32_t generation;
    std::uint32_t shape;
  };

  // A chip's images take turns between its two shapes: the last two found are asked first.
  // Empty, they hold a key no polygon has.
  struct Recent {
    ShapeKey key = {{0, ~std::uint64_t{0}}};
    const ShapeRuns* shape = nullptr;
  };

  const ShapeRuns* Find(const Point (&points)[6], const ShapeKey& key, bool fills, bool sameInk);

  std::array<Recent, 2> recent_ = {};
  std::vector<Slot> slots_;
  std::vector<ShapeRuns> shapes_;
  std::vector<Run> pool_;
  std::size_t shapeCount_ = 0;
  std::size_t runsUsed_ = 0;
  std::uint32_t generation_ = 1;
  int stride_;
};

}  // namespace kaleidra::raster
