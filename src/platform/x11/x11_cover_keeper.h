#pragma once
// The watcher's part on the X server. When a locked saver dies without a word (SIGKILL, a crash),
// its cover stays on the screen, but the keyboard focus falls back to the root window and the
// grabs are free: the watcher, connected ahead of time, gives the focus to the cover and takes
// the grabs on it at once, and lets go of them once the new saver's window is up, which then
// takes them within a few milliseconds while the focus still rests on the cover. Where the cover
// stands in the Composite overlay, the new saver's window goes there too.

#include <cstdint>

#include "platform/cover_keeper.h"

struct xcb_connection_t;

namespace kaleidra {

class X11CoverKeeper : public CoverKeeper {
 public:
  X11CoverKeeper() = default;
  X11CoverKeeper(const X11CoverKeeper&) = delete;
  X11CoverKeeper& operator=(const X11CoverKeeper&) = delete;
  ~X11CoverKeeper() override;

  void Prepare() override;
  void Hold(std::uint32_t cover) override;
  void HandOver() override;

 private:
  bool NewSaverShown();

  xcb_connection_t* connection_ = nullptr;
  std::uint32_t root_ = 0;
  std::uint32_t cover_ = 0;
  std::uint32_t mark_ = 0;
  bool holding_ = false;
};

}  // namespace kaleidra
