// The pixels the hack puts into a window of another program, for the visuals X servers offer.

#include <gtest/gtest.h>

#include <vector>

#include "platform/x11/x11_canvas.h"

namespace kaleidra {
namespace {

constexpr std::uint32_t kOrange = 0x00FF8000;  // 0x00RRGGBB
constexpr std::uint32_t kWhite = 0x00FFFFFF;

struct FormatCase {
  const char* visual;
  std::uint32_t red, green, blue;
  int depth, bitsPerPixel;
  bool serverLittleEndian;
  // The bytes of orange and of white as the server reads them; empty: the visual is refused.
  std::vector<std::uint8_t> orange, white;
};

TEST(XPixelFormat, EachTrueColourVisualGetsItsChannelsBytesAndOpaqueAlpha) {
  const FormatCase cases[] = {
      {"24-bit RGB (Xvfb, most servers)",
       0xFF0000,
       0xFF00,
       0xFF,
       24,
       32,
       true,
       {0x00, 0x80, 0xFF, 0x00},
       {0xFF, 0xFF, 0xFF, 0x00}},
      {"24-bit BGR",
       0xFF,
       0xFF00,
       0xFF0000,
       24,
       32,
       true,
       {0xFF, 0x80, 0x00, 0x00},
       {0xFF, 0xFF, 0xFF, 0x00}},
      {"32-bit ARGB (a compositing desktop)",
       0xFF0000,
       0xFF00,
       0xFF,
       32,
       32,
       true,
       {0x00, 0x80, 0xFF, 0xFF},
       {0xFF, 0xFF, 0xFF, 0xFF}},
      {"a big-endian server",
       0xFF0000,
       0xFF00,
       0xFF,
       24,
       32,
       false,
       {0x00, 0xFF, 0x80, 0x00},
       {0x00, 0xFF, 0xFF, 0xFF}},
      {"24-bit packed, 24 bits a pixel",
       0xFF0000,
       0xFF00,
       0xFF,
       24,
       24,
       true,
       {0x00, 0x80, 0xFF},
       {0xFF, 0xFF, 0xFF}},
      // 0x80 keeps its high bits: 5 bits of red 31, 6 of green 32, 5 of blue 0.
      {"16-bit RGB565", 0xF800, 0x07E0, 0x1F, 16, 16, true, {0x00, 0xFC}, {0xFF, 0xFF}},
      {"16-bit RGB565, big-endian",
       0xF800,
       0x07E0,
       0x1F,
       16,
       16,
       false,
       {0xFC, 0x00},
       {0xFF, 0xFF}},
      {"15-bit RGB555", 0x7C00, 0x03E0, 0x1F, 15, 16, true, {0x00, 0x7E}, {0xFF, 0x7F}},
      // 10 bits a channel: 0x80 widens to 0x202, white to 0x3FF; the top two bits stay clear.
      {"30-bit deep colour",
       0x3FF00000,
       0xFFC00,
       0x3FF,
       30,
       32,
       true,
       {0x00, 0x08, 0xF8, 0x3F},
       {0xFF, 0xFF, 0xFF, 0x3F}},
      {"a mask with a gap", 0xF0F000, 0xFF00, 0xFF, 24, 32, true, {}, {}},
      {"no green", 0xFF0000, 0, 0xFF, 24, 32, true, {}, {}},
      {"8-bit TrueColor, 3-3-2", 0xE0, 0x1C, 0x03, 8, 8, true, {0xF0}, {0xFF}},
      {"4 bits a pixel", 0x8, 0x6, 0x1, 4, 4, true, {}, {}},
      {"deeper than its pixels", 0xFF0000, 0xFF00, 0xFF, 32, 24, true, {}, {}},
  };
  for (const FormatCase& c : cases) {
    const std::optional<XPixelFormat> format = XPixelFormat::TrueColour(
        c.red, c.green, c.blue, c.depth, c.bitsPerPixel, c.serverLittleEndian);
    ASSERT_EQ(format.has_value(), !c.orange.empty()) << c.visual;
    if (!format) continue;
    ASSERT_EQ(format->BytesPerPixel(), static_cast<int>(c.orange.size())) << c.visual;
    for (const auto& [rgb, expected] : {std::pair{kOrange, c.orange}, std::pair{kWhite, c.white}}) {
      std::vector<std::uint8_t> stored(c.orange.size());
      format->Store(rgb, stored.data());
      EXPECT_EQ(stored, expected) << c.visual << std::hex << " colour " << rgb;
    }
  }
}

// On an 8-bit screen every colour takes the allocated pixel of its nearest cube point.
TEST(XPixelFormat, APseudoColourScreenGetsTheNearestPointOfTheAllocatedCube) {
  std::array<std::uint32_t, 216> pixels{};
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint32_t>(i + 40);
  const XPixelFormat format = XPixelFormat::Cube(pixels);
  const std::pair<std::uint32_t, std::uint32_t> cases[] = {
      {0x000000, 40},
      {0xFFFFFF, 40 + 215},
      {0xFF0000, 40 + 5 * 36},
      {0x0000FF, 40 + 5},
      // 0x80 = 128 lies nearer 153 (level 3) than 102; 0x19 = 25 nearer 0, 0x1A = 26 nearer 51.
      {0x008000, 40 + 3 * 6},
      {0x190000, 40},
      {0x1A0000, 40 + 36},
  };
  for (const auto& [rgb, pixel] : cases) {
    std::uint8_t stored = 0;
    format.Store(rgb, &stored);
    EXPECT_EQ(stored, pixel) << std::hex << rgb;
  }
}

}  // namespace
}  // namespace kaleidra
