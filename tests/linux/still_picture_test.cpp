// The hack's still picture, read from the BMP built into the program without a toolkit: the
// picture itself, and a file cut short or of another kind giving no picture, never a crash.

#include "platform/linux/still_picture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kaleidra {

extern const std::uint8_t kPreviewBmp[];
extern const std::size_t kPreviewBmpSize;

namespace {

std::vector<std::uint8_t> Preview() { return {kPreviewBmp, kPreviewBmp + kPreviewBmpSize}; }

void Put32(std::vector<std::uint8_t>& file, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) file[at + static_cast<std::size_t>(i)] = (value >> (8 * i)) & 0xFF;
}

TEST(StillPicture, TheBuiltInPreviewIsTheStoredPictureTopRowFirst) {
  const StillPicture picture = PreviewPicture();
  ASSERT_EQ(picture.width, 132);
  ASSERT_EQ(picture.height, 123);
  ASSERT_EQ(picture.pixels.size(), 132u * 123);
  // Stored bottom row first: turned upside down (a negative height), it reads reversed in rows.
  std::vector<std::uint8_t> topDown = Preview();
  Put32(topDown, 22, static_cast<std::uint32_t>(-123));
  const StillPicture flipped = DecodeEightBitBmp(topDown);
  ASSERT_EQ(flipped.pixels.size(), picture.pixels.size());
  for (int y = 0; y < 123; y += 61) {
    for (int x = 0; x < 132; x += 13) {
      EXPECT_EQ(flipped.pixels[static_cast<std::size_t>(122 - y) * 132 + x],
                picture.pixels[static_cast<std::size_t>(y) * 132 + x])
          << x << "," << y;
    }
  }
}

TEST(StillPicture, AFileCutShortOrOfAnotherKindGivesNoPicture) {
  struct Mutilation {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> apply;
  };
  const Mutilation cases[] = {
      {"empty", [](auto& f) { f.clear(); }},
      {"headers only", [](auto& f) { f.resize(54); }},
      {"one byte short", [](auto& f) { f.pop_back(); }},
      {"no BM", [](auto& f) { f[0] = 'P'; }},
      {"24 bits a pixel", [](auto& f) { f[28] = 24; }},
      {"run-length encoded", [](auto& f) { Put32(f, 30, 1); }},
      {"no width", [](auto& f) { Put32(f, 18, 0); }},
      {"a huge width", [](auto& f) { Put32(f, 18, 0x7FFFFFFF); }},
      {"pixels past the end", [](auto& f) { Put32(f, 10, 0xFFFFFF00); }},
      {"a colour table past the end", [](auto& f) { Put32(f, 14, 0xFFFFFF00); }},
      {"more than 256 colours", [](auto& f) { Put32(f, 46, 300); }},
  };
  for (const Mutilation& c : cases) {
    std::vector<std::uint8_t> file = Preview();
    c.apply(file);
    const StillPicture picture = DecodeEightBitBmp(file);
    EXPECT_TRUE(picture.pixels.empty()) << c.what;
  }
}

}  // namespace
}  // namespace kaleidra
