#include "platform/linux/desktop_arguments.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace kaleidra {

const char kUsage[] =
    "usage: kaleidra [/s | /p WINDOW | /c] [/G]\n"
    "       kaleidra --root | --window-id WINDOW\n"
    "       kaleidra --help | --version\n"
    "  /s                   the screen saver, full screen\n"
    "  /p WINDOW            the still preview inside the X window WINDOW\n"
    "  /c, or nothing       the settings dialog\n"
    "  /G                   a relaunch: no check for a copy already in front\n"
    "  --root, -root        as an xscreensaver hack: paint into $XSCREENSAVER_WINDOW, else into\n"
    "                       the root window\n"
    "  --window-id WINDOW, -window-id WINDOW\n"
    "                       paint into the X window WINDOW (decimal, or hex with 0x)\n"
    "  -h, --help           this text\n"
    "  --version            the version\n"
    "The settings live in $XDG_CONFIG_HOME/Kaleidra/Kaleidra.ini (else ~/.config/...).\n";

const char kVersionLine[] = "Kaleidra " KALEIDRA_VERSION "\n";

namespace {

constexpr std::uint32_t kLargestWindowId = 0x1FFFFFFF;
constexpr int kMisusedStatus = 2;

DesktopCommand Answer(DesktopCommand::Action action) {
  DesktopCommand command;
  command.action = action;
  return command;
}

DesktopCommand Misused(std::string error) {
  return {DesktopCommand::Action::Misused, std::move(error), std::nullopt};
}

// The window id an option names, or the misuse it makes.
DesktopCommand HackInto(std::string_view text, std::string_view whatNamesIt) {
  const std::optional<std::uint32_t> window = WindowIdOf(text);
  if (!window) return Misused(std::string(whatNamesIt) + " is no window id: " + std::string(text));
  return {DesktopCommand::Action::Hack, {}, window};
}

DesktopCommand Root(const char* xscreensaverWindow) {
  if (xscreensaverWindow == nullptr || *xscreensaverWindow == '\0') {
    return {DesktopCommand::Action::Hack, {}, std::nullopt};
  }
  return HackInto(xscreensaverWindow, "XSCREENSAVER_WINDOW");
}

}  // namespace

std::optional<std::uint32_t> WindowIdOf(std::string_view text) {
  int base = 10;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    text.remove_prefix(2);
    base = 16;
  }
  std::uint32_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id, base);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (id == 0 || id > kLargestWindowId) return std::nullopt;
  return id;
}

DesktopCommand ParseDesktopArguments(std::span<const std::string_view> arguments,
                                     const char* xscreensaverWindow) {
  std::optional<DesktopCommand> hack;
  bool windowsSwitches = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--help" || argument == "-h") return Answer(DesktopCommand::Action::Help);
    if (argument == "--version") return Answer(DesktopCommand::Action::Version);
    if (argument == "--root" || argument == "-root") {
      hack = Root(xscreensaverWindow);
    } else if (argument == "--window-id" || argument == "-window-id") {
      if (i + 1 == arguments.size()) return Misused(std::string(argument) + " needs a window id");
      hack = HackInto(arguments[++i], argument);
    } else if (argument.starts_with("--")) {
      return Misused("unknown option " + std::string(argument));
    } else {
      windowsSwitches = true;
    }
    if (hack && hack->action == DesktopCommand::Action::Misused) return *hack;
  }
  if (!hack) return Answer(DesktopCommand::Action::Program);
  // A hack's command line is the daemon's; a Windows switch beside it is a mistake in it.
  if (windowsSwitches) return Misused("a hack takes no other arguments");
  return *hack;
}

DesktopCommand ParseDesktopCommand(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return ParseDesktopArguments(arguments, std::getenv("XSCREENSAVER_WINDOW"));
}

std::optional<int> AnswerWithoutDisplay(const DesktopCommand& command) {
  switch (command.action) {
    case DesktopCommand::Action::Help:
      std::fputs(kUsage, stdout);
      return 0;
    case DesktopCommand::Action::Version:
      std::fputs(kVersionLine, stdout);
      return 0;
    case DesktopCommand::Action::Misused:
      std::fprintf(stderr, "kaleidra: %s\n%s", command.error.c_str(), kUsage);
      return kMisusedStatus;
    case DesktopCommand::Action::Program:
    case DesktopCommand::Action::Hack:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace kaleidra
