// The program's own reading of paletted icons gives what Qt's .ico reader gives, and leaves
// every other file to that reader.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <cstdint>
#include <vector>

#include "platform/qt/qt_look.h"
#include "qt_test_app.h"

namespace kaleidra {
namespace {

void PutLittle(QByteArray& bytes, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes.append(static_cast<char>(value >> (8 * i) & 0xFF));
}

// One picture of `bits` bits a pixel, rows given top first as palette indices; a pixel whose
// index is negative is masked out.
QByteArray PalettedIconFile(int bits, const std::vector<std::vector<int>>& rows) {
  const int width = static_cast<int>(rows.front().size());
  const int height = static_cast<int>(rows.size());
  const int colours = 1 << bits;
  const int pixelStride = (width * bits + 31) / 32 * 4;
  const int maskStride = (width + 31) / 32 * 4;
  QByteArray image;
  for (std::uint32_t value : {40, width, 2 * height}) PutLittle(image, value, 4);
  PutLittle(image, 1, 2);
  PutLittle(image, static_cast<std::uint32_t>(bits), 2);
  for (int i = 0; i < 6; ++i) PutLittle(image, 0, 4);
  for (int c = 0; c < colours; ++c) PutLittle(image, static_cast<std::uint32_t>(c * 0x0B1F37), 4);
  QByteArray pixels(pixelStride * height, '\0');
  QByteArray mask(maskStride * height, '\0');
  for (int y = 0; y < height; ++y) {
    const int row = height - 1 - y;
    for (int x = 0; x < width; ++x) {
      const int index = rows[y][x] < 0 ? 0 : rows[y][x];
      char& packed = pixels[row * pixelStride + x * bits / 8];
      packed = static_cast<char>(bits == 8 ? index : packed | index << (x % 2 == 0 ? 4 : 0));
      if (rows[y][x] < 0) mask[row * maskStride + x / 8] |= static_cast<char>(0x80 >> (x % 8));
    }
  }
  image += pixels + mask;
  QByteArray file;
  for (std::uint32_t value : {0, 1, 1}) PutLittle(file, value, 2);
  file.append(static_cast<char>(width));
  file.append(static_cast<char>(height));
  file.append(static_cast<char>(bits == 4 ? 16 : 0));
  file.append('\0');
  PutLittle(file, 1, 2);
  PutLittle(file, static_cast<std::uint32_t>(bits), 2);
  PutLittle(file, static_cast<std::uint32_t>(image.size()), 4);
  PutLittle(file, 22, 4);
  return file + image;
}

QImage ReadByQt(const QByteArray& file) {
  QByteArray copy = file;
  QBuffer buffer(&copy);
  QImageReader reader(&buffer, "ico");
  return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Premultiplied, so that a masked pixel is the same whatever colour lies under it.
QImage DecodedPremultiplied(const QByteArray& file) {
  const std::optional<QImage> decoded = DecodePalettedIcon(file);
  return decoded ? decoded->convertToFormat(QImage::Format_ARGB32_Premultiplied) : QImage();
}

TEST(PalettedIcon, ReadsAsQtsIcoReaderReadsIt) {
  TestApplication();
  QFile stored(":/kaleidra/kaleidra.ico");
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
  const QByteArray programIcon = stored.readAll();
  // Odd widths end rows inside a byte and pad them; the masks set the last bit of a row.
  const struct {
    const char* name;
    QByteArray file;
  } cases[] = {
      {"the program's icon", programIcon},
      {"16 colours, 3 wide", PalettedIconFile(4, {{1, -1, 15}, {-1, 7, 2}})},
      {"256 colours, 5 wide",
       PalettedIconFile(8, {{200, 3, -1, 0, 255}, {9, -1, 17, 80, -1}, {1, 2, 3, 4, 5}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage expected = ReadByQt(c.file);
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(DecodedPremultiplied(c.file), expected);
  }
}

TEST(PalettedIcon, LeavesAnyOtherFileToQt) {
  TestApplication();
  const QByteArray good = PalettedIconFile(4, {{1, 2}, {3, 4}});
  const auto changed = [&good](int at, char value) {
    QByteArray file = good;
    file[at] = value;
    return file;
  };
  const struct {
    const char* name;
    QByteArray file;
  } cases[] = {
      {"empty", QByteArray()},
      {"cut inside the mask", good.left(good.size() - 1)},
      {"a cursor file", changed(2, 2)},
      {"no pictures", changed(4, 0)},
      {"picture past the end", changed(18, 0x7F)},
      {"24 bits a pixel", changed(22 + 14, 24)},
      {"compressed", changed(22 + 16, 1)},
      {"no rows", changed(22 + 8, 1)},
      {"a bitmap file", QByteArray("BM") + good},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(DecodePalettedIcon(c.file));
  }
  // The pictures the program stores come out at their size whichever reader reads them.
  EXPECT_EQ(StoredPicture(Picture::ProgramIcon).size(), QSize(32, 32));
  EXPECT_EQ(StoredPicture(Picture::Preview).size(), QSize(132, 123));
}

}  // namespace
}  // namespace kaleidra
