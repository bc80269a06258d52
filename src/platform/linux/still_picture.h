#pragma once
// The still preview picture for the hack, read from the BMP built into the program, without a
// toolkit: an uncompressed 8-bit BMP with its colour table, as assets/make-assets writes it.

#include <cstdint>
#include <span>
#include <vector>

namespace kaleidra {

struct StillPicture {
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, top row first
  int width = 0;
  int height = 0;
};

// Nothing (no pixels) for a file of any other kind or one cut short.
StillPicture DecodeEightBitBmp(std::span<const std::uint8_t> file);

// The preview picture built into the program.
StillPicture PreviewPicture();

}  // namespace kaleidra
