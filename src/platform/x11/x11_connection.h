#pragma once
// What the program asks of the X server directly: the window in front and its class, a window
// found by class and title among all windows, a window's place on the screen, and notice of a
// window's destruction. A connection of its own, so it works whatever Qt's platform is; without
// a display every answer is "no window".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

struct xcb_connection_t;

namespace kaleidra {

class X11Connection {
 public:
  X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;
  ~X11Connection();

  bool Connected() const { return connection_ != nullptr; }
  // For a notifier on the server's events; -1 without a connection.
  int FileDescriptor() const;

  // _NET_ACTIVE_WINDOW, or the input focus where no window manager keeps it; 0 for none.
  std::uint32_t ActiveWindow();
  // The class part of WM_CLASS, from the window or its nearest ancestor that has one.
  std::string ClassOf(std::uint32_t window);
  // A window of that class titled exactly so (_NET_WM_NAME, else WM_NAME), or 0.
  std::uint32_t FindByClassAndTitle(std::string_view className, std::string_view title);
  // The window's rectangle in root (screen) pixels; nullopt when it does not exist.
  std::optional<PixelRect> Rect(NativeWindow window);
  // The whole X screen, whatever its monitors; nullopt without a connection.
  std::optional<PixelRect> RootRect() { return Rect(root_); }
  // Asks to be told when the window is destroyed or resized; false when it does not exist.
  bool WatchDestruction(NativeWindow window);
  struct Resized {
    std::uint32_t window;
    int width, height;
  };
  struct WatchedChanges {
    std::vector<std::uint32_t> destroyed;
    std::vector<Resized> resized;  // the last size of each, in the order they came
  };
  // What happened to the watched windows since the last call.
  WatchedChanges TakeChanges();

 private:
  std::uint32_t Atom(const char* name);
  std::optional<std::string> Property(std::uint32_t window, std::uint32_t property,
                                      std::uint32_t type);
  std::uint32_t Parent(std::uint32_t window);
  std::uint32_t FindBeneath(std::uint32_t top, std::string_view className, std::string_view title);
  std::string TitleOf(std::uint32_t window);
  bool Exists(std::uint32_t window);

  xcb_connection_t* connection_ = nullptr;
  std::uint32_t root_ = 0;
};

// An X window id fits 29 bits; anything else names no window.
std::optional<std::uint32_t> XWindowId(NativeWindow window);

}  // namespace kaleidra
