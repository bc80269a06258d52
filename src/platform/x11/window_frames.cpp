/*
 * Asks the window manager for a window's frame and state through properties and client messages,
 * all on the caller's connection. Requests go to the root window, and the answer to a frame
 * request is read by polling the property on the window, so the connection's event queue is left
 * alone. Nothing is kept between calls.
 */
#include "platform/x11/window_frames.h"

#include <chrono>
#include <thread>

#include "platform/x11/xcb_replies.h"

namespace kaleidra {
namespace {

// A window manager answers within a few milliseconds; one that never does must not hold up the
// window for long.
constexpr auto kAnswerWait = std::chrono::milliseconds(250);
constexpr auto kAnswerPoll = std::chrono::milliseconds(5);

xcb_window_t RootOf(xcb_connection_t* c) {
  return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

bool WindowManagerRuns(xcb_connection_t* c) {
  const std::uint32_t check = InternAtom(c, "_NET_SUPPORTING_WM_CHECK");
  auto reply = OwnReply(xcb_get_property_reply(
      c, xcb_get_property(c, 0, RootOf(c), check, XCB_ATOM_WINDOW, 0, 1), nullptr));
  // A property that is not set still yields a reply, of length 0; one window id makes 4 bytes.
  return reply && xcb_get_property_value_length(reply.get()) == 4;
}

// The root's substructure masks are what a window manager selects, so the event reaches it. The
// flush matters because callers may send nothing more for a while.
void SendToWindowManager(xcb_connection_t* c, const xcb_client_message_event_t& request) {
  xcb_send_event(c, 0, RootOf(c),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&request));
  xcb_flush(c);
}

}  // namespace

std::optional<FrameEdges> FrameExtents(xcb_connection_t* c, std::uint32_t window) {
  const std::uint32_t extents = InternAtom(c, "_NET_FRAME_EXTENTS");
  auto reply = OwnReply(xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
  // Four 32-bit values make 16 bytes; anything else counts as no answer yet.
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) {
    return std::nullopt;
  }
  // left, right, top, bottom
  const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  // The property's order differs from the struct's: 1, 2, 24, 3 becomes left 1, top 24, right 2,
  // bottom 3.
  return FrameEdges{static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                    static_cast<int>(v[3])};
}

std::optional<FrameEdges> RequestFrameExtents(xcb_connection_t* c, std::uint32_t window) {
  // Without a window manager nothing frames the window.
  if (!WindowManagerRuns(c)) return FrameEdges{};
  xcb_client_message_event_t request = {};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = window;
  request.type = InternAtom(c, "_NET_REQUEST_FRAME_EXTENTS");
  SendToWindowManager(c, request);
  const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
  while (std::chrono::steady_clock::now() < deadline) {
    // Looks before it sleeps, so extents already on the window cost no wait.
    if (auto extents = FrameExtents(c, window)) return extents;
    std::this_thread::sleep_for(kAnswerPoll);
  }
  return std::nullopt;
}

// The first word flags which fields count: functions and decorations here, so the two trailing
// zeros are ignored.
void SetMotifHints(xcb_connection_t* c, std::uint32_t window, const MotifHints& hints) {
  constexpr std::uint32_t kFunctionsAndDecorations = 0x3;
  const std::uint32_t value[5] = {kFunctionsAndDecorations, hints.functions, hints.decorations, 0,
                                  0};
  const std::uint32_t motif = InternAtom(c, "_MOTIF_WM_HINTS");
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, motif, motif, 32, 5, value);
  xcb_flush(c);
}

void RequestUnmaximise(xcb_connection_t* c, std::uint32_t window) {
  constexpr std::uint32_t kRemove = 0;
  constexpr std::uint32_t kFromApplication = 1;
  xcb_client_message_event_t request = {};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = window;
  request.type = InternAtom(c, "_NET_WM_STATE");
  // One message carries both directions, so the window leaves them together.
  request.data.data32[0] = kRemove;
  request.data.data32[1] = InternAtom(c, "_NET_WM_STATE_MAXIMIZED_VERT");
  request.data.data32[2] = InternAtom(c, "_NET_WM_STATE_MAXIMIZED_HORZ");
  request.data.data32[3] = kFromApplication;
  SendToWindowManager(c, request);
}

std::optional<std::uint32_t> FrameExtentsChangedOn(const xcb_generic_event_t& event,
                                                   std::uint32_t extentsAtom) {
  // The mask drops the bit that marks an event sent by a client. A deletion of the property is
  // reported as a change too, so the value has to be read anew.
  if ((event.response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return std::nullopt;
  const auto& property = reinterpret_cast<const xcb_property_notify_event_t&>(event);
  if (property.atom != extentsAtom) return std::nullopt;
  return property.window;
}

}  // namespace kaleidra
