/*
 * Plays the user, the clock and the window system for tests that run without a display. Input
 * methods look the window up by name, drop what a user could not reach, change the control's
 * state, and only then pass the event to Deliver, whose hook writes the log. Time is the counter
 * now_, which moves only in AdvanceTime and from which the windows reckon their timers' due times.
 * Handlers may load or unload windows, so loops that run them work from names or search again
 * after each event.
 */
#include "platform/headless/headless_forms.h"

#include <algorithm>

namespace kaleidra {

// NativeWindowFactory is the first base in the class, so it is already constructed when FormSet
// receives it here.
HeadlessForms::HeadlessForms(HeadlessWindowSystem& system)
    : FormSet(static_cast<NativeWindowFactory&>(*this)), system_(system) {
  system_.Attach(*this);
}

HeadlessForms::~HeadlessForms() = default;

std::unique_ptr<NativeForm> HeadlessForms::MakeForm(const WindowLayout& layout,
                                                    WindowEvents& events, bool aboveHeldScreen) {
  // now_ becomes the start of the new window's timers: loaded at 2000, a timer of interval 500 is
  // first due at 2500.
  return std::make_unique<HeadlessWindow>(*this, layout, events, aboveHeldScreen,
                                          system_.NewHandle(), system_.Screen(), now_);
}

// A child that closes comes through here as well, so its own children follow it down to any depth.
void HeadlessForms::FormUnloaded(NativeForm& gone) { CloseChildrenOf(gone.Handle()); }

HeadlessWindow* HeadlessForms::Get(std::string_view name) {
  // The downcast holds because MakeForm makes nothing but HeadlessWindow objects.
  return static_cast<HeadlessWindow*>(Find(name));
}

HeadlessWindow* HeadlessForms::GetByHandle(NativeWindow handle) {
  for (HeadlessWindow* window : LoadedWindowObjects()) {
    if (window->Handle() == handle) return window;
  }
  return nullptr;
}

std::vector<std::string> HeadlessForms::LoadedWindows() const {
  std::vector<std::string> names;
  for (const NativeForm* window : Loaded()) names.emplace_back(window->Name());
  return names;
}

std::vector<HeadlessWindow*> HeadlessForms::LoadedWindowObjects() const {
  std::vector<HeadlessWindow*> windows;
  for (NativeForm* window : Loaded()) windows.push_back(static_cast<HeadlessWindow*>(window));
  return windows;
}

std::string HeadlessForms::ActiveWindow() const {
  return Active() != nullptr ? std::string(Active()->Name()) : std::string();
}

// The window is visible and has its focus before Activated runs, so an Activate handler finds both
// in place.
void HeadlessForms::ShowWindow(HeadlessWindow& window) {
  Call call(*this);
  window.MarkVisible();
  window.GiveInitialFocus();
  Activated(window);
}

void HeadlessForms::HideWindow(HeadlessWindow& window) {
  Call call(*this);
  // Hiding runs while the window still counts as visible; the mark changes after it.
  Hiding(window);
  window.MarkHidden();
}

void HeadlessForms::CloseChildrenOf(NativeWindow parent) {
  // Names are gathered first because Unload runs handlers and changes the loaded set. A child that
  // a handler has already unloaded is then simply not found.
  std::vector<std::string> children;
  for (const HeadlessWindow* window : LoadedWindowObjects()) {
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
  // The new value and focus are set before the event, so the handler reads the state after the
  // click: a check box at 0 already reads 1.
  w->ApplyClick(control);
  Deliver(*w, "Click " + std::string(control), [control](WindowEvents& e) { e.Click(control); });
}

// Skips ApplyClick and the reachability test, so no value or focus changes and a hidden window or
// disabled control still gets the event.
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
  // A copy, so the name given to the handler stays the same even if the handler moves the focus.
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

// Fires due timers one at a time and looks for the next one afresh after each, since a handler may
// unload windows or switch timers. With intervals 300 and 500 from time 0, a call with 1000 fires
// at 300, 500, 600, 900 and 1000. A negative ms counts as 0.
void HeadlessForms::AdvanceTime(std::int64_t ms) {
  Call call(*this);
  const std::int64_t until = now_ + std::max<std::int64_t>(ms, 0);
  for (;;) {
    HeadlessWindow* next = nullptr;
    HeadlessWindow::DueTimer timer;
    for (HeadlessWindow* window : LoadedWindowObjects()) {
      HeadlessWindow::DueTimer candidate;
      // The strict comparison leaves a tie to the window that comes first in load order.
      if (!window->Unloading() && window->NextDueTimer(until, candidate) &&
          (next == nullptr || candidate.due < timer.due)) {
        next = window;
        timer = candidate;
      }
    }
    if (next == nullptr) break;
    // The clock stands at the due time while the handler runs, so a timer it enables counts from
    // that moment and not from the end of the advance.
    now_ = timer.due;
    // Must come before the event: the handler may unload the window, or re-enable the timer and so
    // give it a new due time that a later step would shift.
    next->RescheduleTimer(timer.name);
    Deliver(*next, "Timer " + timer.name, [&timer](WindowEvents& e) { e.Timer(timer.name); });
  }
  now_ = until;
}

// The timer's due time stays as it was, so AdvanceTime still fires it on its usual schedule.
void HeadlessForms::FireTimer(std::string_view window, std::string_view control) {
  HeadlessWindow* w = Get(window);
  if (w == nullptr || !w->IsTimer(control)) return;
  Deliver(*w, "Timer " + std::string(control), [control](WindowEvents& e) { e.Timer(control); });
}

void HeadlessForms::ResizeFromOutside(std::string_view window, double width, double height) {
  HeadlessWindow* w = Get(window);
  if (w == nullptr) return;
  const TwipsRect now = w->Geometry();
  // The size is in place before Resize is delivered, so the handler can lay out its controls from
  // it; left and top are kept.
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
