#pragma once
// Writes a drawing area as an 8-bit RGB PNG.

#include <cstdint>
#include <span>
#include <string>

namespace kaleidra::render_tool {

// pixels: row-major, each 0x00RRGGBB. False when the file cannot be written.
bool WritePng(const std::string& path, int width, int height,
              std::span<const std::uint32_t> pixels);

}  // namespace kaleidra::render_tool
