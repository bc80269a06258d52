/*
 * Loads the icon and the preview bitmap from the running module and builds the invisible cursor.
 * The bitmap and cursor are made on the first call and shared by all later callers, so no caller
 * may free them.
 */
#include "platform/win32/pictures.h"

#include <array>

#include "platform/win32/resource_ids.h"

namespace kaleidra::win32 {

HICON ProgramIcon(int size) {
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr),
                                       MAKEINTRESOURCEW(KALEIDRA_IDI_PROGRAM), IMAGE_ICON, size,
                                       size, LR_SHARED));
}

HBITMAP PreviewBitmap() {
  static const HBITMAP bitmap = static_cast<HBITMAP>(LoadImageW(
      GetModuleHandleW(nullptr), MAKEINTRESOURCEW(KALEIDRA_IDB_PREVIEW), IMAGE_BITMAP, 0, 0, 0));
  return bitmap;
}

HCURSOR TransparentCursor() {
  // AND mask all ones keeps the screen, XOR mask all zeros changes nothing: no pixel shows.
  static const HCURSOR cursor = [] {
    // One bit a pixel: 32 * 32 / 8 = 128 bytes in each mask.
    std::array<BYTE, 32 * 32 / 8> keep;
    std::array<BYTE, 32 * 32 / 8> change;
    keep.fill(0xFF);
    change.fill(0x00);
    return CreateCursor(GetModuleHandleW(nullptr), 0, 0, 32, 32, keep.data(), change.data());
  }();
  return cursor;
}

}  // namespace kaleidra::win32
