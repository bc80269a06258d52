/*
 * Asks Windows afresh at each call for resolution and sizes, giving the primary monitor in twips
 * and all monitors together in pixels.
 */
#include "platform/win32/current_screen.h"

#include <windows.h>

#include <algorithm>

namespace kaleidra::win32 {

ScreenMetrics CurrentScreen() {
  HDC screen = GetDC(nullptr);
  // A reported 0 becomes 1, which keeps the divisions below finite.
  const int dpiX = std::max(GetDeviceCaps(screen, LOGPIXELSX), 1);
  const int dpiY = std::max(GetDeviceCaps(screen, LOGPIXELSY), 1);
  ReleaseDC(nullptr, screen);
  ScreenMetrics metrics;
  // At 96 dots per inch a pixel is 15 twips.
  metrics.twipsPerPixelX = 1440.0 / dpiX;
  metrics.twipsPerPixelY = 1440.0 / dpiY;
  metrics.widthTwips = GetSystemMetrics(SM_CXSCREEN) * metrics.twipsPerPixelX;
  metrics.heightTwips = GetSystemMetrics(SM_CYSCREEN) * metrics.twipsPerPixelY;
  // Windows puts the primary monitor's corner at the origin of the virtual screen's coordinates.
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  // Left and top are negative with a monitor left of or above the primary: -1920 plus a width of
  // 3840 ends at 1920.
  metrics.allMonitors = {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                         top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  return metrics;
}

}  // namespace kaleidra::win32
