#pragma once
// The state of one run that start-up sets and the saver window, the input watch and the unlock
// dialog share. A plain struct with no dependencies, so that dialogs can end a run without
// including the saver's code.

#include <cstdint>
#include <string>

namespace kaleidra {

// A distance or position on the screen in the window system's (device) pixels.
using ScreenPixels = std::int64_t;

struct RunState {
  bool PasswordProtected = false;  // PASW_SET reads as the number 1
  std::string ProgramPath;         // the program's own file, for the relaunch
  // The saver rectangle, in screen pixels in every run: the rectangle around the monitors in a
  // saver run, the host window's size in a preview run. Twips follow from it at the screen's
  // twips per pixel, where a window is placed.
  ScreenPixels SaverLeft = 0;
  ScreenPixels SaverTop = 0;
  ScreenPixels SaverWidth = 0;
  ScreenPixels SaverHeight = 0;
  bool ExitApproved = false;    // the run may end without a relaunch
  bool SkipFirstInput = false;  // the next key press or real mouse move is swallowed
  double LastMouseX = 0;        // the last mouse position taken as real, twips
  double LastMouseY = 0;
};

}  // namespace kaleidra
