// The lock tests' window finder: "find-window TITLE" prints the id of every viewable window titled
// exactly TITLE, one a line, and exits 0 when there was one. Unlike xdotool and xwininfo it also
// looks inside the Composite overlay window, which the server leaves out of the root's tree and
// where a locked saver keeps its windows.
//
// Asking for the overlay holds it until this process exits; when no other client holds it, that
// maps it for a moment, and the windows beneath are repainted once it goes.

#include <xcb/composite.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

template <typename T>
struct Reply {
  explicit Reply(T* reply) : value(reply) {}
  Reply(const Reply&) = delete;
  Reply& operator=(const Reply&) = delete;
  ~Reply() { std::free(value); }
  T* value;
};

std::vector<xcb_window_t> ChildrenOf(xcb_connection_t* c, xcb_window_t window) {
  const Reply tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
  if (tree.value == nullptr) return {};
  const xcb_window_t* first = xcb_query_tree_children(tree.value);
  return {first, first + xcb_query_tree_children_length(tree.value)};
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  const Reply atom(xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
  return atom.value != nullptr ? atom.value->atom : XCB_ATOM_NONE;
}

// Whether the window has the property; its bytes go into text.
bool ReadText(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, std::string& text) {
  if (property == XCB_ATOM_NONE) return false;
  const Reply value(xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
  if (value.value == nullptr || value.value->type == XCB_ATOM_NONE) return false;
  text.assign(static_cast<const char*>(xcb_get_property_value(value.value)),
              static_cast<std::size_t>(xcb_get_property_value_length(value.value)));
  return true;
}

// The UTF-8 title where the window has one, as toolkits set it; else the plain one.
std::string TitleOf(xcb_connection_t* c, xcb_window_t window, xcb_atom_t netWmName) {
  std::string title;
  if (!ReadText(c, window, netWmName, title)) ReadText(c, window, XCB_ATOM_WM_NAME, title);
  return title;
}

bool Viewable(xcb_connection_t* c, xcb_window_t window) {
  const Reply attributes(
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
  return attributes.value != nullptr && attributes.value->map_state == XCB_MAP_STATE_VIEWABLE;
}

// 0 where the server has no Composite overlay.
xcb_window_t OverlayOf(xcb_connection_t* c, xcb_window_t root) {
  const xcb_query_extension_reply_t* composite = xcb_get_extension_data(c, &xcb_composite_id);
  if (composite == nullptr || !composite->present) return 0;
  const Reply version(
      xcb_composite_query_version_reply(c, xcb_composite_query_version(c, 0, 4), nullptr));
  if (version.value == nullptr ||
      (version.value->major_version == 0 && version.value->minor_version < 3)) {
    return 0;
  }
  const Reply overlay(xcb_composite_get_overlay_window_reply(
      c, xcb_composite_get_overlay_window(c, root), nullptr));
  return overlay.value != nullptr ? overlay.value->overlay_win : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: find-window TITLE\n", stderr);
    return 2;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fputs("find-window: no X server\n", stderr);
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_atom_t netWmName = Atom(c, "_NET_WM_NAME");
  std::vector<xcb_window_t> pending = ChildrenOf(c, root);
  if (const xcb_window_t overlay = OverlayOf(c, root); overlay != 0) pending.push_back(overlay);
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
