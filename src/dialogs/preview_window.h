#pragma once
// The preview window: a still picture stretched over the host's preview window.

#include "platform/services.h"
#include "run/run_state.h"

namespace kaleidra {

const WindowLayout& Form3Layout();

// Form3's Activate shows nothing and its Unload posts nothing; when the host's window changes
// size, the window follows it and the picture covers it again.
class Form3 : public WindowEvents {
 public:
  explicit Form3(Forms& forms) : forms_(forms) {}
  void Resize() override;

 private:
  Forms& forms_;
};

// Sizes the loaded Form3 and its picture to the preview rectangle and shows it.
void ShowPreview(Forms& forms, WindowSystem& windows, const RunState& run);

}  // namespace kaleidra
