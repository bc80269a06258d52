/*
 * Speaks raw xcb on the connection Qt already holds to read or request a window's frame extents,
 * set its Motif hints and take it out of the maximised state. The public functions first fetch
 * that connection and return early without one, so callers need no platform check. Requests to the
 * window manager are client messages sent to the root window, while extents and hints are
 * properties of the window itself. RequestFrameExtents blocks its caller while it polls for the
 * answer; FrameExtentsWatch hears of later changes through a native event filter on the
 * application.
 */
#include "platform/qt/x11_frames.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <cstring>

#include "platform/x11/xcb_replies.h"

namespace kaleidra {
namespace {

xcb_connection_t* Connection() {
  // Null before the QGuiApplication exists, and on other platforms, where Qt offers no X11
  // interface.
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  // Waits for the server on each call, as nothing is cached here. An unknown name is created
  // (only_if_exists is 0), so XCB_ATOM_NONE is left to mean a failed request.
  auto reply = OwnReply(xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
      nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The X window the widget is now: showing a window whose flags changed while it was hidden gives
// it a new native window, which the widget's own id does not follow.
xcb_window_t WindowOf(QWidget& widget) {
  // Before the widget has a QWindow, winId() creates the native window, so there is an id to use
  // even ahead of the first show.
  QWindow* native = widget.windowHandle();
  return static_cast<xcb_window_t>(native != nullptr ? native->winId() : widget.winId());
}

xcb_window_t RootOf(xcb_connection_t* connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

std::optional<QMargins> ReadExtents(xcb_connection_t* connection, xcb_window_t window) {
  const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
  auto reply = OwnReply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4),
      nullptr));
  // An absent property comes back with format 0 and is turned away here. Four 32-bit values make
  // 16 bytes; with fewer, v[3] would read past the value.
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) {
    return std::nullopt;
  }
  // left, right, top, bottom
  const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  // QMargins takes left, top, right, bottom, so the middle two change places: 4, 5, 30, 6 becomes
  // QMargins(4, 30, 5, 6).
  return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                  static_cast<int>(v[3]));
}

// A window manager answers within a few milliseconds; one that never does must not hold up the
// window for long.
constexpr int kAnswerWaitMs = 250;

bool WindowManagerRuns(xcb_connection_t* connection) {
  const xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
  auto reply = OwnReply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, RootOf(connection), check, XCB_ATOM_WINDOW, 0, 1),
      nullptr));
  // One window id is 4 bytes, and an absent property has length 0.
  return reply && xcb_get_property_value_length(reply.get()) == 4;
}

}  // namespace

std::optional<QMargins> FrameExtents(QWidget& window) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return std::nullopt;
  return ReadExtents(connection, WindowOf(window));
}

std::optional<QMargins> RequestFrameExtents(QWidget& window) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return std::nullopt;
  // Without a window manager nothing frames the window.
  if (!WindowManagerRuns(connection)) return QMargins();
  // Looked up once, so that the request and every poll name the same native window.
  const auto id = WindowOf(window);
  xcb_client_message_event_t request = {};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = id;
  request.type = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
  // Window managers select substructure redirection on the root window, so an event sent there
  // with these masks reaches them.
  xcb_send_event(connection, 0, RootOf(connection),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&request));
  xcb_flush(connection);
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < kAnswerWaitMs) {
    // Extents already on the window end the wait on the first pass. The time is checked only
    // between passes, so the last one may run a little past the limit.
    if (auto extents = ReadExtents(connection, id)) return extents;
    QThread::msleep(5);
  }
  return std::nullopt;
}

void SetMotifHints(QWidget& window, const MotifHints& hints) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  // These flag bits mark the functions and decorations fields as set, so a 0 in either is a stated
  // value and not an omission.
  constexpr std::uint32_t kFunctionsAndDecorations = 0x3;
  const std::uint32_t value[5] = {kFunctionsAndDecorations, hints.functions, hints.decorations, 0,
                                  0};
  const xcb_atom_t motif = Atom(connection, "_MOTIF_WM_HINTS");
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, WindowOf(window), motif, motif, 32, 5,
                      value);
  // No reply is awaited, so without the flush the change could stay in xcb's output buffer.
  xcb_flush(connection);
}

void RequestUnmaximise(QWidget& window) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  constexpr std::uint32_t kRemove = 0;
  constexpr std::uint32_t kFromApplication = 1;
  xcb_client_message_event_t request = {};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = WindowOf(window);
  request.type = Atom(connection, "_NET_WM_STATE");
  request.data.data32[0] = kRemove;
  // One message can name two states, so both directions are dropped together.
  request.data.data32[1] = Atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
  request.data.data32[2] = Atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
  request.data.data32[3] = kFromApplication;
  xcb_send_event(connection, 0, RootOf(connection),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&request));
  xcb_flush(connection);
}

FrameExtentsWatch::FrameExtentsWatch(std::function<void(std::uint32_t)> changed)
    : changed_(std::move(changed)) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  // Kept so that the filter compares numbers instead of asking the server per event; a nonzero
  // value also tells the destructor to remove the filter.
  atom_ = Atom(connection, "_NET_FRAME_EXTENTS");
  QCoreApplication::instance()->installNativeEventFilter(this);
}

FrameExtentsWatch::~FrameExtentsWatch() {
  // The watch may outlive the application object, which then has no filter list to leave.
  if (atom_ != 0 && QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeNativeEventFilter(this);
  }
}

bool FrameExtentsWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit only marks an event as sent by another client; masking it off lets those count
  // too.
  if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
  const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
  if (property->atom == atom_) changed_(property->window);
  // False passes the event on to Qt, also after the callback has run.
  return false;
}

}  // namespace kaleidra
