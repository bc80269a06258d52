#pragma once
// The program's entry: reads the settings, guards against a second copy and opens the one
// window of the run. A backend's main builds its services, calls Start, and runs its event loop
// until no window is loaded.

#include "dialogs/preview_window.h"
#include "dialogs/settings_dialog.h"
#include "dialogs/unlock_dialog.h"
#include "dialogs/version_dialog.h"
#include "platform/services.h"
#include "render/renderer_state.h"
#include "run/run_state.h"
#include "saver/input_watch.h"
#include "saver/saver_window.h"
#include "settings/settings.h"
#include "startup/command_line.h"

namespace kaleidra {

class Program {
 public:
  explicit Program(Services services);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Runs start-up once. When it returns with no window loaded, the process is to end.
  void Start();

  const RunState& CurrentRun() const { return run_; }
  const RendererState& Renderer() const { return renderer_; }
  // Lets a test or a dump see every seed and polygon the run paints.
  void SetPaintTrace(PaintTrace* trace) { renderer_.trace = trace; }
  // Lets a test fix the second that time-linked seeds read, so that two runs read the same one.
  void SetSecondOfMinuteClock(SecondOfMinuteClock clock) { renderer_.secondOfMinute = clock; }

 private:
  void ReadSettings();
  bool AnotherCopyInFront(const std::string& foregroundClass);
  void Dispatch(Run run, NativeWindow host, bool relaunch);
  void StartPreview(NativeWindow host);
  void StartSaver(bool relaunch);
  void StartSettings();

  Services services_;
  RunState run_;
  RendererState renderer_;
  // The windows' handlers live as long as the program; the forms refer to them.
  InputWatch watch_;
  Form4 form4_;
  Form1 form1_;
  I_VER version_;
  Form2 form2_;
  Form3 form3_;
};

}  // namespace kaleidra
