#include "platform/headless/headless_forms.h"

#include <algorithm>

namespace kaleidra {

HeadlessForms::Call::Call(HeadlessForms& forms) : forms_(forms) {
  // Outside every handler nobody can still be inside an unloaded window's code.
  if (forms_.depth_++ == 0) forms_.unloaded_.clear();
}

HeadlessForms::HeadlessForms(HeadlessWindowSystem& system) : system_(system) {
  system_.Attach(*this);
}

HeadlessForms::~HeadlessForms() = default;

Window& HeadlessForms::Load(const WindowLayout& layout, WindowEvents& events) {
  if (HeadlessWindow* loaded = Get(layout.name)) return *loaded;
  Call call(*this);
  loaded_.push_back(std::make_unique<HeadlessWindow>(*this, layout, events, system_.NewHandle(),
                                                     system_.Screen(), now_));
  HeadlessWindow& window = *loaded_.back();
  Deliver(window, "Load", [](WindowEvents& e) { e.Load(); });
  return window;
}

void HeadlessForms::Unload(std::string_view name) {
  HeadlessWindow* window = Get(name);
  if (window == nullptr || window->Unloading()) return;
  Call call(*this);
  window->MarkUnloading();
  Deliver(*window, "QueryUnload", [](WindowEvents& e) { e.QueryUnload(); });
  Deliver(*window, "Unload", [](WindowEvents& e) { e.Unload(); });

  const NativeWindow handle = window->Handle();
  const auto found = std::find_if(loaded_.begin(), loaded_.end(),
                                  [window](const auto& w) { return w.get() == window; });
  if (found == loaded_.end()) return;
  unloaded_.push_back(std::move(*found));
  loaded_.erase(found);
  std::erase(activations_, handle);
  if (active_ == window) {
    active_ = nullptr;
    ActivateAnotherThan(*window);
  }
  CloseChildrenOf(handle);
}

HeadlessWindow* HeadlessForms::Get(std::string_view name) {
  for (const auto& window : loaded_) {
    if (window->Name() == name) return window.get();
  }
  return nullptr;
}

HeadlessWindow* HeadlessForms::GetByHandle(NativeWindow handle) {
  for (const auto& window : loaded_) {
    if (window->Handle() == handle) return window.get();
  }
  return nullptr;
}

std::vector<std::string> HeadlessForms::LoadedWindows() const {
  std::vector<std::string> names;
  for (const auto& window : loaded_) names.emplace_back(window->Name());
  return names;
}

std::vector<HeadlessWindow*> HeadlessForms::LoadedWindowObjects() const {
  std::vector<HeadlessWindow*> windows;
  for (const auto& window : loaded_) windows.push_back(window.get());
  return windows;
}

std::string HeadlessForms::ActiveWindow() const {
  return active_ ? std::string(active_->Name()) : std::string();
}

void HeadlessForms::ShowWindow(HeadlessWindow& window) {
  Call call(*this);
  window.MarkVisible();
  window.GiveInitialFocus();
  if (active_ != &window) Activate(window);
}

void HeadlessForms::HideWindow(HeadlessWindow& window) {
  Call call(*this);
  window.MarkHidden();
  if (active_ == &window) {
    active_ = nullptr;
    ActivateAnotherThan(window);
  }
}

void HeadlessForms::Activate(HeadlessWindow& window) {
  active_ = &window;
  std::erase(activations_, window.Handle());
  activations_.push_back(window.Handle());
  Deliver(window, "Activate", [](WindowEvents& e) { e.Activate(); });
}

// As the window system does when the active window goes away: the most recently active visible
// window of ours takes over.
void HeadlessForms::ActivateAnotherThan(const HeadlessWindow& leaving) {
  for (auto it = activations_.rbegin(); it != activations_.rend(); ++it) {
    HeadlessWindow* candidate = GetByHandle(*it);
    if (candidate && candidate != &leaving && candidate->Visible() && !candidate->Unloading()) {
      Activate(*candidate);
      return;
    }
  }
}

void HeadlessForms::CloseChildrenOf(NativeWindow parent) {
  std::vector<std::string> children;
  for (const auto& window : loaded_) {
    if (window->Parent() == parent) children.emplace_back(window->Name());
  }
  for (const std::string& child : children) Unload(child);
}

HeadlessWindow* HeadlessForms::Reachable(std::string_view name) {
  HeadlessWindow* window = Get(name);
  return window && window->Visible() ? window : nullptr;
}

void HeadlessForms::Click(std::string_view window, std::string_view control) {
  HeadlessWindow* w = Reachable(window);
  if (w == nullptr || !w->Reachable(control)) return;
  Call call(*this);
  w->ApplyClick(control);
  Deliver(*w, "Click " + std::string(control), [control](WindowEvents& e) { e.Click(control); });
}

void HeadlessForms::FireClick(std::string_view window, std::string_view control) {
  HeadlessWindow* w = Get(window);
  if (w == nullptr || (!control.empty() && !w->HasControl(control))) return;
  const std::string entry = control.empty() ? "Click" : "Click " + std::string(control);
  Deliver(*w, entry, [control](WindowEvents& e) { e.Click(control); });
}

void HeadlessForms::Type(std::string_view window, std::string_view control, std::string_view text) {
  HeadlessWindow* w = Reachable(window);
  if (w == nullptr || !w->Reachable(control) || !w->IsTextBox(control)) return;
  w->SetText(control, text);
  w->SetFocus(control);
}

void HeadlessForms::KeyPress(std::string_view window, int character) {
  HeadlessWindow* w = Reachable(window);
  if (w == nullptr) return;
  Deliver(*w, "KeyPress " + std::to_string(character),
          [character](WindowEvents& e) { e.KeyPress(character); });
}

void HeadlessForms::KeyDown(std::string_view window, int keyCode) {
  HeadlessWindow* w = Reachable(window);
  if (w == nullptr) return;
  const std::string focus = w->Focus();
  const std::string entry = focus.empty() ? "KeyDown " + std::to_string(keyCode)
                                          : "KeyDown " + focus + " " + std::to_string(keyCode);
  Deliver(*w, entry, [&focus, keyCode](WindowEvents& e) { e.KeyDown(focus, keyCode); });
}

void HeadlessForms::MouseMove(std::string_view window, std::string_view control, double x,
                              double y) {
  HeadlessWindow* w = Reachable(window);
  if (w == nullptr || (!control.empty() && !w->ControlVisible(control))) return;
  const std::string entry = control.empty() ? "MouseMove" : "MouseMove " + std::string(control);
  Deliver(*w, entry, [control, x, y](WindowEvents& e) { e.MouseMove(control, x, y); });
}

void HeadlessForms::CloseFromOutside(std::string_view window) { Unload(window); }

void HeadlessForms::AdvanceTime(std::int64_t ms) {
  Call call(*this);
  const std::int64_t until = now_ + std::max<std::int64_t>(ms, 0);
  for (;;) {
    HeadlessWindow* next = nullptr;
    HeadlessWindow::DueTimer timer;
    for (const auto& window : loaded_) {
      HeadlessWindow::DueTimer candidate;
      if (!window->Unloading() && window->NextDueTimer(until, candidate) &&
          (next == nullptr || candidate.due < timer.due)) {
        next = window.get();
        timer = candidate;
      }
    }
    if (next == nullptr) break;
    now_ = timer.due;
    next->RescheduleTimer(timer.name);
    Deliver(*next, "Timer " + timer.name, [&timer](WindowEvents& e) { e.Timer(timer.name); });
  }
  now_ = until;
}

void HeadlessForms::FireTimer(std::string_view window, std::string_view control) {
  HeadlessWindow* w = Get(window);
  if (w == nullptr || !w->IsTimer(control)) return;
  Deliver(*w, "Timer " + std::string(control), [control](WindowEvents& e) { e.Timer(control); });
}

void HeadlessForms::ResizeFromOutside(std::string_view window, double width, double height) {
  HeadlessWindow* w = Get(window);
  if (w == nullptr) return;
  const TwipsRect now = w->Geometry();
  w->SetGeometry(TwipsRect{now.left, now.top, width, height});
  Deliver(*w, "Resize", [](WindowEvents& e) { e.Resize(); });
}

void HeadlessForms::ChangeScreen() {
  Call call(*this);
  // A handler may unload any window: look each one up again by name.
  for (const std::string& name : LoadedWindows()) {
    if (HeadlessWindow* w = Get(name)) {
      Deliver(*w, "ScreenChanged", [](WindowEvents& e) { e.ScreenChanged(); });
    }
  }
}

}  // namespace kaleidra
