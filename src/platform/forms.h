#pragma once
// Windows made from layout tables, their controls by name, and the events they raise.
//
// Rules every backend keeps:
// - Events are delivered one at a time on the user-interface thread.
// - Setting a control's value, text or caption from code raises no event; the portable code
//   raises Click itself where the program's behaviour calls for it.
// - A window may be unloaded inside one of its own handlers; the backend must not touch the
//   handler object or the Window again after Unload has run.
// - A close from outside (close box, window manager, WM_CLOSE, SIGTERM, destruction of the
//   parent window) runs QueryUnload and then Unload, exactly like Forms::Unload.

#include <string>
#include <string_view>

#include "platform/drawing_surface.h"
#include "platform/layout.h"
#include "platform/types.h"

namespace kaleidra {

// The portable handlers of one window. Control names are those of its layout; "" is the window.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;

  virtual void Load() {}
  // The window became the active window (also at every show that activates it).
  virtual void Activate() {}
  // The window is about to close, for whatever reason. The close is never refused.
  virtual void QueryUnload() {}
  virtual void Unload() {}
  virtual void Click(std::string_view /*control*/) {}
  // A key that produces a character (letters, digits, blank, Enter 13, Esc 27, Backspace 8,
  // Ctrl+letter), at window level, whichever control has the focus.
  virtual void KeyPress(int /*character*/) {}
  // Any key, with its virtual key code (Enter 13, Esc 27), in the control that has the focus.
  virtual void KeyDown(std::string_view /*control*/, int /*keyCode*/) {}
  // The pointer's position in twips of the receiver: the control under it, or the window ("").
  virtual void MouseMove(std::string_view /*control*/, double /*x*/, double /*y*/) {}
  virtual void Timer(std::string_view /*control*/) {}
  // Monitors were added, removed, moved or resized; WindowSystem::Screen tells the new ones.
  virtual void ScreenChanged() {}
  // The window's size was changed from outside: a window inside another program's window keeps
  // that window's size.
  virtual void Resize() {}
};

enum class MousePointer {
  Default,
  Invisible,  // the custom pointer made from the transparent icon
};

// A loaded window. Valid from Forms::Load until its Unload has run.
class Window {
 public:
  virtual ~Window() = default;

  virtual std::string_view Name() const = 0;
  virtual NativeWindow Handle() const = 0;

  // Shows the window modeless and, where the window system allows, activates it. Showing a
  // visible window brings it to the front without moving it.
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool Visible() const = 0;
  // Outer geometry in twips; the left and top of a child window are relative to its parent.
  virtual TwipsRect Geometry() const = 0;
  virtual void SetGeometry(const TwipsRect& rect) = 0;
  virtual void SetMousePointer(MousePointer pointer) = 0;
  // For a window that holds the screen: with the lock on it takes the screen and the input back
  // from anything but this process's own windows, and never lets a desktop show.
  virtual void SetLocked(bool /*locked*/) {}

  // Controls, by the names of the layout. An unknown name is ignored (reads give empty values).
  virtual TwipsRect ControlGeometry(std::string_view control) const = 0;
  virtual void SetControlGeometry(std::string_view control, const TwipsRect& rect) = 0;
  virtual bool ControlVisible(std::string_view control) const = 0;
  virtual void SetControlVisible(std::string_view control, bool visible) = 0;
  virtual void SetControlEnabled(std::string_view control, bool enabled) = 0;
  virtual void SetFocus(std::string_view control) = 0;
  // Check box 0 or 1; option button 1 when selected. Selecting an option clears its siblings.
  virtual int Value(std::string_view control) const = 0;
  virtual void SetValue(std::string_view control, int value) = 0;
  // A text box's contents (UTF-8).
  virtual std::string Text(std::string_view control) const = 0;
  virtual void SetText(std::string_view control, std::string_view text) = 0;
  virtual void SetCaption(std::string_view control, std::string_view caption) = 0;
  // The drawing surface of a picture box, sized to the control in pixels.
  virtual DrawingSurface& Surface(std::string_view control) = 0;
};

// The set of loaded windows of this process.
class Forms {
 public:
  virtual ~Forms() = default;

  // Creates the window hidden, with every control in its design state, and runs Load.
  // The window can be found by name from the moment Load runs. Loading a loaded window
  // returns it unchanged.
  virtual Window& Load(const WindowLayout& layout, WindowEvents& events) = 0;
  // The loaded window of that name, or nullptr.
  virtual Window* Find(std::string_view name) = 0;
  // Runs QueryUnload and Unload, then destroys the window. Nothing when it is not loaded.
  virtual void Unload(std::string_view name) = 0;
};

}  // namespace kaleidra
