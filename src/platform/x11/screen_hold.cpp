#include "platform/x11/screen_hold.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/posix/saver_watcher.h"
#include "platform/x11/composite_overlay.h"
#include "platform/x11/xcb_replies.h"

namespace kaleidra {
namespace {

// While a grab is refused or a window of ours is above the saver: often enough that a grab lost
// or refused comes back before a user could use it.
constexpr int kHoldIntervalMs = 100;
// Until the grabs are first held: a saver that takes over from another gets them within a few
// milliseconds of the other letting go, while the other still has the keyboard focus.
constexpr int kTakeOverIntervalMs = 2;
constexpr auto kTakeOverPeriod = std::chrono::seconds(5);
// How long a closing saver waits for its successor to hold the screen; past that it leaves the
// cover for the next saver and lets its watcher start one.
constexpr auto kHandOverLimit = std::chrono::seconds(5);
constexpr auto kHandOverPoll = std::chrono::milliseconds(1);

void RaiseToTop(xcb_connection_t* c, std::uint32_t window) {
  const std::uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
}

bool Viewable(xcb_connection_t* c, std::uint32_t window) {
  const auto attributes =
      OwnReply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
  return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

}  // namespace

ScreenHold::ScreenHold(xcb_connection_t* toolkit, HeldWindows& windows)
    : windows_(windows), toolkit_(toolkit) {
  if (toolkit_ == nullptr) return;
  const ScreenConnection opened = ConnectToScreen();
  if (opened.connection == nullptr) return;
  watch_ = opened.connection;
  screenNumber_ = opened.number;
  root_ = opened.screen->root;
  black_ = opened.screen->black_pixel;
  mark_ = InternAtom(watch_, kSaverMarkName);
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(watch_, root_, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(watch_);
}

int ScreenHold::ServerEvents() const {
  return watch_ != nullptr ? xcb_get_file_descriptor(watch_) : -1;
}

bool ScreenHold::CallsForRound(const xcb_generic_event_t& event) {
  const int type = event.response_type & 0x7F;
  const bool ungrabbed =
      type == XCB_LEAVE_NOTIFY &&
      reinterpret_cast<const xcb_leave_notify_event_t&>(event).mode == XCB_NOTIFY_MODE_UNGRAB;
  return ungrabbed || type == XCB_FOCUS_OUT;
}

bool ScreenHold::FocusMovedOnlyByAGrab(const xcb_generic_event_t& event) {
  const int type = event.response_type & 0x7F;
  if (type != XCB_FOCUS_IN && type != XCB_FOCUS_OUT) return false;
  const auto mode = reinterpret_cast<const xcb_focus_in_event_t&>(event).mode;
  return mode == XCB_NOTIFY_MODE_GRAB || mode == XCB_NOTIFY_MODE_UNGRAB;
}

ScreenHold::~ScreenHold() {
  const bool handedOver = !handOver_ || HandOver();
  // A successor that never came: the cover stays, and the watcher starts another.
  if (locked_ && handedOver) TellWatcherSettled();
  if (watch_ != nullptr) LeaveOverlay();
  // A successor has the overlay's input as it needs it; otherwise a compositing manager may hold
  // the overlay on, and the desktop beneath must get its clicks again.
  if (watch_ != nullptr && overlay_ != 0 && !handOver_) PassInputOn(watch_, overlay_);
  if (handedOver) DestroyCover();
  if (watch_ != nullptr) xcb_disconnect(watch_);
  if (toolkit_ != nullptr) {
    xcb_ungrab_keyboard(toolkit_, XCB_CURRENT_TIME);
    xcb_ungrab_pointer(toolkit_, XCB_CURRENT_TIME);
    xcb_flush(toolkit_);
  }
}

void ScreenHold::SetLocked(bool locked) {
  locked_ = locked;
  if (locked) TellWatcherLocked();
}

void ScreenHold::Cover(const PixelRect& rect) {
  covered_ = rect;
  if (cover_ == 0) return;
  const std::uint32_t place[] = {static_cast<std::uint32_t>(rect.left),
                                 static_cast<std::uint32_t>(rect.top),
                                 static_cast<std::uint32_t>(rect.right - rect.left),
                                 static_cast<std::uint32_t>(rect.bottom - rect.top)};
  xcb_configure_window(watch_, cover_,
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                           XCB_CONFIG_WINDOW_HEIGHT,
                       place);
  xcb_flush(watch_);
}

void ScreenHold::Shown() {
  if (watch_ != nullptr && !marked_) {
    TakeOverlay();
    CoverOtherScreens();
  }
  Round(Restacking::Check);
  // Once the events run, the set-up's hide and show are over: a saver handing over to this one
  // lets go of the grabs only then, when no hide can send the focus back to the root.
  if (watch_ != nullptr && !marked_) {
    marked_ = true;
    windows_.Later([this] {
      SetMark(windows_.Saver(), Mark::Shown);
      xcb_flush(watch_);
    });
  }
}

void ScreenHold::Round(Restacking restacking) {
  if (toolkit_ == nullptr) return;
  if (TakeServerEvents()) restacking = Restacking::Check;
  settled_ = false;
  if (windows_.SaverShown()) {
    if (restacking == Restacking::Check) Restack();
    if (!windows_.PopupOpen()) {
      const Grabs grabs = Grab();
      ReportGrabs(grabs);
      // Without the keyboard grab the keys go to whoever holds it, wherever the focus is; and a
      // saver that takes over from this one must not have to fight it for the focus.
      if (grabs == Grabs::Held) {
        TakeFocus();
        if (!heldOnce_) FirstHeld();
      }
      settled_ = grabs == Grabs::Held && windows_.OwnWindowsAbove().empty();
    }
  }
  // The replies above may have brought events that the socket will not announce again.
  if (TakeServerEvents() && windows_.SaverShown()) Restack();
  if (watch_ != nullptr) xcb_flush(watch_);
}

std::optional<int> ScreenHold::NextRoundInMs() const {
  // Held with nothing of ours above: only the server's events can change that, and they bring
  // the next round, so a saver at rest stays asleep between batches.
  if (toolkit_ == nullptr || settled_) return std::nullopt;
  const bool takingOver = !heldOnce_ && std::chrono::steady_clock::now() - start_ < kTakeOverPeriod;
  return takingOver ? kTakeOverIntervalMs : kHoldIntervalMs;
}

ScreenHold::Grabs ScreenHold::Grab() {
  const std::uint32_t saver = windows_.Saver();
  const std::uint16_t pointerEvents = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                      XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW |
                                      XCB_EVENT_MASK_POINTER_MOTION;
  const auto keyboard =
      OwnReply(xcb_grab_keyboard_reply(toolkit_,
                                       xcb_grab_keyboard(toolkit_, 1, saver, XCB_CURRENT_TIME,
                                                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                       nullptr));
  const auto pointer = OwnReply(xcb_grab_pointer_reply(
      toolkit_,
      xcb_grab_pointer(toolkit_, 1, saver, pointerEvents, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                       XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
      nullptr));
  const auto status = [](const auto& reply) { return reply ? reply->status : -1; };
  const auto refused = [](int s) {
    return s == XCB_GRAB_STATUS_ALREADY_GRABBED || s == XCB_GRAB_STATUS_FROZEN;
  };
  if (status(keyboard) == XCB_GRAB_STATUS_SUCCESS && status(pointer) == XCB_GRAB_STATUS_SUCCESS) {
    return Grabs::Held;
  }
  if (refused(status(keyboard)) || refused(status(pointer))) return Grabs::Refused;
  // Not viewable yet: the map is on its way, and a later round grabs.
  return Grabs::NotYet;
}

void ScreenHold::ReportGrabs(Grabs grabs) {
  const bool refused = grabs == Grabs::Refused;
  if (grabs == Grabs::NotYet || refused == refusalReported_) return;
  refusalReported_ = refused;
  if (!locked_) return;
  std::fputs(refused ? "kaleidra: another program holds the keyboard or the pointer; the screen "
                       "stays covered and the saver keeps asking for them\n"
                     : "kaleidra: the keyboard and the pointer are held again\n",
             stderr);
}

bool ScreenHold::TakeServerEvents() {
  if (watch_ == nullptr) return false;
  bool any = false;
  while (xcb_generic_event_t* event = xcb_poll_for_event(watch_)) {
    Handle(*event);
    std::free(event);
    any = true;
  }
  return any;
}

void ScreenHold::Handle(const xcb_generic_event_t& event) {
  const std::uint32_t saver = windows_.Saver();
  switch (event.response_type & 0x7F) {
    case XCB_UNMAP_NOTIFY: {
      const auto& unmap = reinterpret_cast<const xcb_unmap_notify_event_t&>(event);
      if (unmap.window != saver || !windows_.SaverShown()) return;
      // Mapped again past the window manager, even if someone took that away while it was up.
      const std::uint32_t overrideRedirect = 1;
      xcb_change_window_attributes(watch_, saver, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
      xcb_map_window(watch_, saver);
      return;
    }
    case XCB_REPARENT_NOTIFY: {
      const auto& reparent = reinterpret_cast<const xcb_reparent_notify_event_t&>(event);
      if (reparent.window == saver && reparent.parent != Parent()) {
        const PixelRect place = covered_.value_or(PixelRect{});
        xcb_reparent_window(watch_, saver, Parent(), static_cast<std::int16_t>(place.left),
                            static_cast<std::int16_t>(place.top));
      }
      return;
    }
    case XCB_CONFIGURE_NOTIFY: {
      const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
      if (configure.window == saver) KeepPlace(configure);
      return;
    }
    case XCB_DESTROY_NOTIFY: {
      const auto& destroy = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
      if (destroy.window != saver) return;
      HoldOnCover();
      windows_.SaverDestroyed();
      return;
    }
    default:
      return;
  }
}

void ScreenHold::KeepPlace(const xcb_configure_notify_event_t& configure) {
  if (!covered_) return;
  const PixelRect& place = *covered_;
  const int width = place.right - place.left;
  const int height = place.bottom - place.top;
  if (configure.x == place.left && configure.y == place.top && configure.width == width &&
      configure.height == height && configure.border_width == 0) {
    return;
  }
  const std::uint32_t values[] = {
      static_cast<std::uint32_t>(place.left), static_cast<std::uint32_t>(place.top),
      static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 0};
  xcb_configure_window(watch_, configure.window,
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                           XCB_CONFIG_WINDOW_HEIGHT | XCB_CONFIG_WINDOW_BORDER_WIDTH,
                       values);
}

// Each other X screen of the display gets a plain black window over all of it, which holds
// nothing but its place at the top. Made on the cover's connection, it lasts as long as the cover.
void ScreenHold::CoverOtherScreens() {
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(watch_));
  for (int number = 0; it.rem; ++number, xcb_screen_next(&it)) {
    if (number == screenNumber_) continue;
    const xcb_screen_t& screen = *it.data;
    const std::uint32_t window = xcb_generate_id(watch_);
    const std::uint32_t overlay = HoldOverlay(watch_, screen.root);
    const std::uint32_t parent = overlay != 0 ? overlay : screen.root;
    const std::uint32_t values[] = {screen.black_pixel, 1};
    xcb_create_window(watch_, XCB_COPY_FROM_PARENT, window, parent, 0, 0, screen.width_in_pixels,
                      screen.height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(watch_, window);
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(watch_, screen.root, XCB_CW_EVENT_MASK, &mask);
    otherScreens_.push_back({screen.root, parent, window});
  }
}

void ScreenHold::RestackOtherScreens() {
  for (const OtherScreen& other : otherScreens_) {
    const std::vector<std::uint32_t> children = ChildrenOf(watch_, other.parent);
    if (!children.empty() && children.back() != other.window) RaiseToTop(watch_, other.window);
  }
}

void ScreenHold::Restack() {
  if (watch_ == nullptr) return;
  RestackOtherScreens();
  std::vector<std::uint32_t> children = ChildrenOf(watch_, Parent());
  if (MoveIntoOverlay(children)) children = ChildrenOf(watch_, Parent());
  const auto first = children.begin();
  const auto last = children.end();
  const std::vector<std::uint32_t> wanted = OwnStack();
  // The top of the stack, from the cover up, must be the cover, the saver and then our windows in
  // order. Another saver of this program (a relaunch that is taking over) and its cover are left
  // where they are, or the two would raise themselves over each other for ever.
  const auto saver = std::find(first, last, wanted.front());
  if (saver != last) {
    std::vector<std::uint32_t> top(saver, last);
    std::erase_if(top, [&](std::uint32_t window) {
      return std::find(wanted.begin(), wanted.end(), window) == wanted.end() &&
             HoldsScreenElsewhere(window);
    });
    if (top == wanted) return;
  }
  for (std::uint32_t window : wanted) RaiseToTop(watch_, window);
}

std::vector<std::uint32_t> ScreenHold::OwnStack() const {
  std::vector<std::uint32_t> stack{windows_.Saver()};
  if (cover_ != 0) stack.insert(stack.begin(), cover_);
  for (const auto& windows : {windows_.OwnWindowsAbove(), windows_.OwnTransients()}) {
    stack.insert(stack.end(), windows.begin(), windows.end());
  }
  return stack;
}

void ScreenHold::TakeOverlay() {
  overlay_ = HoldOverlay(watch_, root_);
  if (overlay_ == 0) return;
  TakeInput(watch_, overlay_);
  // The saver's own events (unmapped, moved, destroyed) come from there once it is inside.
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(watch_, overlay_, XCB_CW_EVENT_MASK, &mask);
}

// The toolkit makes and maps its windows in the root, beneath the overlay; each goes in where it
// stands, since the overlay covers the screen from its corner. Only windows the root holds: one
// in a window manager's frame is the manager's to place.
bool ScreenHold::MoveIntoOverlay(const std::vector<std::uint32_t>& inOverlay) {
  if (overlay_ == 0) return false;
  bool moved = false;
  for (std::uint32_t window : OwnStack()) {
    if (window == cover_ ||
        std::find(inOverlay.begin(), inOverlay.end(), window) != inOverlay.end() ||
        ParentOf(watch_, window) != root_) {
      continue;
    }
    const auto at =
        OwnReply(xcb_get_geometry_reply(watch_, xcb_get_geometry(watch_, window), nullptr));
    if (!at) continue;
    xcb_reparent_window(watch_, window, overlay_, at->x, at->y);
    if (std::find(movedIntoOverlay_.begin(), movedIntoOverlay_.end(), window) ==
        movedIntoOverlay_.end()) {
      movedIntoOverlay_.push_back(window);
    }
    moved = true;
  }
  return moved;
}

// The overlay takes its children with it when the last client lets go; the toolkit would then
// find its windows gone under it.
void ScreenHold::LeaveOverlay() {
  if (movedIntoOverlay_.empty()) return;
  for (std::uint32_t window : movedIntoOverlay_) {
    const auto at =
        OwnReply(xcb_get_geometry_reply(watch_, xcb_get_geometry(watch_, window), nullptr));
    if (at && ParentOf(watch_, window) == overlay_) {
      xcb_reparent_window(watch_, window, root_, at->x, at->y);
    }
  }
  movedIntoOverlay_.clear();
  // Answered, so done before the connection closes.
  std::free(xcb_get_input_focus_reply(watch_, xcb_get_input_focus(watch_), nullptr));
}

bool ScreenHold::HoldsScreenElsewhere(std::uint32_t window) { return MarkOf(window) != Mark::None; }

ScreenHold::Mark ScreenHold::MarkOf(std::uint32_t window) {
  return ReadSaverMark(watch_, window, mark_);
}

void ScreenHold::SetMark(std::uint32_t window, Mark mark) {
  const auto value = static_cast<std::uint32_t>(mark);
  xcb_change_property(watch_, XCB_PROP_MODE_REPLACE, window, mark_, XCB_ATOM_CARDINAL, 32, 1,
                      &value);
}

void ScreenHold::FirstHeld() {
  heldOnce_ = true;
  if (watch_ == nullptr) return;
  if (locked_) RaiseCover();
  SetMark(windows_.Saver(), Mark::Holds);
  TakeDownOtherCovers();
  xcb_flush(watch_);
}

// Black, past the window manager, just beneath the saver, and kept by the server when this
// process goes without taking it down.
void ScreenHold::RaiseCover() {
  cover_ = xcb_generate_id(watch_);
  // Input that comes to it once the saver has gone stops there, never reaching a client that
  // listens on the root window.
  const std::uint32_t stopped = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                XCB_EVENT_MASK_POINTER_MOTION;
  const std::uint32_t values[] = {black_, 1, stopped};
  const PixelRect place = covered_.value_or(PixelRect{});
  xcb_create_window(watch_, XCB_COPY_FROM_PARENT, cover_, Parent(),
                    static_cast<std::int16_t>(place.left), static_cast<std::int16_t>(place.top),
                    static_cast<std::uint16_t>(std::max(place.right - place.left, 1)),
                    static_cast<std::uint16_t>(std::max(place.bottom - place.top, 1)), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_DONT_PROPAGATE, values);
  SetMark(cover_, Mark::Cover);
  const std::uint32_t beneath[] = {windows_.Saver(), XCB_STACK_MODE_BELOW};
  xcb_configure_window(watch_, cover_, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
                       beneath);
  xcb_map_window(watch_, cover_);
  xcb_set_close_down_mode(watch_, XCB_CLOSE_DOWN_RETAIN_PERMANENT);
  xcb_flush(watch_);
  TellWatcherCover(cover_);
}

// Left by savers that died or closed before their successor said it held the screen; killing
// the client that made one takes down what the server kept of it. A saver still handing over is
// alive: the first kill only closes its connection, which leaves the cover kept as if it had died,
// and the second takes that down.
void ScreenHold::TakeDownOtherCovers() {
  for (std::uint32_t window : TopWindows(watch_, root_, overlay_)) {
    if (window == cover_ || MarkOf(window) != Mark::Cover) continue;
    xcb_kill_client(watch_, window);
    xcb_kill_client(watch_, window);
  }
}

void ScreenHold::DestroyCover() {
  if (watch_ == nullptr || cover_ == 0) return;
  xcb_destroy_window(watch_, cover_);
  xcb_set_close_down_mode(watch_, XCB_CLOSE_DOWN_DESTROY_ALL);
  cover_ = 0;
  // Answered, so done: requests still on their way when the connection closes may be dropped,
  // and the server would keep the cover.
  std::free(xcb_get_input_focus_reply(watch_, xcb_get_input_focus(watch_), nullptr));
}

ScreenHold::Mark ScreenHold::Successor() {
  // Once the toolkit's connection is gone, so is our window, and its id may name the successor's.
  const bool ownWindowGone = toolkit_ == nullptr || xcb_connection_has_error(toolkit_);
  Mark most = Mark::None;
  for (std::uint32_t window : TopWindows(watch_, root_, overlay_)) {
    if (window == windows_.Saver() && !ownWindowGone) continue;
    const Mark mark = MarkOf(window);
    if ((mark == Mark::Shown || mark == Mark::Holds) && Viewable(watch_, window)) {
      most = std::max(most, mark);
    }
  }
  return most;
}

// Keeps the window, and with it the keyboard focus, until a successor's window is up; then lets
// go of the grabs, which the successor is asking for every few milliseconds, and returns once it
// holds them. A key in between goes to the focus, still this window. False when none came.
// The saver's window is gone and the focus fell back to the root: until a successor shows, the
// focus and the grabs are the cover's, which passes no input on.
void ScreenHold::HoldOnCover() {
  if (watch_ == nullptr || cover_ == 0) return;
  xcb_set_input_focus(watch_, XCB_INPUT_FOCUS_POINTER_ROOT, cover_, XCB_CURRENT_TIME);
  xcb_grab_keyboard(watch_, 0, cover_, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  xcb_grab_pointer(watch_, 0, cover_, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE,
                   XCB_NONE, XCB_CURRENT_TIME);
  xcb_flush(watch_);
}

bool ScreenHold::HandOver() {
  if (watch_ == nullptr) return true;
  const auto deadline = std::chrono::steady_clock::now() + kHandOverLimit;
  bool released = false;
  // The toolkit's connection was taken away (xkill): the saver's window and grabs went with it.
  if (toolkit_ != nullptr && xcb_connection_has_error(toolkit_)) HoldOnCover();
  while (std::chrono::steady_clock::now() < deadline && !xcb_connection_has_error(watch_)) {
    const Mark successor = Successor();
    if (successor == Mark::Holds) return true;
    if (successor == Mark::Shown && !released) {
      for (xcb_connection_t* c : {toolkit_, watch_}) {
        if (c == nullptr) continue;
        xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
        xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
        xcb_flush(c);
      }
      released = true;
    }
    Restack();
    xcb_flush(watch_);
    std::this_thread::sleep_for(kHandOverPoll);
  }
  // A successor that killed our connection took our cover down: it holds the screen.
  return xcb_connection_has_error(watch_) != 0;
}

void ScreenHold::TakeFocus() {
  if (watch_ == nullptr) return;
  const std::vector<std::uint32_t> above = windows_.OwnWindowsAbove();
  const std::uint32_t target = above.empty() ? windows_.Saver() : above.back();
  const auto focus =
      OwnReply(xcb_get_input_focus_reply(watch_, xcb_get_input_focus(watch_), nullptr));
  // Should the window go (a death that nothing here sees), the focus goes to no window and the
  // keys with it, rather than to the root and whoever listens there.
  if (!focus || (focus->focus == target && focus->revert_to == XCB_INPUT_FOCUS_NONE)) return;
  xcb_set_input_focus(watch_, XCB_INPUT_FOCUS_NONE, target, XCB_CURRENT_TIME);
}

}  // namespace kaleidra
