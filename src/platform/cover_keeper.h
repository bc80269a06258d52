#pragma once
// What the saver's watcher does on the window system while a locked saver is replaced; the
// watcher itself knows nothing of the window system.

#include <cstdint>

namespace kaleidra {

class CoverKeeper {
 public:
  virtual ~CoverKeeper() = default;
  // The lock is on: get ready, so that a death costs no time to connect.
  virtual void Prepare() = 0;
  // The saver died without a word: the keyboard focus and the input go to its cover.
  virtual void Hold(std::uint32_t cover) = 0;
  // A new saver has been started: let go of the input once its window is up.
  virtual void HandOver() = 0;
};

}  // namespace kaleidra
