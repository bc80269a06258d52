#pragma once
// Small pieces every xcb user of the backend needs: replies that free themselves, and the screen
// a connection was opened on.

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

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

}  // namespace kaleidra
