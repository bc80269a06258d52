#pragma once
// How savers of this program know each other's windows on the X server: a property on each
// saver's window and on its cover, saying what the window is and how far its saver has got.

#include <cstdint>

#include "platform/x11/xcb_replies.h"

namespace kaleidra {

inline constexpr char kSaverMarkName[] = "_KALEIDRA_HOLDS_SCREEN";

enum class SaverMark : std::uint32_t {
  None = 0,
  Shown = 1,  // a saver's window, on the screen
  Holds = 2,  // a saver's window whose saver holds the keyboard and the pointer
  Cover = 3,  // the black window beneath a locked saver's, which outlives its process
};

// The window's mark; None for a window without one, Shown for one whose mark makes no sense.
inline SaverMark ReadSaverMark(xcb_connection_t* c, std::uint32_t window, std::uint32_t atom) {
  const auto mark = OwnReply(xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, atom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
  if (!mark || mark->type != XCB_ATOM_CARDINAL || xcb_get_property_value_length(mark.get()) != 4) {
    return SaverMark::None;
  }
  const std::uint32_t value =
      *static_cast<const std::uint32_t*>(xcb_get_property_value(mark.get()));
  return value >= 1 && value <= 3 ? static_cast<SaverMark>(value) : SaverMark::Shown;
}

}  // namespace kaleidra
