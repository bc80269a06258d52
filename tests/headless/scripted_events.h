/*
 * Adapts window events to optional callbacks, so that a test sets just the steps it needs. A form
 * calls the overridden methods, which pass their arguments through Run to the matching function.
 */
#pragma once
// Window handlers for backend tests: each event may run a step the test gives it.

#include <functional>
#include <string>
#include <string_view>

#include "platform/forms.h"

namespace kaleidra {

struct ScriptedEvents : WindowEvents {
  std::function<void()> onLoad, onActivate, onQueryUnload, onUnload;
  std::function<void(std::string_view)> onClick, onTimer;
  std::function<void(int)> onKeyPress;
  std::function<void(std::string_view, int)> onKeyDown;

  void Load() override { Run(onLoad); }
  void Activate() override { Run(onActivate); }
  void QueryUnload() override { Run(onQueryUnload); }
  void Unload() override { Run(onUnload); }
  void Click(std::string_view control) override { Run(onClick, control); }
  void Timer(std::string_view control) override { Run(onTimer, control); }
  void KeyPress(int character) override { Run(onKeyPress, character); }
  void KeyDown(std::string_view control, int code) override { Run(onKeyDown, control, code); }

 private:
  // Calling an empty std::function throws, so the check is what lets an event without a step pass
  // silently.
  template <class F, class... Args>
  static void Run(const F& step, Args... args) {
    if (step) step(args...);
  }
};

}  // namespace kaleidra
