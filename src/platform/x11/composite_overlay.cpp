/*
 * Gets and releases a screen's Composite overlay window, switches whether it catches input, and
 * lists its children after the root's. HoldOverlay comes first: the window it returns goes to the
 * input and listing calls. The input calls only queue their request, so the caller has to flush.
 */
#include "platform/x11/composite_overlay.h"

#include <xcb/composite.h>
#include <xcb/shape.h>

#include "platform/x11/xcb_replies.h"

namespace kaleidra {

std::uint32_t HoldOverlay(xcb_connection_t* c, std::uint32_t root) {
  const xcb_query_extension_reply_t* composite = xcb_get_extension_data(c, &xcb_composite_id);
  // Checked before any request goes out, since one for an extension the server lacks would close
  // the connection.
  if (composite == nullptr || !composite->present) return 0;
  // The overlay came with version 0.3.
  const auto version =
      OwnReply(xcb_composite_query_version_reply(c, xcb_composite_query_version(c, 0, 4), nullptr));
  // An answer of 0.2 ends here; 0.3, 0.4 and 1.0 go on.
  if (!version || (version->major_version == 0 && version->minor_version < 3)) return 0;
  const auto overlay = OwnReply(xcb_composite_get_overlay_window_reply(
      c, xcb_composite_get_overlay_window(c, root), nullptr));
  return overlay ? overlay->overlay_win : 0;
}

// Sends its request without checking for Composite, so call it only once HoldOverlay has returned
// a window.
void ReleaseOverlay(xcb_connection_t* c, std::uint32_t root) {
  xcb_composite_release_overlay_window(c, root);
  xcb_flush(c);
}

void TakeInput(xcb_connection_t* c, std::uint32_t overlay) {
  const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c, &xcb_shape_id);
  if (shape == nullptr || !shape->present) return;
  // A mask of None removes the input shape, which leaves the window's default region, its full
  // area.
  xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, overlay, 0, 0, XCB_NONE);
}

void PassInputOn(xcb_connection_t* c, std::uint32_t overlay) {
  const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c, &xcb_shape_id);
  if (shape == nullptr || !shape->present) return;
  // Zero rectangles make an empty region, which is not the same as having no shape.
  xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, overlay,
                       0, 0, 0, nullptr);
}

std::vector<std::uint32_t> TopWindows(xcb_connection_t* c, std::uint32_t root,
                                      std::uint32_t overlay) {
  std::vector<std::uint32_t> windows = ChildrenOf(c, root);
  if (overlay == 0) return windows;
  const std::vector<std::uint32_t> inOverlay = ChildrenOf(c, overlay);
  windows.insert(windows.end(), inOverlay.begin(), inOverlay.end());
  return windows;
}

}  // namespace kaleidra
