#include "platform/raster/shape_runs.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "platform/raster/polygon_fill.h"
#include "platform/raster/segment.h"

namespace kaleidra::raster {

bool ShapeRuns::Fits(const Box& box) {
  return std::int64_t{box.right} - box.left < kMaxColumns &&
         std::int64_t{box.bottom} - box.top < kMaxRows;
}

std::optional<ShapeKey> ShapeRuns::KeyOf(const Point (&points)[6], bool fills, bool sameInk) {
  std::uint8_t bytes[16] = {};
  // Nonzero once an offset leaves a signed byte: d + 128 is then below 0 or above 255.
  std::uint64_t outside = 0;
  for (std::size_t i = 1; i < 6; ++i) {
    const std::int64_t dx = std::int64_t{points[i].x} - points[0].x;
    const std::int64_t dy = std::int64_t{points[i].y} - points[0].y;
    outside |= (static_cast<std::uint64_t>(dx + 128) | static_cast<std::uint64_t>(dy + 128)) >> 8;
    bytes[2 * i - 2] = static_cast<std::uint8_t>(dx);
    bytes[2 * i - 1] = static_cast<std::uint8_t>(dy);
  }
  if (outside != 0) return std::nullopt;
  bytes[10] = fills;
  bytes[11] = sameInk;
  ShapeKey key;
  std::memcpy(key.words.data(), bytes, sizeof bytes);
  return key;
}

void ShapeRuns::Build(const Point (&points)[6], const Box& box, bool fills, bool sameInk) {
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

  runCount_ = 0;
  for (int row = 0; row < rows_; ++row) {
    if (sameInk) {
      AddRuns(fill[row] | outline[row], row, kPen);
    } else {
      // The outline is painted over the fill, so the fill's runs leave its pixels out.
      AddRuns(fill[row] & ~outline[row], row, kFill);
      AddRuns(outline[row], row, kPen);
    }
  }
}

// Bit 63 is never set, so every run ends at a clear bit inside the word.
void ShapeRuns::AddRuns(std::uint64_t bits, int row, Ink ink) {
  while (bits != 0) {
    const int x0 = std::countr_zero(bits);
    const int x1 = std::countr_zero(~bits & (~std::uint64_t{0} << x0));
    runs_[static_cast<std::size_t>(runCount_++)] = {static_cast<std::uint8_t>(row),
                                                    static_cast<std::uint8_t>(x0),
                                                    static_cast<std::uint8_t>(x1), ink};
    bits &= ~std::uint64_t{0} << x1;
  }
}

void ShapeRuns::Paint(const PixelGrid& grid, Point first, std::uint32_t fillPixel,
                      std::uint32_t penPixel) const {
  const std::int64_t left = std::int64_t{first.x} + cornerX_;
  const std::int64_t top = std::int64_t{first.y} + cornerY_;
  if (left + columns_ <= 0 || top + rows_ <= 0 || left >= grid.width || top >= grid.height) return;
  const std::uint32_t inks[2] = {fillPixel, penPixel};
  if (left >= 0 && top >= 0 && left + columns_ <= grid.width && top + rows_ <= grid.height) {
    PaintInside(grid, left, top, inks);
  } else {
    PaintClipped(grid, left, top, inks);
  }
}

void ShapeRuns::PaintInside(const PixelGrid& grid, std::int64_t left, std::int64_t top,
                            const std::uint32_t (&inks)[2]) const {
  const std::ptrdiff_t stride = grid.width;
  std::uint32_t* const corner = grid.pixels + top * stride + left;
  const int count = runCount_;
  for (int i = 0; i < count; ++i) {
    const Run run = runs_[static_cast<std::size_t>(i)];
    std::uint32_t* const row = corner + run.row * stride;
    PixelGrid::FillSpan(row + run.x0, row + run.x1, inks[run.ink]);
  }
}

void ShapeRuns::PaintClipped(const PixelGrid& grid, std::int64_t left, std::int64_t top,
                             const std::uint32_t (&inks)[2]) const {
  const int count = runCount_;
  for (int i = 0; i < count; ++i) {
    const Run run = runs_[static_cast<std::size_t>(i)];
    const std::int64_t y = top + run.row;
    if (y < 0 || y >= grid.height) continue;
    grid.FillRow(y, left + run.x0, left + run.x1, inks[run.ink]);
  }
}

const ShapeRuns* ShapeCache::RunsOf(const Point (&points)[6], bool fills, bool sameInk) {
  const std::optional<ShapeKey> key = ShapeRuns::KeyOf(points, fills, sameInk);
  if (!key) return nullptr;
  // Only shapes that fit are kept, so one that matches fits too.
  for (int i = 0; i < kept_; ++i) {
    if (keys_[static_cast<std::size_t>(i)] == *key) return &runs_[static_cast<std::size_t>(i)];
  }
  const Box box = BoxAround(points);
  if (!ShapeRuns::Fits(box)) return nullptr;
  const std::size_t slot = static_cast<std::size_t>(next_);
  kept_ = std::max(kept_, next_ + 1);
  next_ = (next_ + 1) % kShapes;
  keys_[slot] = *key;
  runs_[slot].Build(points, box, fills, sameInk);
  return &runs_[slot];
}

}  // namespace kaleidra::raster
