#pragma once
// The command-line conventions of a Linux desktop program, on top of the Windows switches:
// --help and --version, and the options with which xscreensaver starts its hacks and which every
// hack takes. Any other command line is left to start-up's switch table.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/linux/hack_mode.h"

namespace kaleidra {

extern const char kUsage[];
extern const char kVersionLine[];

struct DesktopCommand {
  enum class Action {
    Program,        // the Windows switches: start-up decides
    Help,           // the usage on standard output, status 0
    Version,        // kVersionLine on standard output, status 0
    Misused,        // `error` and the usage on standard error, status 2
    UnknownOption,  // `error` and the usage on standard error, status 1 as xscreensaver's hacks
    Hack,           // paint as `hack` says
  };
  Action action = Action::Program;
  std::string error;
  HackCommand hack;
};

// An X window id in decimal or in hex with 0x: nonzero and within X's 29 bits.
std::optional<std::uint32_t> WindowIdOf(std::string_view text);

// The arguments without the program's name. xscreensaverWindow is $XSCREENSAVER_WINDOW, null
// when unset; -root draws into it when it is set and not empty. Every hack option is taken with
// one dash or two; a hack command line without -root or -window-id paints a window of its own.
DesktopCommand ParseDesktopArguments(std::span<const std::string_view> arguments,
                                     const char* xscreensaverWindow);

// The same from main's arguments and the environment.
DesktopCommand ParseDesktopCommand(int argc, char** argv);

// What the command line asks that needs no display: the help, the version or a misuse, printed,
// with the exit status. Nothing for a run that opens or paints a window.
std::optional<int> AnswerWithoutDisplay(const DesktopCommand& command);

}  // namespace kaleidra
