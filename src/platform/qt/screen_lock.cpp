#include "platform/qt/screen_lock.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/posix/saver_watcher.h"
#include "platform/x11/xcb_replies.h"

namespace kaleidra {
namespace {

// While a grab is refused or a window of ours is above the saver: often enough that a grab lost
// or refused comes back before a user could use it.
constexpr int kHoldIntervalMs = 100;
// Until the grabs are first held: a saver that takes over from another gets them within a few
// milliseconds of the other letting go, while the other still has the keyboard focus.
constexpr int kTakeOverIntervalMs = 2;
constexpr int kTakeOverPeriodMs = 5000;
// How long a closing saver waits for its successor to hold the screen; past that it leaves the
// cover for the next saver and lets its watcher start one.
constexpr auto kHandOverLimit = std::chrono::seconds(5);
constexpr auto kHandOverPoll = std::chrono::milliseconds(1);

xcb_connection_t* QtConnection() {
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->connection() : nullptr;
}

void RaiseToTop(xcb_connection_t* c, std::uint32_t window) {
  const std::uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
}

std::vector<std::uint32_t> ChildrenOf(xcb_connection_t* c, std::uint32_t window) {
  const auto tree = OwnReply(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
  if (!tree) return {};
  const xcb_window_t* first = xcb_query_tree_children(tree.get());
  return {first, first + xcb_query_tree_children_length(tree.get())};
}

bool Viewable(xcb_connection_t* c, std::uint32_t window) {
  const auto attributes =
      OwnReply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
  return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

}  // namespace

ScreenLock::ScreenLock(QWidget& window, std::function<void()> onScreensChanged,
                       std::function<void()> onDestroyed)
    : window_(window),
      onScreensChanged_(std::move(onScreensChanged)),
      onDestroyed_(std::move(onDestroyed)),
      qt_(QtConnection()) {
  // Queued, so that the handlers see the monitors once Qt has taken in the whole change.
  for (QScreen* screen : QGuiApplication::screens()) FollowScreen(screen);
  QObject::connect(
      qGuiApp, &QGuiApplication::screenAdded, this,
      [this](QScreen* screen) {
        FollowScreen(screen);
        onScreensChanged_();
      },
      Qt::QueuedConnection);
  QObject::connect(
      qGuiApp, &QGuiApplication::screenRemoved, this, [this] { onScreensChanged_(); },
      Qt::QueuedConnection);
  QObject::connect(
      qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this] { onScreensChanged_(); },
      Qt::QueuedConnection);
  if (qt_ == nullptr) return;
  int screenNumber = 0;
  watch_ = xcb_connect(nullptr, &screenNumber);
  const xcb_screen_t* screen =
      xcb_connection_has_error(watch_) ? nullptr : ScreenNumbered(watch_, screenNumber);
  if (screen == nullptr) {
    xcb_disconnect(watch_);
    watch_ = nullptr;
  } else {
    screenNumber_ = screenNumber;
    root_ = screen->root;
    black_ = screen->black_pixel;
    const auto atom = OwnReply(xcb_intern_atom_reply(
        watch_, xcb_intern_atom(watch_, 0, sizeof kSaverMarkName - 1, kSaverMarkName), nullptr));
    mark_ = atom ? atom->atom : static_cast<std::uint32_t>(XCB_ATOM_NONE);
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(watch_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(watch_);
    serverEvents_ =
        std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(watch_), QSocketNotifier::Read);
    QObject::connect(serverEvents_.get(), &QSocketNotifier::activated, this,
                     [this] { Hold(Restacking::Check); });
  }
  QObject::connect(&holdTimer_, &QTimer::timeout, this, [this] { Hold(Restacking::OnEvents); });
  sinceStart_.start();
  holdTimer_.start(kTakeOverIntervalMs);
  QCoreApplication::instance()->installNativeEventFilter(this);
}

bool ScreenLock::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  const int type = event->response_type & 0x7F;
  const bool ungrabbed =
      type == XCB_LEAVE_NOTIFY &&
      reinterpret_cast<const xcb_leave_notify_event_t*>(event)->mode == XCB_NOTIFY_MODE_UNGRAB;
  // Not from inside Qt's event handling: the next round makes requests on Qt's connection.
  if (ungrabbed || type == XCB_FOCUS_OUT) {
    QTimer::singleShot(0, this, [this] { Hold(Restacking::Check); });
  }
  return false;
}

ScreenLock::~ScreenLock() {
  QCoreApplication::instance()->removeNativeEventFilter(this);
  holdTimer_.stop();
  serverEvents_.reset();
  const bool handedOver = !handOver_ || HandOver();
  // A successor that never came: the cover stays, and the watcher starts another.
  if (locked_ && handedOver) TellWatcherSettled();
  if (handedOver) DestroyCover();
  if (watch_ != nullptr) xcb_disconnect(watch_);
  if (qt_ != nullptr) {
    xcb_ungrab_keyboard(qt_, XCB_CURRENT_TIME);
    xcb_ungrab_pointer(qt_, XCB_CURRENT_TIME);
    xcb_flush(qt_);
  }
}

void ScreenLock::SetLocked(bool locked) {
  locked_ = locked;
  if (locked) TellWatcherLocked();
}

void ScreenLock::FollowScreen(QScreen* screen) {
  // A monitor added, removed or resized beside this one changes the geometry around them all.
  for (const auto signal : {&QScreen::geometryChanged, &QScreen::virtualGeometryChanged}) {
    QObject::connect(
        screen, signal, this, [this] { onScreensChanged_(); }, Qt::QueuedConnection);
  }
}

void ScreenLock::Cover(const QRect& rect) {
  covered_ = rect;
  window_.setFixedSize(rect.size());
  window_.move(rect.topLeft());
  if (cover_ != 0) {
    const std::uint32_t place[] = {
        static_cast<std::uint32_t>(rect.x()), static_cast<std::uint32_t>(rect.y()),
        static_cast<std::uint32_t>(rect.width()), static_cast<std::uint32_t>(rect.height())};
    xcb_configure_window(watch_, cover_,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         place);
    xcb_flush(watch_);
  }
}

void ScreenLock::Shown() {
  if (watch_ != nullptr && !marked_) CoverOtherScreens();
  Hold(Restacking::Check);
  // Once the events run, the set-up's hide and show are over: a saver handing over to this one
  // lets go of the grabs only then, when no hide can send the focus back to the root.
  if (watch_ != nullptr && !marked_) {
    marked_ = true;
    QTimer::singleShot(0, this, [this] {
      SetMark(SaverId(), Mark::Shown);
      xcb_flush(watch_);
    });
  }
}

void ScreenLock::Hold(Restacking restacking) {
  if (qt_ == nullptr) return;
  if (TakeServerEvents()) restacking = Restacking::Check;
  bool settled = false;
  if (window_.isVisible()) {
    if (restacking == Restacking::Check) Restack();
    // A popup of Qt's (a text box's menu) holds the grabs itself while it is open.
    if (QApplication::activePopupWidget() == nullptr) {
      const Grabs grabs = Grab();
      ReportGrabs(grabs);
      // Without the keyboard grab the keys go to whoever holds it, wherever the focus is; and a
      // saver that takes over from this one must not have to fight it for the focus.
      if (grabs == Grabs::Held) {
        TakeFocus();
        if (!heldOnce_) FirstHeld();
      }
      settled = grabs == Grabs::Held && OwnWindowsAbove().empty();
    }
  }
  // Held with nothing of ours above: only the server's events can change that, and they bring
  // the next round, so a saver at rest stays asleep between batches.
  const int interval = !heldOnce_ && sinceStart_.elapsed() < kTakeOverPeriodMs ? kTakeOverIntervalMs
                                                                               : kHoldIntervalMs;
  if (settled) {
    holdTimer_.stop();
  } else if (!holdTimer_.isActive() || holdTimer_.interval() != interval) {
    holdTimer_.start(interval);
  }
  // The replies above may have brought events that the socket will not announce again.
  if (TakeServerEvents() && window_.isVisible()) Restack();
  if (watch_ != nullptr) xcb_flush(watch_);
}

ScreenLock::Grabs ScreenLock::Grab() {
  const std::uint32_t saver = SaverId();
  const std::uint16_t pointerEvents = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                      XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW |
                                      XCB_EVENT_MASK_POINTER_MOTION;
  const auto keyboard = OwnReply(xcb_grab_keyboard_reply(
      qt_,
      xcb_grab_keyboard(qt_, 1, saver, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
      nullptr));
  const auto pointer = OwnReply(xcb_grab_pointer_reply(
      qt_,
      xcb_grab_pointer(qt_, 1, saver, pointerEvents, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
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

void ScreenLock::ReportGrabs(Grabs grabs) {
  const bool refused = grabs == Grabs::Refused;
  if (grabs == Grabs::NotYet || refused == refusalReported_) return;
  refusalReported_ = refused;
  if (!locked_) return;
  std::fputs(refused ? "kaleidra: another program holds the keyboard or the pointer; the screen "
                       "stays covered and the saver keeps asking for them\n"
                     : "kaleidra: the keyboard and the pointer are held again\n",
             stderr);
}

bool ScreenLock::TakeServerEvents() {
  if (watch_ == nullptr) return false;
  bool any = false;
  while (xcb_generic_event_t* event = xcb_poll_for_event(watch_)) {
    Handle(*event);
    std::free(event);
    any = true;
  }
  return any;
}

void ScreenLock::Handle(const xcb_generic_event_t& event) {
  const std::uint32_t saver = SaverId();
  switch (event.response_type & 0x7F) {
    case XCB_UNMAP_NOTIFY: {
      const auto& unmap = reinterpret_cast<const xcb_unmap_notify_event_t&>(event);
      if (unmap.window != saver || !window_.isVisible()) return;
      // Mapped again past the window manager, even if someone took that away while it was up.
      const std::uint32_t overrideRedirect = 1;
      xcb_change_window_attributes(watch_, saver, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
      xcb_map_window(watch_, saver);
      return;
    }
    case XCB_REPARENT_NOTIFY: {
      const auto& reparent = reinterpret_cast<const xcb_reparent_notify_event_t&>(event);
      if (reparent.window == saver && reparent.parent != root_) {
        xcb_reparent_window(watch_, saver, root_, static_cast<std::int16_t>(covered_.x()),
                            static_cast<std::int16_t>(covered_.y()));
      }
      return;
    }
    case XCB_CONFIGURE_NOTIFY: {
      const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
      if (configure.window != saver || covered_.isNull()) return;
      if (configure.x != covered_.x() || configure.y != covered_.y() ||
          configure.width != covered_.width() || configure.height != covered_.height() ||
          configure.border_width != 0) {
        const std::uint32_t place[] = {static_cast<std::uint32_t>(covered_.x()),
                                       static_cast<std::uint32_t>(covered_.y()),
                                       static_cast<std::uint32_t>(covered_.width()),
                                       static_cast<std::uint32_t>(covered_.height()), 0};
        xcb_configure_window(watch_, saver,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT | XCB_CONFIG_WINDOW_BORDER_WIDTH,
                             place);
      }
      return;
    }
    case XCB_DESTROY_NOTIFY: {
      const auto& destroy = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
      if (destroy.window != saver) return;
      HoldOnCover();
      onDestroyed_();
      return;
    }
    default:
      return;
  }
}

// Each other X screen of the display gets a plain black window over all of it, which holds
// nothing but its place at the top. Made on the cover's connection, it lasts as long as the cover.
void ScreenLock::CoverOtherScreens() {
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(watch_));
  for (int number = 0; it.rem; ++number, xcb_screen_next(&it)) {
    if (number == screenNumber_) continue;
    const xcb_screen_t& screen = *it.data;
    const std::uint32_t window = xcb_generate_id(watch_);
    const std::uint32_t values[] = {screen.black_pixel, 1};
    xcb_create_window(watch_, XCB_COPY_FROM_PARENT, window, screen.root, 0, 0,
                      screen.width_in_pixels, screen.height_in_pixels, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(watch_, window);
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(watch_, screen.root, XCB_CW_EVENT_MASK, &mask);
    otherScreens_.push_back({screen.root, window});
  }
}

void ScreenLock::RestackOtherScreens() {
  for (const OtherScreen& other : otherScreens_) {
    const std::vector<std::uint32_t> children = ChildrenOf(watch_, other.root);
    if (!children.empty() && children.back() != other.window) RaiseToTop(watch_, other.window);
  }
}

void ScreenLock::Restack() {
  if (watch_ == nullptr) return;
  RestackOtherScreens();
  const auto tree = OwnReply(xcb_query_tree_reply(watch_, xcb_query_tree(watch_, root_), nullptr));
  if (!tree) return;
  const xcb_window_t* first = xcb_query_tree_children(tree.get());
  const xcb_window_t* last = first + xcb_query_tree_children_length(tree.get());
  std::vector<std::uint32_t> wanted{SaverId()};
  if (cover_ != 0) wanted.insert(wanted.begin(), cover_);
  const std::vector<std::uint32_t> above = OwnWindowsAbove();
  wanted.insert(wanted.end(), above.begin(), above.end());
  // The top of the stack, from the cover up, must be the cover, the saver and then our windows in
  // order. Another saver of this program (a relaunch that is taking over) and its cover are left
  // where they are, or the two would raise themselves over each other for ever.
  const xcb_window_t* saver = std::find(first, last, wanted.front());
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

bool ScreenLock::HoldsScreenElsewhere(std::uint32_t window) { return MarkOf(window) != Mark::None; }

ScreenLock::Mark ScreenLock::MarkOf(std::uint32_t window) {
  const auto mark = OwnReply(xcb_get_property_reply(
      watch_, xcb_get_property(watch_, 0, window, mark_, XCB_ATOM_CARDINAL, 0, 1), nullptr));
  if (!mark || mark->type != XCB_ATOM_CARDINAL || xcb_get_property_value_length(mark.get()) != 4) {
    return Mark::None;
  }
  const std::uint32_t value =
      *static_cast<const std::uint32_t*>(xcb_get_property_value(mark.get()));
  return value >= 1 && value <= 3 ? static_cast<Mark>(value) : Mark::Shown;
}

void ScreenLock::SetMark(std::uint32_t window, Mark mark) {
  const auto value = static_cast<std::uint32_t>(mark);
  xcb_change_property(watch_, XCB_PROP_MODE_REPLACE, window, mark_, XCB_ATOM_CARDINAL, 32, 1,
                      &value);
}

void ScreenLock::FirstHeld() {
  heldOnce_ = true;
  if (watch_ == nullptr) return;
  if (locked_) RaiseCover();
  SetMark(SaverId(), Mark::Holds);
  TakeDownOtherCovers();
  xcb_flush(watch_);
}

// Black, past the window manager, just beneath the saver, and kept by the server when this
// process goes without taking it down.
void ScreenLock::RaiseCover() {
  cover_ = xcb_generate_id(watch_);
  // Input that comes to it once the saver has gone stops there, never reaching a client that
  // listens on the root window.
  const std::uint32_t stopped = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                XCB_EVENT_MASK_POINTER_MOTION;
  const std::uint32_t values[] = {black_, 1, stopped};
  xcb_create_window(watch_, XCB_COPY_FROM_PARENT, cover_, root_,
                    static_cast<std::int16_t>(covered_.x()),
                    static_cast<std::int16_t>(covered_.y()),
                    static_cast<std::uint16_t>(std::max(covered_.width(), 1)),
                    static_cast<std::uint16_t>(std::max(covered_.height(), 1)), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_DONT_PROPAGATE, values);
  SetMark(cover_, Mark::Cover);
  const std::uint32_t beneath[] = {SaverId(), XCB_STACK_MODE_BELOW};
  xcb_configure_window(watch_, cover_, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
                       beneath);
  xcb_map_window(watch_, cover_);
  xcb_set_close_down_mode(watch_, XCB_CLOSE_DOWN_RETAIN_PERMANENT);
  xcb_flush(watch_);
  TellWatcherCover(cover_);
}

// Left by savers that died or closed before their successor said it held the screen; killing
// the client that made one takes down what the server kept of it.
void ScreenLock::TakeDownOtherCovers() {
  for (std::uint32_t window : ChildrenOf(watch_, root_)) {
    if (window != cover_ && MarkOf(window) == Mark::Cover) xcb_kill_client(watch_, window);
  }
}

void ScreenLock::DestroyCover() {
  if (watch_ == nullptr || cover_ == 0) return;
  xcb_destroy_window(watch_, cover_);
  xcb_set_close_down_mode(watch_, XCB_CLOSE_DOWN_DESTROY_ALL);
  cover_ = 0;
  // Answered, so done: requests still on their way when the connection closes may be dropped,
  // and the server would keep the cover.
  std::free(xcb_get_input_focus_reply(watch_, xcb_get_input_focus(watch_), nullptr));
}

ScreenLock::Mark ScreenLock::Successor() {
  // Once Qt's connection is gone, so is our window, and its id may name the successor's.
  const bool ownWindowGone = qt_ == nullptr || xcb_connection_has_error(qt_);
  Mark most = Mark::None;
  for (std::uint32_t window : ChildrenOf(watch_, root_)) {
    if (window == SaverId() && !ownWindowGone) continue;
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
void ScreenLock::HoldOnCover() {
  if (watch_ == nullptr || cover_ == 0) return;
  xcb_set_input_focus(watch_, XCB_INPUT_FOCUS_POINTER_ROOT, cover_, XCB_CURRENT_TIME);
  xcb_grab_keyboard(watch_, 0, cover_, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  xcb_grab_pointer(watch_, 0, cover_, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE,
                   XCB_NONE, XCB_CURRENT_TIME);
  xcb_flush(watch_);
}

bool ScreenLock::HandOver() {
  if (watch_ == nullptr) return true;
  const auto deadline = std::chrono::steady_clock::now() + kHandOverLimit;
  bool released = false;
  // Qt's connection was taken away (xkill): the saver's window and grabs went with it.
  if (qt_ != nullptr && xcb_connection_has_error(qt_)) HoldOnCover();
  while (std::chrono::steady_clock::now() < deadline && !xcb_connection_has_error(watch_)) {
    const Mark successor = Successor();
    if (successor == Mark::Holds) return true;
    if (successor == Mark::Shown && !released) {
      for (xcb_connection_t* c : {qt_, watch_}) {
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

void ScreenLock::TakeFocus() {
  if (watch_ == nullptr) return;
  const std::vector<std::uint32_t> above = OwnWindowsAbove();
  const std::uint32_t target = above.empty() ? SaverId() : above.back();
  const auto focus =
      OwnReply(xcb_get_input_focus_reply(watch_, xcb_get_input_focus(watch_), nullptr));
  if (!focus || focus->focus == target) return;
  xcb_set_input_focus(watch_, XCB_INPUT_FOCUS_PARENT, target, XCB_CURRENT_TIME);
}

std::uint32_t ScreenLock::SaverId() const { return static_cast<std::uint32_t>(window_.winId()); }

std::vector<std::uint32_t> ScreenLock::OwnWindowsAbove() const {
  std::vector<std::uint32_t> windows;
  const QWindow* saver = window_.windowHandle();
  const QWindow* modal = QGuiApplication::modalWindow();
  for (const QWindow* window : QGuiApplication::topLevelWindows()) {
    if (window == saver || window == modal || !window->isVisible() || window->type() == Qt::Popup ||
        window->type() == Qt::ToolTip) {
      continue;
    }
    windows.push_back(static_cast<std::uint32_t>(window->winId()));
  }
  if (modal != nullptr && modal->isVisible()) {
    windows.push_back(static_cast<std::uint32_t>(modal->winId()));
  }
  return windows;
}

}  // namespace kaleidra
