/*
 * Packs 32-bit pixels into RGB bytes and has libpng write them to a file. WritePng owns the
 * buffers and the file, and WriteRows does the libpng calls, so an error jump skips no
 * destructors.
 */
#include "png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace kaleidra::render_tool {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// libpng reports errors by longjmp; everything with a destructor lives outside this function.
bool WriteRows(std::FILE* file, int width, int height, std::vector<png_bytep>& rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // A libpng error in the calls below lands here again with a nonzero result, so one branch frees
  // the structures for every failure. png and info are not changed after setjmp, which keeps their
  // values defined after the jump.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height,
              std::span<const std::uint32_t> pixels) {
  std::vector<png_byte> rgb;
  rgb.reserve(pixels.size() * 3);
  for (const std::uint32_t pixel : pixels) {
    // The casts keep the low byte: 0x00FF8040 becomes FF, 80, 40.
    rgb.push_back(static_cast<png_byte>(pixel >> 16));
    rgb.push_back(static_cast<png_byte>(pixel >> 8));
    rgb.push_back(static_cast<png_byte>(pixel));
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    // Rows point into rgb, so it must not grow from here on. At width 433 a row takes 1299 bytes,
    // and row 2 starts at byte 2598. pixels must hold width times height values.
    rows[static_cast<std::size_t>(y)] = rgb.data() + static_cast<std::size_t>(y) * width * 3;
  }
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  const bool written = WriteRows(file.get(), width, height, rows);
  // The flush brings out errors in buffered data before success is reported.
  return written && std::fflush(file.get()) == 0;
}

}  // namespace kaleidra::render_tool
