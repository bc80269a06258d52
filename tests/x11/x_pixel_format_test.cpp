// The pixels the hack puts into a window of another program, for the visuals X servers offer.

#include <gtest/gtest.h>

#include "platform/x11/x11_canvas.h"

namespace kaleidra {
namespace {

constexpr std::uint32_t kOrange = 0x00FF8000;  // 0x00RRGGBB

struct FormatCase {
  const char* visual;
  std::uint32_t red, green, blue;
  int depth, bitsPerPixel;
  bool serverLittleEndian;
  std::optional<std::uint32_t> orange;  // nothing: the visual is refused
};

TEST(XPixelFormat, EachTrueColourVisualGetsItsOwnChannelOrderAndOpaqueAlpha) {
  const FormatCase cases[] = {
      {"24-bit RGB (Xvfb, most servers)", 0xFF0000, 0xFF00, 0xFF, 24, 32, true, 0x00FF8000},
      {"24-bit BGR", 0xFF, 0xFF00, 0xFF0000, 24, 32, true, 0x000080FF},
      {"32-bit ARGB (a compositing desktop)", 0xFF0000, 0xFF00, 0xFF, 32, 32, true, 0xFFFF8000},
      {"a big-endian server", 0xFF0000, 0xFF00, 0xFF, 24, 32, false, 0x0080FF00},
      {"24-bit packed, 24 bits a pixel", 0xFF0000, 0xFF00, 0xFF, 24, 24, true, std::nullopt},
      {"16-bit RGB565", 0xF800, 0x07E0, 0x1F, 16, 16, true, std::nullopt},
      {"30-bit deep colour", 0x3FF00000, 0xFFC00, 0x3FF, 30, 32, true, std::nullopt},
  };
  for (const FormatCase& c : cases) {
    const std::optional<XPixelFormat> format =
        XPixelFormat::Of(c.red, c.green, c.blue, c.depth, c.bitsPerPixel, c.serverLittleEndian);
    ASSERT_EQ(format.has_value(), c.orange.has_value()) << c.visual;
    if (format) {
      EXPECT_EQ(format->Pixel(kOrange), *c.orange) << c.visual;
      EXPECT_EQ(format->Pixel(0), c.depth == 32 ? 0xFF000000u : 0u) << c.visual << ": black";
    }
  }
}

}  // namespace
}  // namespace kaleidra
