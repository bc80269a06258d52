#pragma once
// The state of one run that start-up sets and the saver window, the input watch and the unlock
// dialog share. A plain struct with no dependencies, so that dialogs can end a run without
// including the saver's code.

#include <cstdint>
#include <string>

namespace kaleidra {

struct RunState {
  bool PasswordProtected = false;  // PASW_SET reads as the number 1
  std::string ProgramPath;         // the program's own file, for the relaunch
  // Screen pixels in a saver run; the host window's size in twips in a preview run.
  std::int64_t SaverLeft = 0;
  std::int64_t SaverTop = 0;
  std::int64_t SaverWidth = 0;
  std::int64_t SaverHeight = 0;
  bool ExitApproved = false;    // the run may end without a relaunch
  bool SkipFirstInput = false;  // the next key press or real mouse move is swallowed
  double LastMouseX = 0;        // the last mouse position taken as real, twips
  double LastMouseY = 0;
};

}  // namespace kaleidra
