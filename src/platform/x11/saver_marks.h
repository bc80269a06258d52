#pragma once
// How savers of this program know each other's windows on the X server: a property on each
// saver's window and on its cover, saying what the window is and how far its saver has got.

#include <cstdint>

namespace kaleidra {

inline constexpr char kSaverMarkName[] = "_KALEIDRA_HOLDS_SCREEN";

enum class SaverMark : std::uint32_t {
  None = 0,
  Shown = 1,  // a saver's window, on the screen
  Holds = 2,  // a saver's window whose saver holds the keyboard and the pointer
  Cover = 3,  // the black window beneath a locked saver's, which outlives its process
};

}  // namespace kaleidra
