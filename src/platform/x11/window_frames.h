#pragma once
// What the window manager puts around a top-level window: the frame's extents, asked for before a
// window is mapped so that it can be placed by its outer edges, and the Motif hints that say which
// frame functions and decorations a window has. Every call takes the connection the window was
// made on.

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>

namespace kaleidra {

struct FrameEdges {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct MotifHints {
  std::uint32_t functions = 0;
  std::uint32_t decorations = 0;
};

// _NET_REQUEST_FRAME_EXTENTS for a window not mapped yet; waits up to a moment for the window
// manager's answer. No edges without a window manager; nullopt when it did not answer in time.
std::optional<FrameEdges> RequestFrameExtents(xcb_connection_t* c, std::uint32_t window);
// _NET_FRAME_EXTENTS as the window carries it now; nullopt when it carries none.
std::optional<FrameEdges> FrameExtents(xcb_connection_t* c, std::uint32_t window);
void SetMotifHints(xcb_connection_t* c, std::uint32_t window, const MotifHints& hints);
// Asks the window manager to take the window out of its maximised state, also where it never said
// the window was in it.
void RequestUnmaximise(xcb_connection_t* c, std::uint32_t window);
// The window whose _NET_FRAME_EXTENTS the event says changed, if it says so.
std::optional<std::uint32_t> FrameExtentsChangedOn(const xcb_generic_event_t& event,
                                                   std::uint32_t extentsAtom);

}  // namespace kaleidra
