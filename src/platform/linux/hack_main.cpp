// kaleidra-hack: the xscreensaver display mode without a toolkit, so that a hack at rest holds
// only what xcb and the picture need. kaleidra hands its hack command lines over to it.

#include <cstdio>

#include "platform/linux/desktop_arguments.h"
#include "platform/linux/hack_mode.h"

int main(int argc, char** argv) {
  using namespace kaleidra;
  DesktopCommand desktop = ParseDesktopCommand(argc, argv);
  if (const std::optional<int> status = AnswerWithoutDisplay(desktop)) return *status;
  if (desktop.action != DesktopCommand::Action::Hack) {
    std::fputs("kaleidra-hack: only the hack options; run kaleidra for the rest\n", stderr);
    return 2;
  }
  desktop.hack.canvas.ownWidth = 433;
  desktop.hack.canvas.ownHeight = 380;
  return RunHack(desktop.hack);
}
