#pragma once
// Small pieces every xcb user of the backend needs: replies that free themselves, a connection
// with the screen it was opened on, and atoms by name.

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace kaleidra {

template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

// Takes a reply (or an error, or null) that xcb allocated.
template <typename T>
XcbReply<T> OwnReply(T* reply) {
  return XcbReply<T>(reply, &std::free);
}

// The screen of that number, or null.
inline xcb_screen_t* ScreenNumbered(xcb_connection_t* connection, int number) {
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < number && it.rem; ++i) xcb_screen_next(&it);
  return it.rem ? it.data : nullptr;
}

// A connection to the display (the one $DISPLAY names when null) and its screen.
struct ScreenConnection {
  xcb_connection_t* connection = nullptr;
  const xcb_screen_t* screen = nullptr;
  int number = 0;
};

// Both null, with nothing left open, when there is no server or no such screen.
inline ScreenConnection ConnectToScreen(const char* display = nullptr) {
  ScreenConnection opened;
  xcb_connection_t* c = xcb_connect(display, &opened.number);
  const xcb_screen_t* screen =
      xcb_connection_has_error(c) ? nullptr : ScreenNumbered(c, opened.number);
  if (screen == nullptr) {
    xcb_disconnect(c);
    return {};
  }
  opened.connection = c;
  opened.screen = screen;
  return opened;
}

// The atom of that name, made if the server has none yet; XCB_ATOM_NONE when the server fails.
inline std::uint32_t InternAtom(xcb_connection_t* connection, std::string_view name) {
  auto reply = OwnReply(xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
      nullptr));
  return reply ? reply->atom : static_cast<std::uint32_t>(XCB_ATOM_NONE);
}

// The window's children, bottom to top; none when it does not exist.
inline std::vector<std::uint32_t> ChildrenOf(xcb_connection_t* connection, std::uint32_t window) {
  const auto tree =
      OwnReply(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
  if (!tree) return {};
  const xcb_window_t* first = xcb_query_tree_children(tree.get());
  return {first, first + xcb_query_tree_children_length(tree.get())};
}

// The window's parent; 0 when it does not exist.
inline std::uint32_t ParentOf(xcb_connection_t* connection, std::uint32_t window) {
  const auto tree =
      OwnReply(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
  return tree ? tree->parent : 0;
}

}  // namespace kaleidra
