#pragma once
// The Composite extension's overlay window stands above every other window of its screen,
// override-redirect popups included, for as long as some client holds it; the server leaves it out
// of the root's tree. A saver keeps its windows inside it, so that no popup, however many are
// mapped one after another, comes between them and the user.

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

namespace kaleidra {

// Gets the overlay of the screen with that root and holds it until the connection lets go (a
// connection whose resources the server keeps holds it on); 0 where the server lacks Composite.
std::uint32_t HoldOverlay(xcb_connection_t* c, std::uint32_t root);
void ReleaseOverlay(xcb_connection_t* c, std::uint32_t root);
// A compositing manager gives the overlay an empty input shape, so that clicks reach the windows
// it composites; that also takes them from the windows inside. TakeInput gives the overlay its
// whole area again, PassInputOn the empty shape back.
void TakeInput(xcb_connection_t* c, std::uint32_t overlay);
void PassInputOn(xcb_connection_t* c, std::uint32_t overlay);
// Where savers of ours keep their windows: the root's children, then the overlay's (none where
// the overlay is 0).
std::vector<std::uint32_t> TopWindows(xcb_connection_t* c, std::uint32_t root,
                                      std::uint32_t overlay);

}  // namespace kaleidra
