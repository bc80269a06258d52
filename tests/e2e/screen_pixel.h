#pragma once
// The probes' look at the screen: one pixel of the root window, as the user sees it.

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

// 0x00RRGGBB on a 24-bit screen; 0 when the server sends nothing.
inline std::uint32_t ScreenPixel(xcb_connection_t* c, xcb_window_t root, int x, int y) {
  xcb_get_image_reply_t* image = xcb_get_image_reply(
      c,
      xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<std::int16_t>(x),
                    static_cast<std::int16_t>(y), 1, 1, ~0u),
      nullptr);
  std::uint32_t pixel = 0;
  if (image != nullptr && xcb_get_image_data_length(image) >= 4) {
    std::memcpy(&pixel, xcb_get_image_data(image), 4);
  }
  std::free(image);
  return pixel & 0xFFFFFF;
}
