#pragma once
// kaleidra as an xscreensaver hack: the saver's batches painted into a window the daemon owns.

#include <cstdint>
#include <optional>

namespace kaleidra {

// Paints into the window (the root window when there is none) until the window is destroyed or
// a SIGTERM or SIGHUP comes; the exit status. Needs a display.
int RunHack(std::optional<std::uint32_t> window, char* programName);

}  // namespace kaleidra
