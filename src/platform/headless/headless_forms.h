#pragma once
// The loaded windows of a test run, and the test's hands on them: every input a user could give,
// the passing of time for the timers, and an ordered log of what happened.
//
// The log holds one entry per event delivered to a handler, "<window>.<event>[ <details>]":
//   "Form1.Load", "Form1.Activate", "Form1.QueryUnload", "Form1.Unload",
//   "Form4.Click Command1", "Form1.KeyPress 27", "Form4.KeyDown Text1 13",
//   "Form1.MouseMove Picture1", "Form1.MouseMove" (the window itself), "Form1.Timer Timer1",
//   "Form1.ScreenChanged", "Form3.Resize",
// and the window-system calls whose order matters, as HeadlessWindowSystem notes them:
//   "DoEvents", "MakeTopmost Form4" (or "MakeTopmost #<handle>" for a window not ours),
//   "MessageBox <text>", "ChooseColour", "StartProcess <program>".
//
// Input by a user (Click, Type, KeyPress, KeyDown, MouseMove) reaches only a visible window and,
// where a control is named, only a control that exists, is visible and is enabled; anything
// else is ignored, as are unknown window and control names everywhere. FireClick, FireTimer and
// CloseFromOutside reach any loaded window.
//
// Activation: Show makes a window the active one.
//
// Loading, unloading, re-entrancy, freeing and the passing on of the activation are FormSet's
// (forms/form_set.h); the log shows them as every backend has them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/form_set.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/headless_window_system.h"

namespace kaleidra {

class HeadlessForms final : private NativeWindowFactory, public FormSet {
 public:
  explicit HeadlessForms(HeadlessWindowSystem& system);
  ~HeadlessForms() override;

  // Test side: state -------------------------------------------------------------------------
  HeadlessWindow* Get(std::string_view name);
  HeadlessWindow* GetByHandle(NativeWindow handle);
  bool AnyWindowLoaded() const { return !Empty(); }
  // Start-up has returned and the last window has gone: a real process would end now.
  bool QuitAsked() const { return quitAsked_; }
  // Names of the loaded windows, in load order.
  std::vector<std::string> LoadedWindows() const;
  // The active window's name, or "".
  std::string ActiveWindow() const;
  // Milliseconds that AdvanceTime has moved on, in all.
  std::int64_t Now() const { return now_; }
  const std::vector<std::string>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }

  // Test side: input -------------------------------------------------------------------------
  // A check box toggles, an option button becomes selected (its siblings clear), the control
  // takes the focus; then its Click event.
  void Click(std::string_view window, std::string_view control);
  // Only the Click event, for any control (hidden ones included) or "" for the window.
  void FireClick(std::string_view window, std::string_view control);
  // Sets a text box's text and gives it the focus; no event.
  void Type(std::string_view window, std::string_view control, std::string_view text);
  void KeyPress(std::string_view window, int character);
  // To the control that has the focus ("" when none has).
  void KeyDown(std::string_view window, int keyCode);
  // control "" is the window itself; x, y in twips of the receiver.
  void MouseMove(std::string_view window, std::string_view control, double x, double y);
  // A close by the user or the system: QueryUnload, then Unload.
  void CloseFromOutside(std::string_view window) { Unload(window); }
  // Moves time on by ms. Every enabled timer of every loaded window fires at each multiple of
  // its interval since its load (or since it was last enabled), earliest first, one event at a
  // time; a window that is unloaded meanwhile fires no more.
  void AdvanceTime(std::int64_t ms);
  // The Timer event of that timer, now, enabled or not.
  void FireTimer(std::string_view window, std::string_view control);
  // ScreenChanged to every loaded window, as after HeadlessWindowSystem::SetScreen.
  void ChangeScreen();
  // The window takes that size, in twips, and gets Resize, as inside a host window that changed.
  void ResizeFromOutside(std::string_view window, double width, double height);

  // Backend side -----------------------------------------------------------------------------
  void ShowWindow(HeadlessWindow& window);
  void HideWindow(HeadlessWindow& window);
  void Note(std::string entry) { log_.push_back(std::move(entry)); }
  std::vector<HeadlessWindow*> LoadedWindowObjects() const;

 private:
  std::unique_ptr<NativeForm> MakeForm(const WindowLayout& layout, WindowEvents& events,
                                       bool aboveHeldScreen) override;
  void FormUnloaded(NativeForm& gone) override;
  void Quit() override { quitAsked_ = true; }
  void Delivering(const NativeForm& window, std::string_view event) override {
    Note(std::string(window.Name()) + "." + std::string(event));
  }

  void CloseChildrenOf(NativeWindow parent);
  HeadlessWindow* Reachable(std::string_view window);

  HeadlessWindowSystem& system_;
  std::vector<std::string> log_;
  std::int64_t now_ = 0;
  bool quitAsked_ = false;
};

}  // namespace kaleidra
