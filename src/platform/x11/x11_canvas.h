#pragma once
// An X window to paint into: another program's (xscreensaver's, or the root window), or one of
// our own. Its size, its Expose, resize, close and destruction, and pixels put into it in the
// server's format: TrueColor at any depth (8, 15, 16, 24, 30, 32), or PseudoColor through a
// colour cube allocated in its colormap.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

struct xcb_connection_t;
struct xcb_screen_t;
struct xcb_visualtype_t;

namespace kaleidra {

// How a 0x00RRGGBB colour becomes the bytes of one ZPixmap pixel.
class XPixelFormat {
 public:
  // Contiguous channel masks of up to 16 bits each in 8, 16, 24 or 32 bits a pixel; nothing else.
  static std::optional<XPixelFormat> TrueColour(std::uint32_t redMask, std::uint32_t greenMask,
                                                std::uint32_t blueMask, int depth, int bitsPerPixel,
                                                bool serverLittleEndian);
  // One byte a pixel: the colour's nearest point of a 6 x 6 x 6 cube, red slowest, whose
  // allocated pixels are given.
  static constexpr int kCubeLevels = 6;
  static XPixelFormat Cube(const std::array<std::uint32_t, 216>& pixels);

  // The pixel value the server stores.
  std::uint32_t Pixel(std::uint32_t rgb) const;
  int BytesPerPixel() const { return bytesPerPixel_; }
  // Pixel(rgb) in the server's byte order at `at`.
  void Store(std::uint32_t rgb, std::uint8_t* at) const;

 private:
  struct Channel {
    int shift = 0;
    int bits = 8;
  };
  Channel red_{16, 8}, green_{8, 8}, blue_{0, 8};
  std::uint32_t opaqueBits_ = 0;  // the alpha bits of a 32-bit visual
  int bytesPerPixel_ = 4;
  bool littleEndian_ = true;
  std::vector<std::uint32_t> cube_;  // empty for TrueColor
};

// The 6-level cube index of an 8-bit channel.
int CubeLevel(std::uint32_t channel);

struct CanvasRequest {
  std::optional<std::uint32_t> window;  // nothing: the root window, unless ownWindow
  bool ownWindow = false;               // a top-level window of our own
  std::string visual;                   // for our own window: "default", "best", a class, an id
  bool installColormap = false;         // PseudoColor: a colormap of our own, installed
  std::string display;                  // empty: $DISPLAY
  int ownWidth = 0, ownHeight = 0;      // our own window's size in 96-dpi pixels, scaled
};

class X11Canvas {
 public:
  explicit X11Canvas(const CanvasRequest& request);
  X11Canvas(const X11Canvas&) = delete;
  X11Canvas& operator=(const X11Canvas&) = delete;
  ~X11Canvas();

  // Empty when the window can be painted; else why not, for the user.
  const std::string& Problem() const { return problem_; }
  // A note for standard error that does not stop the run (an unknown visual), or empty.
  const std::string& Warning() const { return warning_; }
  int FileDescriptor() const;
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Device pixels per 96-dpi pixel, as the desktop's Qt programs scale.
  double Scale() const { return scale_; }

  struct Events {
    bool exposed = false;
    bool resized = false;
    bool gone = false;  // destroyed, closed by the window manager, or the connection is lost
  };
  // Everything the server has sent since the last call.
  Events TakeEvents();

  // Black over the whole window except `keep`.
  void FillBlackAround(const PixelRect& keep);
  // Row-major 0x00RRGGBB pixels, width x height of them, with their top-left corner at x, y.
  void Put(std::span<const std::uint32_t> pixels, int width, int height, int x, int y);
  // One line of white text on black in the server's "fixed" font, its baseline at x, y.
  void Text(std::string_view text, int x, int y);
  void Flush();

 private:
  bool Open(const CanvasRequest& request);
  bool CreateOwnWindow(const xcb_screen_t& screen, const CanvasRequest& request);
  void StoreLinearRamps(std::uint32_t colormap, const xcb_visualtype_t& visual);
  bool Watch(bool installColormap);
  bool TakeFormat(std::uint32_t visual, int depth, std::uint32_t colormap, bool install);
  std::optional<XPixelFormat> AllocatedCube(std::uint32_t colormap);

  xcb_connection_t* connection_ = nullptr;
  std::uint32_t root_ = 0;
  std::uint32_t window_ = 0;
  std::uint32_t gc_ = 0;
  std::uint32_t deleteAtom_ = 0;
  std::uint32_t textGc_ = 0;  // made at the first text
  std::string problem_;
  std::string warning_;
  int width_ = 0;
  int height_ = 0;
  double scale_ = 1;
  std::uint8_t depth_ = 24;
  int scanlinePadBits_ = 32;
  XPixelFormat format_;
  std::size_t largestRequestBytes_ = 0;
};

}  // namespace kaleidra
