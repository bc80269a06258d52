#include "platform/x11/x11_connection.h"

#include <cstring>

#include "platform/x11/composite_overlay.h"
#include "platform/x11/xcb_replies.h"

namespace kaleidra {
namespace {

constexpr std::uint32_t kLongestProperty = 4096;  // in 32-bit units

// WM_CLASS holds "instance\0class\0".
std::string ClassPart(const std::string& wmClass) {
  std::size_t end = wmClass.find('\0');
  if (end == std::string::npos) return {};
  std::string rest = wmClass.substr(end + 1);
  return rest.substr(0, rest.find('\0'));
}

}  // namespace

std::optional<std::uint32_t> XWindowId(NativeWindow window) {
  if (window == 0 || window > 0x1FFFFFFFu) return std::nullopt;
  return static_cast<std::uint32_t>(window);
}

X11Connection::X11Connection() {
  const ScreenConnection opened = ConnectToScreen();
  connection_ = opened.connection;
  screenNumber_ = opened.number;
  if (opened.screen != nullptr) root_ = opened.screen->root;
}

X11Connection::~X11Connection() {
  if (connection_) xcb_disconnect(connection_);
}

int X11Connection::FileDescriptor() const {
  return connection_ ? xcb_get_file_descriptor(connection_) : -1;
}

std::uint32_t X11Connection::Atom(const char* name) { return InternAtom(connection_, name); }

// The property's bytes; nullopt when the window has no such property (or no longer exists).
std::optional<std::string> X11Connection::Reply(xcb_get_property_cookie_t asked) {
  const auto reply = OwnReply(xcb_get_property_reply(connection_, asked, nullptr));
  if (!reply || reply->type == XCB_ATOM_NONE) return std::nullopt;
  const char* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
  return std::string(data, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

std::optional<std::string> X11Connection::Property(std::uint32_t window, std::uint32_t property,
                                                   std::uint32_t type) {
  if (property == XCB_ATOM_NONE) return std::nullopt;
  return Reply(xcb_get_property(connection_, 0, window, property, type, 0, kLongestProperty));
}

std::uint32_t X11Connection::Parent(std::uint32_t window) { return ParentOf(connection_, window); }

bool X11Connection::Exists(std::uint32_t window) {
  auto reply =
      OwnReply(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
  return reply != nullptr;
}

std::uint32_t X11Connection::ActiveWindow() {
  if (!connection_) return 0;
  // Asked with the atom, so that a desktop without a window manager costs no round of its own.
  const auto focusAsked = xcb_get_input_focus(connection_);
  std::optional<std::string> active = Property(root_, Atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
  auto focus = OwnReply(xcb_get_input_focus_reply(connection_, focusAsked, nullptr));
  if (active && active->size() >= 4) {
    std::uint32_t window = 0;
    std::memcpy(&window, active->data(), 4);
    if (window != 0) return window;
  }
  // None (0) and PointerRoot (1) name no window in front.
  if (!focus || focus->focus <= XCB_INPUT_FOCUS_POINTER_ROOT || focus->focus == root_) return 0;
  return focus->focus;
}

std::string X11Connection::ClassOf(std::uint32_t window) {
  if (!connection_) return {};
  // A focus on a subwindow names its top-level window's class; the walk stops at the root.
  for (int depth = 0; window != 0 && window != root_ && depth < 64; ++depth) {
    if (std::optional<std::string> wmClass = Property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING)) {
      return ClassPart(*wmClass);
    }
    window = Parent(window);
  }
  return {};
}

// _NET_WM_NAME where a window has it, else WM_NAME; the titles of all asked at once.
std::uint32_t X11Connection::FirstTitled(const std::vector<std::uint32_t>& windows,
                                         std::string_view title) {
  if (windows.empty()) return 0;
  const std::uint32_t netName = Atom("_NET_WM_NAME");
  const std::uint32_t utf8 = Atom("UTF8_STRING");
  std::vector<xcb_get_property_cookie_t> asked;
  for (const std::uint32_t window : windows) {
    asked.push_back(xcb_get_property(connection_, 0, window, netName, utf8, 0, kLongestProperty));
    asked.push_back(xcb_get_property(connection_, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0,
                                     kLongestProperty));
  }
  std::uint32_t found = 0;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    // Both answers are taken, found or not, so that none is left waiting on the connection.
    const auto named = Reply(asked[2 * i]);
    const auto plain = Reply(asked[2 * i + 1]);
    if (found == 0 && named.value_or(plain.value_or("")) == title) found = windows[i];
  }
  return found;
}

// A locked saver keeps its windows in the overlay: looked into only when the root's tree has no
// such window, since holding the overlay for a moment maps it when no one else holds it.
std::uint32_t X11Connection::FindByClassAndTitle(std::string_view className,
                                                 std::string_view title) {
  if (!connection_ || className.empty()) return 0;
  if (const std::uint32_t found = FindBeneath(root_, className, title); found != 0) return found;
  const std::uint32_t overlay = HoldOverlay(connection_, root_);
  if (overlay == 0) return 0;
  const std::uint32_t found = FindBeneath(overlay, className, title);
  ReleaseOverlay(connection_, root_);
  return found;
}

// A level of the tree at a time, every question of a level asked before the first answer is
// awaited: a desktop's windows, frames and their parts run into thousands, and a round of the
// server's for each window cost a start under a window manager the better part of a second.
std::uint32_t X11Connection::FindBeneath(std::uint32_t top, std::string_view className,
                                         std::string_view title) {
  std::vector<std::uint32_t> level = ChildrenOf(connection_, top);
  while (!level.empty()) {
    std::vector<xcb_get_property_cookie_t> classes;
    std::vector<xcb_query_tree_cookie_t> trees;
    for (const std::uint32_t window : level) {
      classes.push_back(xcb_get_property(connection_, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
                                         0, kLongestProperty));
      trees.push_back(xcb_query_tree(connection_, window));
    }
    std::vector<std::uint32_t> sameClass;
    std::vector<std::uint32_t> next;
    for (std::size_t i = 0; i < level.size(); ++i) {
      if (const auto wmClass = Reply(classes[i]); wmClass && ClassPart(*wmClass) == className) {
        sameClass.push_back(level[i]);
      }
      if (const auto tree = OwnReply(xcb_query_tree_reply(connection_, trees[i], nullptr))) {
        const xcb_window_t* first = xcb_query_tree_children(tree.get());
        next.insert(next.end(), first, first + xcb_query_tree_children_length(tree.get()));
      }
    }
    if (const std::uint32_t window = FirstTitled(sameClass, title)) return window;
    level = std::move(next);
  }
  return 0;
}

// Both asked before either answer is awaited: one round of the server's, which a start pays
// several times over for the root.
std::optional<PixelRect> X11Connection::Rect(NativeWindow window) {
  std::optional<std::uint32_t> id = XWindowId(window);
  if (!connection_ || !id) return std::nullopt;
  const auto geometryAsked = xcb_get_geometry(connection_, *id);
  const auto originAsked = xcb_translate_coordinates(connection_, *id, root_, 0, 0);
  auto geometry = OwnReply(xcb_get_geometry_reply(connection_, geometryAsked, nullptr));
  xcb_generic_error_t* gone = nullptr;
  auto origin = OwnReply(xcb_translate_coordinates_reply(connection_, originAsked, &gone));
  std::free(gone);
  if (!geometry || !origin) return std::nullopt;
  return PixelRect{origin->dst_x, origin->dst_y, origin->dst_x + geometry->width,
                   origin->dst_y + geometry->height};
}

bool X11Connection::WatchDestruction(NativeWindow window) {
  std::optional<std::uint32_t> id = XWindowId(window);
  if (!connection_ || !id) return false;
  const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_generic_error_t* error = xcb_request_check(
      connection_,
      xcb_change_window_attributes_checked(connection_, *id, XCB_CW_EVENT_MASK, &mask));
  if (error) {
    std::free(error);
    return false;
  }
  // Destroyed between the check and the request: the server said nothing, so ask once more.
  return Exists(*id);
}

X11Connection::WatchedChanges X11Connection::TakeChanges() {
  WatchedChanges changes;
  if (!connection_) return changes;
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
    const auto type = event->response_type & 0x7F;
    if (type == XCB_DESTROY_NOTIFY) {
      changes.destroyed.push_back(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
    }
    if (type == XCB_CONFIGURE_NOTIFY) {
      const auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
      std::erase_if(changes.resized,
                    [configure](const Resized& r) { return r.window == configure->window; });
      changes.resized.push_back({configure->window, configure->width, configure->height});
    }
    std::free(event);
  }
  return changes;
}

}  // namespace kaleidra
