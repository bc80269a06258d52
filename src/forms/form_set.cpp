#include "forms/form_set.h"

#include <algorithm>
#include <string>
#include <utility>

namespace kaleidra {

FormSet::Call::Call(FormSet& forms) : forms_(forms) {
  // Outside every handler nobody can still be inside an unloaded window's code.
  if (forms_.depth_++ == 0) forms_.FreeDrained();
}

void FormSet::FreeDrained() {
  // Out of the list first: a window's destructor may come back here.
  std::vector<std::unique_ptr<NativeForm>> drained;
  for (auto& window : unloaded_) {
    if (window->Drained()) drained.push_back(std::move(window));
  }
  std::erase(unloaded_, nullptr);
}

FormSet::~FormSet() = default;

void FormSet::FreeAll() {
  active_ = nullptr;
  activations_.clear();
  loaded_.clear();
  unloaded_.clear();
}

NativeForm& FormSet::Load(const WindowLayout& layout, WindowEvents& events) {
  if (NativeForm* loaded = Find(layout.name)) return *loaded;
  Call call(*this);
  loaded_.push_back(natives_.MakeForm(layout, events, ScreenHeld()));
  NativeForm& window = *loaded_.back();
  Raise(window, "Load", [](WindowEvents& e) { e.Load(); });
  return window;
}

NativeForm* FormSet::Find(std::string_view name) {
  for (const auto& window : loaded_) {
    if (window->Name() == name && !window->unloading_) return window.get();
  }
  return nullptr;
}

void FormSet::Unload(std::string_view name) {
  NativeForm* window = Find(name);
  // While a held screen's QueryUnload hands over to its relaunch, the windows above it wait to be
  // taken along: one gone before would free the keyboard before the new saver holds it.
  if (window == nullptr || (handingOver_ && window->AboveHeldScreen())) return;
  Call call(*this);
  window->unloading_ = true;
  const bool wasHandingOver = std::exchange(handingOver_, handingOver_ || window->HoldsScreen());
  Raise(*window, "QueryUnload", [](WindowEvents& e) { e.QueryUnload(); });
  handingOver_ = wasHandingOver;
  Raise(*window, "Unload", [](WindowEvents& e) { e.Unload(); });
  const auto found = std::find_if(loaded_.begin(), loaded_.end(),
                                  [window](const auto& w) { return w.get() == window; });
  unloaded_.push_back(std::move(*found));
  loaded_.erase(found);
  Forget(*window);
  PassActivationOn(*window);
  window->Close();
  if (window->HoldsScreen()) UnloadAboveHeldScreen();
  natives_.FormUnloaded(*window);
  QuitWhenEmpty();
}

void FormSet::UnloadAboveHeldScreen() {
  if (ScreenHeld()) return;
  std::vector<std::string> above;
  for (const auto& window : loaded_) {
    if (window->AboveHeldScreen()) above.emplace_back(window->Name());
  }
  for (const std::string& name : above) Unload(name);
}

void FormSet::UnloadAll() {
  std::vector<std::string> names;
  for (const auto& window : loaded_) names.emplace_back(window->Name());
  for (const std::string& name : names) Unload(name);
}

void FormSet::StartupReturned() {
  startupReturned_ = true;
  QuitWhenEmpty();
}

void FormSet::QuitWhenEmpty() {
  if (startupReturned_ && loaded_.empty()) natives_.Quit();
}

std::vector<NativeForm*> FormSet::Loaded() const {
  std::vector<NativeForm*> windows;
  for (const auto& window : loaded_) windows.push_back(window.get());
  return windows;
}

void FormSet::Activated(NativeForm& window) {
  // A hidden window is never the active one, whatever a late report of the window system says
  // (X may report a focus asked for before the hide).
  if (window.unloading_ || active_ == &window || !window.Visible()) return;
  if (!window.openerKnown_) {
    window.opener_ = active_;
    window.openerKnown_ = true;
  }
  active_ = &window;
  std::erase(activations_, &window);
  activations_.push_back(&window);
  Deliver(window, "Activate", [](WindowEvents& e) { e.Activate(); });
}

void FormSet::Hiding(NativeForm& window) {
  Call call(*this);
  PassActivationOn(window);
  // Shown again, it is opened anew by whichever window is active then.
  window.opener_ = nullptr;
  window.openerKnown_ = false;
}

void FormSet::Forget(const NativeForm& gone) {
  std::erase(activations_, &gone);
  for (const auto& window : loaded_) {
    if (window->opener_ == &gone) window->opener_ = nullptr;
  }
}

void FormSet::PassActivationOn(const NativeForm& leaving) {
  if (active_ != &leaving) return;
  active_ = nullptr;
  NativeForm* heir =
      CanTakeActivationFrom(leaving.opener_, leaving) ? leaving.opener_ : ActivationHeir(leaving);
  if (heir == nullptr) return;
  heir->TakeActivation();
  // The window system may have said so already, or chosen another window while it did.
  if (active_ == nullptr) Activated(*heir);
}

NativeForm* FormSet::ActivationHeir(const NativeForm& leaving) const {
  for (auto it = activations_.rbegin(); it != activations_.rend(); ++it) {
    if (CanTakeActivationFrom(*it, leaving)) return *it;
  }
  return nullptr;
}

// Not a window that unloads with the leaving one: the windows above a screen that is no longer
// held go next.
bool FormSet::CanTakeActivationFrom(const NativeForm* candidate, const NativeForm& leaving) const {
  if (candidate == nullptr || candidate == &leaving || candidate->unloading_ ||
      !candidate->Visible()) {
    return false;
  }
  return !(leaving.HoldsScreen() && candidate->AboveHeldScreen() && !ScreenHeld());
}

bool FormSet::ScreenHeld() const {
  return std::any_of(loaded_.begin(), loaded_.end(),
                     [](const auto& window) { return window->HoldsScreen(); });
}

}  // namespace kaleidra
