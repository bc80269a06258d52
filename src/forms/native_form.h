#pragma once
// What a backend supplies to the forms: native windows with their controls, input and drawing.
// The lifecycle (load, unload, re-entrancy, freeing, quitting) is FormSet's alone.

#include <memory>
#include <string_view>

#include "platform/forms.h"
#include "platform/layout.h"

namespace kaleidra {

class FormSet;

// One loaded window as a backend makes it. Its events reach the handlers only through
// FormSet::Deliver, which keeps them from a window whose unload has begun.
class NativeForm : public Window {
 public:
  NativeForm(const WindowLayout& layout, WindowEvents& events, bool aboveHeldScreen)
      : layout_(layout), events_(events), aboveHeldScreen_(aboveHeldScreen) {}
  NativeForm(const NativeForm&) = delete;
  NativeForm& operator=(const NativeForm&) = delete;

  std::string_view Name() const override { return layout_.name; }
  // The layout it was loaded from; the caller of Load keeps it alive (layouts are static tables).
  const WindowLayout& Layout() const { return layout_; }
  bool HoldsScreen() const { return layout_.holdsScreen; }
  // Loaded while another window held the screen: it stands above that one, and closes with it.
  bool AboveHeldScreen() const { return aboveHeldScreen_; }
  // From the start of its unload on: no event but QueryUnload and Unload reaches its handlers.
  bool Unloading() const { return unloading_; }

  // After Unload has run: no input may reach the handlers any more and the native window goes,
  // now or when the window system next runs (it may be delivering the event that led here).
  // The object itself stays until FormSet frees it.
  virtual void Close() = 0;
  // Closed, and nothing of the window system is still delivering to it: it may be freed.
  virtual bool Drained() const { return true; }
  // Asks the window system to make this the active window, with the keyboard: FormSet hands it
  // the activation when the active window closes or hides.
  virtual void TakeActivation() = 0;

 private:
  friend class FormSet;
  const WindowLayout& layout_;
  WindowEvents& events_;
  bool aboveHeldScreen_;
  bool unloading_ = false;
  // The window that was active when this one was first activated after its load or last hide.
  NativeForm* opener_ = nullptr;
  bool openerKnown_ = false;
};

class NativeWindowFactory {
 public:
  virtual ~NativeWindowFactory() = default;
  // A hidden window with every control of the layout in its design state.
  virtual std::unique_ptr<NativeForm> MakeForm(const WindowLayout& layout, WindowEvents& events,
                                               bool aboveHeldScreen) = 0;
  // The window has left the loaded set and is closed (the activation has already passed on).
  virtual void FormUnloaded(NativeForm& /*gone*/) {}
  // No window is loaded and start-up has returned: the process ends.
  virtual void Quit() = 0;
};

}  // namespace kaleidra
