#pragma once
// The preview window: a still picture stretched over the host's preview window.

#include "platform/services.h"
#include "run/run_state.h"

namespace kaleidra {

const WindowLayout& Form3Layout();

// Form3 has no behaviour of its own: its Activate shows nothing and its Unload posts nothing.
class Form3 : public WindowEvents {};

// Sizes the loaded Form3 and its picture to the preview rectangle and shows it.
void ShowPreview(Forms& forms, WindowSystem& windows, const RunState& run);

}  // namespace kaleidra
