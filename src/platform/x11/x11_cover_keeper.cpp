#include "platform/x11/x11_cover_keeper.h"

#include <xcb/xcb.h>

#include <chrono>
#include <thread>

#include "platform/x11/composite_overlay.h"
#include "platform/x11/saver_marks.h"
#include "platform/x11/xcb_replies.h"

namespace kaleidra {
namespace {

// Long enough for a new saver to start on a slow machine; then the grabs go all the same.
constexpr auto kNewSaverLimit = std::chrono::seconds(10);
constexpr auto kPoll = std::chrono::milliseconds(1);

}  // namespace

X11CoverKeeper::~X11CoverKeeper() {
  if (connection_ != nullptr) xcb_disconnect(connection_);
}

void X11CoverKeeper::Prepare() {
  if (connection_ != nullptr) return;
  const ScreenConnection opened = ConnectToScreen();
  if (opened.connection == nullptr) return;
  connection_ = opened.connection;
  root_ = opened.screen->root;
  mark_ = InternAtom(connection_, kSaverMarkName);
}

void X11CoverKeeper::Hold(std::uint32_t cover) {
  if (connection_ == nullptr || cover == 0) return;
  // The focus first: a key between the two requests goes to the cover, which passes none on.
  xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, cover, XCB_CURRENT_TIME);
  xcb_grab_keyboard(connection_, 0, cover, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                    XCB_GRAB_MODE_ASYNC);
  xcb_grab_pointer(connection_, 0, cover, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE,
                   XCB_NONE, XCB_CURRENT_TIME);
  xcb_flush(connection_);
  cover_ = cover;
  holding_ = true;
}

void X11CoverKeeper::HandOver() {
  if (connection_ == nullptr || !holding_) return;
  const auto deadline = std::chrono::steady_clock::now() + kNewSaverLimit;
  while (std::chrono::steady_clock::now() < deadline && !NewSaverShown()) {
    std::this_thread::sleep_for(kPoll);
  }
  xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
  xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
  xcb_flush(connection_);
  holding_ = false;
}

bool X11CoverKeeper::NewSaverShown() {
  if (xcb_connection_has_error(connection_)) return true;
  // Only a new saver that holds the screen takes the cover down.
  const std::uint32_t coverParent = ParentOf(connection_, cover_);
  if (coverParent == 0) return true;
  const std::uint32_t overlay = coverParent != root_ ? coverParent : 0;
  for (std::uint32_t window : TopWindows(connection_, root_, overlay)) {
    const SaverMark mark = ReadSaverMark(connection_, window, mark_);
    if (mark != SaverMark::Shown && mark != SaverMark::Holds) continue;
    const auto attributes = OwnReply(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) return true;
  }
  return false;
}

}  // namespace kaleidra
