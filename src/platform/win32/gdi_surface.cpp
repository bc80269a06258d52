#include "platform/win32/gdi_surface.h"

#include <algorithm>
#include <cstdint>

#include "platform/raster/pixel_grid.h"

namespace kaleidra::win32 {

GdiSurface::GdiSurface(int width, int height, Colour foreColour)
    : dc_(CreateCompatibleDC(nullptr)), penColour_(foreColour) {
  pen_ = CreatePen(PS_SOLID, 1, foreColour);
  initialPen_ = ::SelectObject(dc_, pen_);
  Resize(width, height);
}

GdiSurface::~GdiSurface() {
  ::SelectObject(dc_, initialPen_);
  ::DeleteObject(pen_);
  if (bitmap_) {
    ::SelectObject(dc_, initialBitmap_);
    ::DeleteObject(bitmap_);
  }
  DeleteDC(dc_);
}

void GdiSurface::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (bitmap_ && width == width_ && height == height_) return;
  if (bitmap_) {
    ::SelectObject(dc_, initialBitmap_);
    ::DeleteObject(bitmap_);
    bitmap_ = nullptr;
    bits_ = nullptr;
  }
  width_ = width;
  height_ = height;
  // The screen still shows the old picture.
  changed_ = {0, 0, width, height};
  painted_ = {};
  if (width == 0 || height == 0) return;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap_) {
    width_ = height_ = 0;
    changed_ = {};
    return;
  }
  bits_ = static_cast<std::uint32_t*>(bits);
  initialBitmap_ = ::SelectObject(dc_, bitmap_);
  std::fill_n(bits_, static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
}

namespace {

bool IsEmpty(const RECT& rect) { return rect.left >= rect.right || rect.top >= rect.bottom; }

void Include(RECT& into, const RECT& rect) {
  if (IsEmpty(rect)) return;
  if (IsEmpty(into)) {
    into = rect;
    return;
  }
  into = {std::min(into.left, rect.left), std::min(into.top, rect.top),
          std::max(into.right, rect.right), std::max(into.bottom, rect.bottom)};
}

// The pixels of a box, edges included, that lie in a bitmap of that size; right and bottom as
// GDI counts them, one past the last. Empty when none do.
RECT Within(const raster::Box& box, int width, int height) {
  if (box.right < 0 || box.bottom < 0 || box.left >= width || box.top >= height) return {};
  return {std::max<LONG>(box.left, 0), std::max<LONG>(box.top, 0),
          static_cast<LONG>(std::min<std::int64_t>(std::int64_t{box.right} + 1, width)),
          static_cast<LONG>(std::min<std::int64_t>(std::int64_t{box.bottom} + 1, height))};
}

}  // namespace

// Only what was painted since the last clear can be anything but black.
void GdiSurface::Clear() {
  const RECT all = {0, 0, width_, height_};
  FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  Include(changed_, painted_);
  painted_ = {};
}

// The chips of a layer share its colour: a pen of the same colour is kept, which saves three pens
// made and deleted of every four.
void GdiSurface::SetForeColour(Colour colour) {
  if (colour == penColour_) return;
  penColour_ = colour;
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  ::SelectObject(dc_, pen);
  ::DeleteObject(pen_);
  pen_ = pen;
}

Brush GdiSurface::CreateSolidBrush(Colour colour) {
  return reinterpret_cast<Brush>(::CreateSolidBrush(colour));
}

Brush GdiSurface::SelectObject(Brush brush) {
  return reinterpret_cast<Brush>(::SelectObject(dc_, reinterpret_cast<HGDIOBJ>(brush)));
}

void GdiSurface::Polygon(const Point (&points)[6]) {
  POINT native[6];
  for (int i = 0; i < 6; ++i) native[i] = {points[i].x, points[i].y};
  ::Polygon(dc_, native, 6);
  // The fill and the outline stay inside the box around the points.
  const RECT inside = Within(raster::BoxAround(points), width_, height_);
  Include(changed_, inside);
  Include(painted_, inside);
}

void GdiSurface::DeleteObject(Brush brush) { ::DeleteObject(reinterpret_cast<HGDIOBJ>(brush)); }

std::span<const std::uint32_t> GdiSurface::Pixels() const {
  GdiFlush();
  if (!bits_) return {};
  return {bits_, static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)};
}

void GdiSurface::Present() {
  if (IsEmpty(changed_)) return;
  const RECT changed = changed_;
  changed_ = {};
  if (present_) present_(changed);
}

}  // namespace kaleidra::win32
