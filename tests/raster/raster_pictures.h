#pragma once
// Small bitmaps as text, one character a pixel: '.' black, '#' the pen, '+' the brush,
// '?' anything else. Expected pictures are raw strings that start with a line break.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/raster/raster_surface.h"

namespace kaleidra::test {

inline constexpr Colour kPen = kRed;
inline constexpr Colour kBrushColour = kGreen;

struct SixPoints {
  Point points[6];
};

inline std::string PictureOf(std::span<const std::uint32_t> pixels, int width) {
  std::string text;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const std::uint32_t pixel = pixels[i];
    text += pixel == 0                        ? '.'
            : pixel == DibPixel(kPen)         ? '#'
            : pixel == DibPixel(kBrushColour) ? '+'
                                              : '?';
    if ((i + 1) % static_cast<std::size_t>(width) == 0) text += '\n';
  }
  return text;
}

inline std::string Expected(std::string_view picture) {
  if (!picture.empty() && picture.front() == '\n') picture.remove_prefix(1);
  return std::string(picture);
}

// One polygon on a black surface, filled with kBrushColour and outlined with kPen.
inline RasterSurface PaintOne(int width, int height, const SixPoints& shape) {
  RasterSurface surface(width, height);
  surface.SetForeColour(kPen);
  const Brush brush = surface.CreateSolidBrush(kBrushColour);
  const Brush previous = surface.SelectObject(brush);
  surface.Polygon(shape.points);
  surface.SelectObject(previous);
  surface.DeleteObject(brush);
  return surface;
}

}  // namespace kaleidra::test
