#pragma once
// Plain value types shared by every layer and every backend.

#include <cstdint>

namespace kaleidra {

// 0x00BBGGRR, red in the low byte, as GDI takes it.
using Colour = std::uint32_t;

inline constexpr Colour kBlack = 0x00000000;
inline constexpr Colour kRed = 0x000000FF;
inline constexpr Colour kGreen = 0x0000FF00;
inline constexpr Colour kBlue = 0x00FF0000;
inline constexpr Colour kYellow = 0x0000FFFF;
inline constexpr Colour kCyan = 0x00FFFF00;
inline constexpr Colour kMagenta = 0x00FF00FF;

// A pixel of the drawing area: origin top-left, y downward.
struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// A window or control rectangle in twips (1/1440 inch): left and top, then width and height.
struct TwipsRect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

// A window-system rectangle in screen pixels.
struct PixelRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A window of the window system: an HWND, an X11 window id, or a headless id. 0 is no window.
using NativeWindow = std::uintptr_t;

}  // namespace kaleidra
