#pragma once
// How start-up reads its command line: the switch, the relaunch mark and the host window.

#include <string>
#include <string_view>

#include "platform/types.h"

namespace kaleidra {

enum class Run { Saver, Preview, Settings, None };

// The first two characters after the leading blanks (fewer when less is left).
std::string SwitchOf(std::string_view commandLine);

// The run a switch names, judged in its own letters: "/s" and "/S", "/p" and "/P", "/c", "/C"
// and the empty switch; anything else names none.
Run RunOfSwitch(std::string_view switchText);

// "/G" anywhere, in exactly these letters: a relaunch, which the single-copy guard lets pass.
bool IsRelaunch(std::string_view commandLine);

// The number the command line holds from its 4th character on, leading blanks skipped, read as
// far as it forms a decimal number and rounded half to even. No number, a negative one or one
// beyond 32 bits names no window (0), so a stray value can never name some other window.
NativeWindow HostWindowOf(std::string_view commandLine);

}  // namespace kaleidra
