#pragma once
// Another program's X window to paint into (xscreensaver's, or the root window): its size, its
// Expose, resize and destruction, and pixels put into it. A connection of its own, so that the
// window's events never pass through Qt, which knows nothing of the window.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/types.h"

struct xcb_connection_t;

namespace kaleidra {

// How a 32-bit ZPixmap pixel of a true-colour window holds red, green and blue.
class XPixelFormat {
 public:
  // Only 8-bit channels in 32 bits a pixel; nothing for other visuals (16-bit, colour maps).
  static std::optional<XPixelFormat> Of(std::uint32_t redMask, std::uint32_t greenMask,
                                        std::uint32_t blueMask, int depth, int bitsPerPixel,
                                        bool serverLittleEndian);
  // 0x00RRGGBB to the server's pixel, in the bytes the server reads.
  std::uint32_t Pixel(std::uint32_t rgb) const;

 private:
  int redShift_ = 16, greenShift_ = 8, blueShift_ = 0;
  std::uint32_t opaqueBits_ = 0;  // the alpha byte of a 32-bit visual
  bool swapBytes_ = false;
};

class X11Canvas {
 public:
  // No window: the root window of the display's default screen.
  explicit X11Canvas(std::optional<std::uint32_t> window);
  X11Canvas(const X11Canvas&) = delete;
  X11Canvas& operator=(const X11Canvas&) = delete;
  ~X11Canvas();

  // Empty when the window can be painted; else why not, for the user.
  const std::string& Problem() const { return problem_; }
  int FileDescriptor() const;
  int Width() const { return width_; }
  int Height() const { return height_; }

  struct Events {
    bool exposed = false;
    bool resized = false;
    bool gone = false;  // the window was destroyed, or the connection to the server is lost
  };
  // Everything the server has sent since the last call.
  Events TakeEvents();

  // Black over the whole window except `keep`.
  void FillBlackAround(const PixelRect& keep);
  // Row-major 0x00RRGGBB pixels, width x height of them, with their top-left corner at x, y.
  void Put(std::span<const std::uint32_t> pixels, int width, int height, int x, int y);
  void Flush();

 private:
  bool Open(std::optional<std::uint32_t> window);
  std::optional<XPixelFormat> FormatOf(std::uint32_t visual, int depth) const;

  xcb_connection_t* connection_ = nullptr;
  std::uint32_t window_ = 0;
  std::uint32_t gc_ = 0;
  std::string problem_;
  int width_ = 0;
  int height_ = 0;
  std::uint8_t depth_ = 24;
  XPixelFormat format_;
  std::size_t largestRequestBytes_ = 0;
};

}  // namespace kaleidra
