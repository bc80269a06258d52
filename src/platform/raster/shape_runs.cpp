/*
 * Turns small polygons into horizontal runs of pixels and keeps them, so that a shape painted
 * again elsewhere need not be rasterised again. ShapeCache::Find probes a hash table and, on a
 * miss, has ShapeRuns::Build draw the polygon into bit rows and append its runs to a shared pool.
 * All shapes are dropped together when space runs out, so a result of Find should be used before
 * the next lookup.
 */
#include "platform/raster/shape_runs.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "platform/raster/polygon_fill.h"
#include "platform/raster/segment.h"

namespace kaleidra::raster {

// Widened to 64 bits because the difference of two 32-bit coordinates can overflow. The comparison
// is strict as both edges count: columns 10 to 14 are five, not four.
bool ShapeRuns::Fits(const Box& box) {
  return std::int64_t{box.right} - box.left < kMaxColumns &&
         std::int64_t{box.bottom} - box.top < kMaxRows;
}

int ShapeRuns::Build(const Point (&points)[6], const Box& box, bool fills, bool sameInk, int stride,
                     Run* storage) {
  // The corner is stored relative to the first point, so it can be found again wherever the shape
  // moves: a left edge of 10 and a first point at 12 give -2.
  cornerX_ = box.left - points[0].x;
  cornerY_ = box.top - points[0].y;
  columns_ = box.right - box.left + 1;
  rows_ = box.bottom - box.top + 1;
  Point local[6];
  for (int i = 0; i < 6; ++i) local[i] = {points[i].x - box.left, points[i].y - box.top};

  std::uint64_t fill[kMaxRows];
  std::uint64_t outline[kMaxRows];
  std::fill_n(fill, rows_, 0);
  std::fill_n(outline, rows_, 0);
  if (fills) FillPolygon(BitRows{fill, rows_}, local);
  OutlinePolygon(BitRows{outline, rows_}, local);

  stride_ = stride;
  runs_ = storage;
  Run* next = storage;
  for (int row = 0; row < rows_; ++row) {
    // With one ink, fill and outline merge into longer and fewer runs.
    if (sameInk) {
      next = AddRuns(fill[row] | outline[row], row, kPen, next);
    } else {
      // The outline is painted over the fill, so the fill's runs leave its pixels out.
      next = AddRuns(fill[row] & ~outline[row], row, kFill, next);
      next = AddRuns(outline[row], row, kPen, next);
    }
  }
  runCount_ = static_cast<int>(next - storage);
  return runCount_;
}

// Bit 63 is never set, so every run ends at a clear bit inside the word.
Run* ShapeRuns::AddRuns(std::uint64_t bits, int row, std::uint8_t ink, Run* next) const {
  while (bits != 0) {
    const int x0 = std::countr_zero(bits);
    // The lowest clear bit above x0 ends the run. For 0b110111 the first run is [0, 3) and the
    // next pass finds [4, 6).
    const int x1 = std::countr_zero(~bits & (~std::uint64_t{0} << x0));
    *next++ = {row * stride_ + x0, static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(x0),
               static_cast<std::uint8_t>(x1 - x0), ink};
    bits &= ~std::uint64_t{0} << x1;
  }
  return next;
}

void ShapeRuns::PaintInside(const PixelGrid& grid, std::int64_t left, std::int64_t top,
                            const std::uint32_t (&inks)[2]) const {
  // A run's first is row * stride_ + x0, so this holds only for a grid whose width equals stride_.
  std::uint32_t* const corner = grid.pixels + top * grid.width + left;
  const int count = runCount_;
  for (int i = 0; i < count; ++i) {
    const Run run = runs_[i];
    std::uint32_t* const first = corner + run.first;
    PixelGrid::FillSpan(first, first + run.length, inks[run.ink]);
  }
}

void ShapeRuns::PaintClipped(const PixelGrid& grid, std::int64_t left, std::int64_t top,
                             const std::uint32_t (&inks)[2]) const {
  const int count = runCount_;
  for (int i = 0; i < count; ++i) {
    const Run run = runs_[i];
    const std::int64_t y = top + run.row;
    // FillRow clips columns but not rows, so rows are checked here.
    if (y < 0 || y >= grid.height) continue;
    grid.FillRow(y, left + run.x0, left + run.x0 + run.length, inks[run.ink]);
  }
}

ShapeCache::ShapeCache(int stride)
    : slots_(kSlots, Slot{{}, 0, 0}), shapes_(kMaxShapes), pool_(kPoolRuns), stride_(stride) {}

void ShapeCache::Forget() {
  recent_ = {};
  shapeCount_ = 0;
  runsUsed_ = 0;
  // Raising the generation makes every slot count as free without touching the table.
  if (++generation_ != 0) return;
  // Once in four billion: no slot may keep a generation that comes round again.
  for (Slot& slot : slots_) slot.generation = 0;
  generation_ = 1;
}

const ShapeRuns* ShapeCache::Find(const Point (&points)[6], const ShapeKey& key, bool fills,
                                  bool sameInk) {
  const std::uint64_t hash =
      (key.words[0] ^ (key.words[1] * 0x9E3779B97F4A7C15u)) * 0xC2B2AE3D27D4EB4Fu;
  constexpr int kIndexBits = std::countr_zero(kSlots);
  // The top bits of the hash pick the slot; this and the wrapping mask need kSlots to be a power
  // of two.
  std::size_t index = static_cast<std::size_t>(hash >> (64 - kIndexBits));
  // At most half the slots are taken, so a free one always ends the probe.
  for (;; index = (index + 1) & (kSlots - 1)) {
    const Slot& slot = slots_[index];
    if (slot.generation != generation_) break;
    if (slot.key == key) return &shapes_[slot.shape];
  }
  const Box box = BoxAround(points);
  if (!ShapeRuns::Fits(box)) return nullptr;
  // The number of runs is known only after building, so room for the largest shape is required
  // beforehand.
  if (shapeCount_ == kMaxShapes ||
      runsUsed_ + static_cast<std::size_t>(ShapeRuns::kMaxRuns) > kPoolRuns) {
    Forget();
    // The free slot found above belongs to the table before it was emptied, so the probe starts
    // over.
    return Find(points, key, fills, sameInk);
  }
  ShapeRuns& shape = shapes_[shapeCount_];
  runsUsed_ += static_cast<std::size_t>(
      shape.Build(points, box, fills, sameInk, stride_, pool_.data() + runsUsed_));
  slots_[index] = Slot{key, generation_, static_cast<std::uint32_t>(shapeCount_++)};
  return &shape;
}

}  // namespace kaleidra::raster
