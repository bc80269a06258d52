#pragma once
// The loaded windows of this process on Windows; quitting posts WM_QUIT to the message loop.

#include <memory>

#include "forms/form_set.h"
#include "platform/win32/win32_window.h"

namespace kaleidra::win32 {

class Win32Forms final : private NativeWindowFactory, public FormSet {
 public:
  Win32Forms() : FormSet(static_cast<NativeWindowFactory&>(*this)) {}
  // The windows go while this object can still answer their last messages.
  ~Win32Forms() override { FreeAll(); }

  // The window was destroyed from outside (its parent went): QueryUnload and Unload once.
  void Destroyed(Win32Window& window);
  // One of our windows became active: a locked saver takes the input back in a moment, for X.
  void RetakeInputSoon();
  // The log-on ends: the window is told, and closes as a close from outside would close it.
  void EndOfLogOn(Win32Window& window);

 private:
  std::unique_ptr<NativeForm> MakeForm(const WindowLayout& layout, WindowEvents& events,
                                       bool aboveHeldScreen) override {
    return std::make_unique<Win32Window>(*this, layout, events, aboveHeldScreen);
  }
  void Quit() override { PostQuitMessage(0); }
};

}  // namespace kaleidra::win32
