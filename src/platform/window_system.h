#pragma once
// What the program needs of the window system and the operating system, besides windows.
// Texts are UTF-8. No result of these calls is relied on for safety: every one has a defined
// answer for a window that does not exist.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace kaleidra {

// The sizes are the primary monitor's: dialogs and the drawing area open in its middle.
struct ScreenMetrics {
  double widthTwips = 0;
  double heightTwips = 0;
  double twipsPerPixelX = 15;
  double twipsPerPixelY = 15;
  // In the window system's device pixels: where the primary monitor's top-left corner lies, and
  // the rectangle the saver covers: every monitor (on X, the whole X screen).
  std::int32_t primaryLeft = 0;
  std::int32_t primaryTop = 0;
  PixelRect allMonitors = {};
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // The argument text, without the program's own name.
  virtual std::string CommandLine() = 0;
  // The full path of the program's own file, at any length.
  virtual std::string ModulePath() = 0;
  // The class name of the window in front, or "" when there is none.
  virtual std::string ForegroundWindowClass() = 0;
  // A window of that class with exactly that title, or 0.
  virtual NativeWindow FindWindowByTitle(std::string_view className, std::string_view title) = 0;
  // The window's rectangle in screen pixels; false, and rect unchanged, when it does not exist.
  virtual bool WindowRect(NativeWindow window, PixelRect& rect) = 0;
  // Makes child a child window of parent: it shows inside parent, clipped to it, and goes with
  // it. Nothing when either does not exist.
  virtual void SetParentWindow(NativeWindow child, NativeWindow parent) = 0;
  // Above every window that is not topmost; not moved, sized or activated; shown.
  virtual void MakeTopmost(NativeWindow window) = 0;
  virtual ScreenMetrics Screen() = 0;

  // Modal; exclamation icon and a single OK button; returns when closed.
  virtual void ShowMessageBox(std::string_view text, std::string_view title) = 0;
  // The system's modal colour picker, opened on `held`; returns the colour picked, or `held`
  // when the user cancels.
  virtual Colour ChooseColour(Colour held) = 0;
  // Starts the program file directly (never through a shell), in a normal window that takes
  // the focus. A failure is not reported.
  virtual void StartProcess(const std::string& program,
                            const std::vector<std::string>& arguments) = 0;
  // Exactly one saver runs: false when another saver process holds the run, and this one is to
  // end quietly. A relaunch takes the run over from the saver it replaces once that one has
  // gone. A backend whose desktop keeps one saver by other means answers true.
  virtual bool ClaimSaverRun(bool relaunch) {
    (void)relaunch;
    return true;
  }
  // Right after StartProcess of a relaunch: keeps this saver's window where it is, above the
  // rest and with the input, until the saver just started holds the screen (a bounded wait), so
  // that the desktop never shows between the two. Nothing else of this process runs meanwhile.
  virtual void HandOverScreen() {}
  // Handles queued events, input and painting, then returns. Any handler may run, including
  // one that unloads the window whose code called this.
  virtual void DoEvents() = 0;
};

}  // namespace kaleidra
