/*
 * Decodes an 8-bit BMP held in memory into 32-bit pixels, top row first. DecodeEightBitBmp reads
 * the header fields through Little, checks them against the file's size and then looks each pixel
 * up in the colour table; PreviewPicture feeds it the built-in bytes.
 */
#include "platform/linux/still_picture.h"

#include <cstdlib>

namespace kaleidra {

extern const std::uint8_t kPreviewBmp[];
extern const std::size_t kPreviewBmpSize;

namespace {

// Works from the last byte down, so bytes 36 04 00 00 (hex) give 0x436. It checks no bounds:
// callers must know that the range lies inside the file.
std::uint32_t Little(std::span<const std::uint8_t> file, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | file[at + static_cast<std::size_t>(i)];
  return value;
}

}  // namespace

StillPicture DecodeEightBitBmp(std::span<const std::uint8_t> file) {
  constexpr std::size_t kHeaders = 54;
  if (file.size() < kHeaders || file[0] != 'B' || file[1] != 'M') return {};
  const auto width = static_cast<std::int32_t>(Little(file, 18, 4));
  const auto height = static_cast<std::int32_t>(Little(file, 22, 4));
  const std::uint32_t bits = Little(file, 28, 2);
  const std::uint32_t compression = Little(file, 30, 4);
  std::uint32_t colours = Little(file, 46, 4);
  // In a BMP a zero count means the full table for the bit depth.
  if (colours == 0) colours = 256;
  const std::size_t pixelsAt = Little(file, 10, 4);
  const std::size_t tableAt = 14 + Little(file, 14, 4);
  constexpr std::int32_t kLargestSide = 4096;
  if (bits != 8 || compression != 0 || colours > 256 || width <= 0 || width > kLargestSide ||
      height == 0 || std::abs(height) > kLargestSide) {
    return {};
  }
  const int rows = std::abs(height);
  // BMP rows are padded to a multiple of four bytes: a width of 5 takes 8.
  const std::size_t stride = (static_cast<std::size_t>(width) + 3) / 4 * 4;
  // Covers the reads in the loops below, which do no checks of their own.
  if (tableAt + colours * 4 > file.size() || pixelsAt + stride * rows > file.size()) return {};
  StillPicture picture{{}, width, rows};
  picture.pixels.reserve(static_cast<std::size_t>(width) * rows);
  for (int y = 0; y < rows; ++y) {
    // A positive height stores the bottom row first.
    const int stored = height > 0 ? rows - 1 - y : y;
    for (int x = 0; x < width; ++x) {
      const std::uint8_t index = file[pixelsAt + stride * stored + static_cast<std::size_t>(x)];
      // The table holds blue, green, red and a spare byte; an index past it is black.
      picture.pixels.push_back(index < colours ? Little(file, tableAt + index * 4u, 3) : 0);
    }
  }
  return picture;
}

StillPicture PreviewPicture() { return DecodeEightBitBmp({kPreviewBmp, kPreviewBmpSize}); }

}  // namespace kaleidra
