#pragma once
// The drawing area painted with real GDI on a 32-bit top-down memory DIB, so that the picture
// survives being covered: the window that shows it blits the DIB when it paints. The surface
// keeps the rectangle its painting changed since it was last presented, so that only that part
// goes to the screen.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <span>

#include "platform/drawing_surface.h"

namespace kaleidra::win32 {

class GdiSurface final : public DrawingSurface {
 public:
  GdiSurface(int width, int height, Colour foreColour);
  ~GdiSurface() override;
  GdiSurface(const GdiSurface&) = delete;
  GdiSurface& operator=(const GdiSurface&) = delete;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Clear() override;
  void SetForeColour(Colour colour) override;
  Brush CreateSolidBrush(Colour colour) override;
  Brush SelectObject(Brush brush) override;
  void Polygon(const Point (&points)[6]) override;
  void DeleteObject(Brush brush) override;
  void Present() override;

  // A new, black bitmap of that size; pen and brush stay selected.
  void Resize(int width, int height);
  // Called when the painting so far is to be shown, with the rectangle of the bitmap that changed
  // since the last time; never with an empty one.
  void OnPresent(std::function<void(const RECT&)> present) { present_ = std::move(present); }
  HDC Dc() const { return dc_; }
  // 0x00RRGGBB, row by row from the top.
  std::span<const std::uint32_t> Pixels() const;

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ initialBitmap_ = nullptr;
  HPEN pen_ = nullptr;
  Colour penColour_;
  HGDIOBJ initialPen_ = nullptr;
  std::uint32_t* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  // What changed since the last Present, and where anything but black may be since the last
  // Clear; both within the bitmap, empty when left == right.
  RECT changed_ = {};
  RECT painted_ = {};
  std::function<void(const RECT&)> present_;
};

}  // namespace kaleidra::win32
