// The Linux command-line conventions: what each command line asks for, before any display.

#include "platform/linux/desktop_arguments.h"

#include <gtest/gtest.h>

#include <vector>

namespace kaleidra {
namespace {

using Action = DesktopCommand::Action;

struct ArgumentsCase {
  std::vector<std::string_view> arguments;
  const char* xscreensaverWindow;
  Action action;
  std::optional<std::uint32_t> window = std::nullopt;
  const char* error = "";
};

TEST(DesktopArguments, EachCommandLineAsksForOneThing) {
  const ArgumentsCase cases[] = {
      // The Windows switches and what a host sends stay start-up's, whatever they are.
      {{}, nullptr, Action::Program},
      {{"/s"}, "0x400001", Action::Program},
      {{"/p", "42"}, nullptr, Action::Program},
      {{"/S", "/G"}, nullptr, Action::Program},
      {{"-x"}, nullptr, Action::Program},
      {{"/x"}, nullptr, Action::Program},
      // The first of help, version and an unknown long option answers.
      {{"--help"}, nullptr, Action::Help},
      {{"-h"}, nullptr, Action::Help},
      {{"/s", "--help"}, nullptr, Action::Help},
      {{"--version", "--help"}, nullptr, Action::Version},
      {{"--frob"}, nullptr, Action::Misused, {}, "unknown option --frob"},
      {{"--", "--help"}, nullptr, Action::Misused, {}, "unknown option --"},
      {{"--window-id=5"}, nullptr, Action::Misused, {}, "unknown option --window-id=5"},
      // The hack's window: the daemon's, else the root window.
      {{"--root"}, nullptr, Action::Hack},
      {{"-root"}, "", Action::Hack},
      {{"--root"}, "0x400001", Action::Hack, 0x400001},
      {{"-root"}, "4194305", Action::Hack, 4194305},
      {{"--root"}, "garbage", Action::Misused, {}, "XSCREENSAVER_WINDOW is no window id: garbage"},
      {{"--window-id", "0X2a"}, "0x400001", Action::Hack, 42},
      {{"-window-id", "42"}, nullptr, Action::Hack, 42},
      {{"--root", "--window-id", "7"}, nullptr, Action::Hack, 7},
      {{"--window-id"}, nullptr, Action::Misused, {}, "--window-id needs a window id"},
      {{"--window-id", "--help"},
       nullptr,
       Action::Misused,
       {},
       "--window-id is no window id: --help"},
      {{"--root", "/s"}, nullptr, Action::Misused, {}, "a hack takes no other arguments"},
  };
  for (const ArgumentsCase& c : cases) {
    std::string line;
    for (std::string_view a : c.arguments) line += std::string(a) + " ";
    const DesktopCommand command = ParseDesktopArguments(c.arguments, c.xscreensaverWindow);
    EXPECT_EQ(command.action, c.action) << line;
    EXPECT_EQ(command.window, c.window) << line;
    EXPECT_EQ(command.error, c.error) << line;
  }
}

TEST(DesktopArguments, AWindowIdIsAnXIdInDecimalOrHex) {
  const std::pair<const char*, std::optional<std::uint32_t>> cases[] = {
      {"42", 42},
      {"0x2a", 42},
      {"0X2A", 42},
      {"0x1fffffff", 0x1FFFFFFF},
      {"536870911", 0x1FFFFFFF},
      {"0x20000000", {}},
      {"536870912", {}},
      {"0", {}},
      {"0x", {}},
      {"", {}},
      {"-1", {}},
      {"+42", {}},
      {" 42", {}},
      {"42 ", {}},
      {"4.2", {}},
      {"0x2g", {}},
      {"99999999999999999999", {}},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(WindowIdOf(text), expected) << '"' << text << '"';
}

}  // namespace
}  // namespace kaleidra
