#pragma once
// The unlock dialog: asks for the password over a locked saver and ends the run on a match.

#include <string_view>

#include "dialogs/pointer_tracker.h"
#include "platform/services.h"
#include "run/run_state.h"

namespace kaleidra {

const WindowLayout& Form4Layout();

class Form4 : public WindowEvents {
 public:
  Form4(Services services, RunState& run, PointerTracker& tracker);

  void Load() override;
  void Click(std::string_view control) override;
  void KeyDown(std::string_view control, int keyCode) override;
  void MouseMove(std::string_view control, double x, double y) override;

 private:
  void CheckPassword(Window& self);
  void Cancel();
  void SetSaverPointer(MousePointer pointer);

  Services services_;
  RunState& run_;
  PointerTracker& tracker_;
};

}  // namespace kaleidra
