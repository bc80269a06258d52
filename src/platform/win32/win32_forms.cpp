#include "platform/win32/win32_forms.h"

#include <algorithm>
#include <utility>

namespace kaleidra::win32 {

Window& Win32Forms::Load(const WindowLayout& layout, WindowEvents& events) {
  if (Window* loaded = Find(layout.name)) return *loaded;
  loaded_.push_back(std::make_unique<Win32Window>(*this, layout, events));
  Win32Window& window = *loaded_.back();
  events.Load();
  return window;
}

Window* Win32Forms::Find(std::string_view name) {
  for (const auto& window : loaded_) {
    if (window->Name() == name && window->Alive()) return window.get();
  }
  return nullptr;
}

void Win32Forms::Unload(std::string_view name) {
  // The windows above a held screen that hands over to its relaunch wait for it: it takes them
  // along once the new saver holds the screen, and one gone before would free the keyboard.
  if (handingOver_) return;
  for (const auto& window : loaded_) {
    if (window->Name() == name && window->Alive()) {
      Close(*window, true);
      return;
    }
  }
}

void Win32Forms::Destroyed(Win32Window& window) {
  if (window.Alive()) Close(window, false);
}

void Win32Forms::Close(Win32Window& window, bool destroyWindow) {
  window.BeginClosing();
  const bool wasHandingOver = std::exchange(handingOver_, handingOver_ || window.HoldsScreen());
  window.Events().QueryUnload();
  handingOver_ = wasHandingOver;
  window.Events().Unload();
  if (destroyWindow) window.Destroy();
  if (window.HoldsScreen()) UnloadAllBut(window);
  const auto it = std::find_if(loaded_.begin(), loaded_.end(),
                               [&window](const auto& w) { return w.get() == &window; });
  if (it != loaded_.end()) {
    unloaded_.push_back(std::move(*it));
    loaded_.erase(it);
  }
  QuitWhenEmpty();
}

// Of no use once the screen they stood above is gone (the unlock dialog, its message box as an
// owned window): they must not stay over the desktop.
void Win32Forms::UnloadAllBut(const Win32Window& kept) {
  std::vector<std::string> others;
  for (const auto& w : loaded_) {
    if (w.get() != &kept && w->Alive()) others.emplace_back(w->Name());
  }
  for (const std::string& name : others) Unload(name);
}

// A held screen goes first, handing over to its relaunch, and takes the windows above it along:
// the unlock dialog, told first, must not leave the desktop open before the saver has handed over.
void Win32Forms::EndOfLogOn(Win32Window& window) {
  if (handingOver_) return;
  for (const auto& w : loaded_) {
    if (w->HoldsScreen() && w->Alive()) return Close(*w, true);
  }
  if (window.Alive()) Close(window, true);
}

void Win32Forms::RetakeInputSoon() {
  for (const auto& w : loaded_) {
    if (w->HoldsScreen() && w->Alive()) w->RetakeInputSoon();
  }
}

void Win32Forms::StartupReturned() {
  startupReturned_ = true;
  QuitWhenEmpty();
}

void Win32Forms::QuitWhenEmpty() {
  if (startupReturned_ && loaded_.empty()) PostQuitMessage(0);
}

}  // namespace kaleidra::win32
