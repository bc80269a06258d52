#pragma once
// The loaded windows of this process. Unloading inside a handler is safe: a window's object
// lives on until the message loop is back at its top, and nothing touches it after Unload.

#include <memory>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/win32/win32_window.h"

namespace kaleidra::win32 {

class Win32Forms final : public Forms {
 public:
  Window& Load(const WindowLayout& layout, WindowEvents& events) override;
  Window* Find(std::string_view name) override;
  void Unload(std::string_view name) override;

  // The window was destroyed from outside (its parent went): QueryUnload and Unload once.
  void Destroyed(Win32Window& window);
  // One of our windows became active: a locked saver takes the input back in a moment, for X.
  void RetakeInputSoon();
  // The log-on ends: the window is told, and closes as a close from outside would close it.
  void EndOfLogOn(Win32Window& window);
  // From now on the process ends as soon as no window is loaded.
  void StartupReturned();
  bool Empty() const { return loaded_.empty(); }
  // Frees the windows unloaded since the last call; only the message loop's top calls it.
  void CollectUnloaded() { unloaded_.clear(); }

 private:
  void Close(Win32Window& window, bool destroyWindow);
  void UnloadAllBut(const Win32Window& kept);
  void QuitWhenEmpty();

  std::vector<std::unique_ptr<Win32Window>> loaded_;
  std::vector<std::unique_ptr<Win32Window>> unloaded_;
  bool startupReturned_ = false;
  bool handingOver_ = false;  // a held screen's QueryUnload runs
};

}  // namespace kaleidra::win32
