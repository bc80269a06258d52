// The lock tests' window finder: "find-window TITLE" prints the id of every viewable window titled
// exactly TITLE, one a line, and exits 0 when there was one. Unlike xdotool and xwininfo it also
// looks inside the Composite overlay window, which the server leaves out of the root's tree and
// where a locked saver keeps its windows.
//
// Asking for the overlay holds it until this process exits; when no other client holds it, that
// maps it for a moment, and the windows beneath are repainted once it goes.

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/x11/composite_overlay.h"
#include "platform/x11/xcb_replies.h"

using kaleidra::ChildrenOf;
using kaleidra::OwnReply;

namespace {

// Whether the window has the property; its bytes go into text.
bool ReadText(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, std::string& text) {
  if (property == XCB_ATOM_NONE) return false;
  const auto value = OwnReply(xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
  if (!value || value->type == XCB_ATOM_NONE) return false;
  text.assign(static_cast<const char*>(xcb_get_property_value(value.get())),
              static_cast<std::size_t>(xcb_get_property_value_length(value.get())));
  return true;
}

// The UTF-8 title where the window has one, as toolkits set it; else the plain one.
std::string TitleOf(xcb_connection_t* c, xcb_window_t window, xcb_atom_t netWmName) {
  std::string title;
  if (!ReadText(c, window, netWmName, title)) ReadText(c, window, XCB_ATOM_WM_NAME, title);
  return title;
}

bool Viewable(xcb_connection_t* c, xcb_window_t window) {
  const auto attributes =
      OwnReply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
  return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: find-window TITLE\n", stderr);
    return 2;
  }
  const kaleidra::ScreenConnection opened = kaleidra::ConnectToScreen();
  if (opened.connection == nullptr) {
    std::fputs("find-window: no X server\n", stderr);
    return 2;
  }
  xcb_connection_t* c = opened.connection;
  const xcb_window_t root = opened.screen->root;
  const xcb_atom_t netWmName = kaleidra::InternAtom(c, "_NET_WM_NAME");
  std::vector<xcb_window_t> pending = ChildrenOf(c, root);
  if (const xcb_window_t overlay = kaleidra::HoldOverlay(c, root); overlay != 0) {
    pending.push_back(overlay);
  }
  bool found = false;
  while (!pending.empty()) {
    const xcb_window_t window = pending.back();
    pending.pop_back();
    if (!Viewable(c, window)) continue;
    if (TitleOf(c, window, netWmName) == argv[1]) {
      std::printf("%u\n", window);
      found = true;
    }
    const std::vector<xcb_window_t> children = ChildrenOf(c, window);
    pending.insert(pending.end(), children.begin(), children.end());
  }
  xcb_disconnect(c);
  return found ? 0 : 1;
}
