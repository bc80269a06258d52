#pragma once
// The loaded windows of the process, in load order, the same on every backend:
// - Load creates the window hidden, and it can be found by name from the moment its Load runs;
//   loading a loaded window returns it.
// - Unload runs QueryUnload and Unload once; the window is gone from Find as the unload begins,
//   and nothing happens for a window not loaded or already unloading.
// - Any handler may unload any window, its own included. An unloaded window's object stays alive
//   until the next call from outside every handler once its native window has drained its
//   events, so code still inside it is safe.
// - When a window that holds the screen unloads, the windows loaded above it unload too: once
//   the screen is free they are of no use, and a saver that takes over would cover them.
// - Once start-up has returned, the process ends as soon as no window is loaded.
// - When the active window closes or hides, the activation goes to the window that opened it
//   (the one active when it was shown) if that is still loaded and visible, else to the one
//   active most recently before it. It passes before the native window goes, so that the window
//   system has nothing left to hand on and chooses nothing of its own (on X, where no window
//   manager may be there to hand it on, the keyboard would stay with the root window).

#include <memory>
#include <string_view>
#include <vector>

#include "forms/native_form.h"
#include "platform/forms.h"

namespace kaleidra {

class FormSet : public Forms {
 public:
  explicit FormSet(NativeWindowFactory& natives) : natives_(natives) {}
  ~FormSet() override;
  FormSet(const FormSet&) = delete;
  FormSet& operator=(const FormSet&) = delete;

  NativeForm& Load(const WindowLayout& layout, WindowEvents& events) override;
  NativeForm* Find(std::string_view name) override;
  void Unload(std::string_view name) override;

  // A close the program did not ask for (a signal, the end of the session): every window, in
  // load order, as Unload would close it.
  void UnloadAll();
  // From now on the process ends when no window is loaded.
  void StartupReturned();
  bool Empty() const { return loaded_.empty(); }
  // The loaded windows in load order, unloading ones included.
  std::vector<NativeForm*> Loaded() const;
  // A loaded window, unloading or not, holds the screen.
  bool ScreenHeld() const;

  // The window system (or a Show) made the window this program's active window: its Activate
  // runs, once per activation, not again while it stays active.
  void Activated(NativeForm& window);
  // Called before the window hides: if it is the active one, the activation passes on.
  void Hiding(NativeForm& window);
  // This program's active window, or none.
  NativeForm* Active() const { return active_; }

  // Marks a call from outside or inside the handlers; unloaded windows are freed only when a call
  // from outside every handler begins, and only those whose native window has drained. A backend
  // opens one around each entry point that may run a handler and then still touch its window.
  class Call {
   public:
    explicit Call(FormSet& forms);
    ~Call() { --forms_.depth_; }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

   private:
    FormSet& forms_;
  };

  // Raises one event of the window; nothing once its unload has begun. `event` names it for a
  // backend that records what it delivers. The caller may not touch the window afterwards
  // unless a Call of its own is open.
  template <class Handler>
  void Deliver(NativeForm& window, std::string_view event, const Handler& handler) {
    if (window.unloading_) return;
    Raise(window, event, handler);
  }

 protected:
  // Frees every window without an event, for a backend whose window system is about to go.
  void FreeAll();
  // Every event on its way to a handler, "<event>[ <details>]".
  virtual void Delivering(const NativeForm& /*window*/, std::string_view /*event*/) {}

 private:
  template <class Handler>
  void Raise(NativeForm& window, std::string_view event, const Handler& handler) {
    Call call(*this);
    Delivering(window, event);
    handler(window.events_);
  }
  void FreeDrained();
  void UnloadAboveHeldScreen();
  void QuitWhenEmpty();
  void Forget(const NativeForm& gone);
  void PassActivationOn(const NativeForm& leaving);
  NativeForm* ActivationHeir(const NativeForm& leaving) const;
  bool CanTakeActivationFrom(const NativeForm* candidate, const NativeForm& leaving) const;

  NativeWindowFactory& natives_;
  std::vector<std::unique_ptr<NativeForm>> loaded_;
  std::vector<std::unique_ptr<NativeForm>> unloaded_;
  std::vector<NativeForm*> activations_;  // loaded windows, most recently active last
  NativeForm* active_ = nullptr;
  int depth_ = 0;
  bool startupReturned_ = false;
  bool handingOver_ = false;  // a held screen's QueryUnload runs
};

}  // namespace kaleidra
