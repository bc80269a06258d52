#include "platform/win32/win32_forms.h"

#include <string>

namespace kaleidra::win32 {

void Win32Forms::Destroyed(Win32Window& window) {
  if (!window.Unloading()) Unload(window.Name());
}

// A held screen goes first, handing over to its relaunch, and takes the windows above it along:
// the unlock dialog, told first, must not leave the desktop open before the saver has handed over.
void Win32Forms::EndOfLogOn(Win32Window& window) {
  for (NativeForm* w : Loaded()) {
    if (w->HoldsScreen() && !w->Unloading()) return Unload(std::string(w->Name()));
  }
  Unload(std::string(window.Name()));
}

void Win32Forms::RetakeInputSoon() {
  for (NativeForm* w : Loaded()) {
    auto* form = static_cast<Win32Window*>(w);
    if (form->HoldsScreen() && form->Alive()) form->RetakeInputSoon();
  }
}

}  // namespace kaleidra::win32
