/*
 * Turns the words of a command line into one DesktopCommand, then answers by itself those that
 * need no window. ParseDesktopCommand adds the environment and leaves the work to
 * ParseDesktopArguments, which walks the words from left to right, looks dashed ones up in
 * kHackOptions and lets Apply write their effect into the HackCommand. Parsing prints nothing: a
 * mistake travels as an action with its text until AnswerWithoutDisplay prints it and picks the
 * exit status. Options write to shared fields, so of two that contradict each other the later one
 * wins.
 */
#include "platform/linux/desktop_arguments.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "settings/setting_texts.h"

namespace kaleidra {

// A const array at namespace scope is private to its source file by default; the extern
// declaration in the header is what lets other sources link to it.
const char kUsage[] =
    "usage: kaleidra [/s | /p WINDOW | /c] [/G]\n"
    "       kaleidra [-root | -window | -window-id WINDOW] [HACK OPTIONS]\n"
    "       kaleidra --help | --version\n"
    "  /s                   the screen saver, full screen\n"
    "  /p WINDOW            the still preview inside the X window WINDOW\n"
    "  /c, or nothing       the settings dialog\n"
    "  /G                   a relaunch: no check for a copy already in front\n"
    "As an xscreensaver hack (each option with one dash or two):\n"
    "  -root                paint into $XSCREENSAVER_WINDOW, else into the root window\n"
    "  -window              paint into a window of its own (without -root or -window-id too)\n"
    "  -window-id WINDOW    paint into the X window WINDOW (decimal, or hex with 0x)\n"
    "  -visual VISUAL       the visual of its own window: default, best, a class, an id\n"
    "  -install, -noinstall a colormap of its own on an 8-bit screen, or the shared one first\n"
    "  -display DISPLAY     the X display to paint on\n"
    "  --mode N             colour mode 1..10, any other number none (default: the settings)\n"
    "  --colour TEXT        the single colour as the settings store it, e.g. 255 for red\n"
    "  --seed-style TEXT    the seed style as the settings store it: 0 or 1 random, -1 by the\n"
    "                       time of day\n"
    "  -fps, -no-fps        the batch rate and the last batch's painting time, or not\n"
    "  -mono, -pair, -geometry G, -nice N, -delay N\n"
    "                       taken as every hack takes them, and ignored\n"
    "  -h, -help, --help    this text\n"
    "  -version, --version  the version\n"
    "The settings live in $XDG_CONFIG_HOME/Kaleidra/Kaleidra.ini (else ~/.config/...).\n";

// KALEIDRA_VERSION must expand to a string literal, since it is joined to its neighbours at
// compile time.
const char kVersionLine[] = "Kaleidra " KALEIDRA_VERSION "\n";

namespace {

constexpr std::uint32_t kLargestWindowId = 0x1FFFFFFF;
constexpr int kMisusedStatus = 2;
constexpr int kUnknownOptionStatus = 1;

enum class Effect {
  Root,
  Window,
  WindowId,
  Visual,
  Install,
  NoInstall,
  Display,
  Mode,
  Colour,
  SeedStyle,
  ShowRate,
  HideRate,
  Ignored,
};

// The name is stored without dashes. takesValue makes the parser consume the following word,
// whatever that word looks like.
struct HackOption {
  std::string_view name;
  bool takesValue;
  Effect effect;
};

// takesValue matters for ignored options too: were it false for geometry, the size after it would
// be read as a word of its own, count as a Windows switch and turn the whole hack command line
// into a misuse.
constexpr HackOption kHackOptions[] = {
    {"root", false, Effect::Root},         {"window", false, Effect::Window},
    {"window-id", true, Effect::WindowId}, {"visual", true, Effect::Visual},
    {"install", false, Effect::Install},   {"noinstall", false, Effect::NoInstall},
    {"display", true, Effect::Display},    {"mode", true, Effect::Mode},
    {"colour", true, Effect::Colour},      {"seed-style", true, Effect::SeedStyle},
    {"fps", false, Effect::ShowRate},      {"no-fps", false, Effect::HideRate},
    {"mono", false, Effect::Ignored},      {"pair", false, Effect::Ignored},
    {"geometry", true, Effect::Ignored},   {"nice", true, Effect::Ignored},
    {"delay", true, Effect::Ignored},
};

// Starts from a fresh command, so whatever options were collected before an early answer are
// dropped.
DesktopCommand Answer(DesktopCommand::Action action, std::string error = {}) {
  DesktopCommand command;
  command.action = action;
  command.error = std::move(error);
  return command;
}

// "-name" or "--name"; a word of two letters such as "-x" is a Windows-style switch.
std::optional<std::string_view> OptionName(std::string_view argument) {
  // Two dashes are tried first, or "--mode" would lose just one and be looked up as "-mode". A
  // bare "--" gives an empty name, which matches no option and ends as an unknown one.
  if (argument.starts_with("--")) return argument.substr(2);
  if (argument.starts_with("-") && argument.size() > 2) return argument.substr(1);
  return std::nullopt;
}

// The match is exact and case-sensitive. The pointer leads into the constant table, so it stays
// valid for the whole run; null means no such option.
const HackOption* HackOptionNamed(std::string_view name) {
  for (const HackOption& option : kHackOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// Takes one option into the hack's command; the misuse it makes, or nothing.
std::optional<std::string> Apply(const HackOption& option, std::string_view spelled,
                                 std::string_view value, const char* xscreensaverWindow,
                                 HackCommand& hack) {
  CanvasRequest& canvas = hack.canvas;
  // Shared by -root and -window-id, which differ in where the id comes from and in what the error
  // text blames: the variable, or the option as the user spelled it.
  const auto windowNamed = [&](std::string_view text,
                               std::string_view whatNamesIt) -> std::optional<std::string> {
    canvas.window = WindowIdOf(text);
    canvas.ownWindow = false;
    if (!canvas.window) return std::string(whatNamesIt) + " is no window id: " + std::string(text);
    return std::nullopt;
  };
  switch (option.effect) {
    case Effect::Root:
      // No window of its own and no id together stand for the root window. The reset matters after
      // an earlier option: in "-window-id 42 -root" the 42 must not survive.
      canvas.ownWindow = false;
      canvas.window.reset();
      if (xscreensaverWindow == nullptr || *xscreensaverWindow == '\0') return std::nullopt;
      return windowNamed(xscreensaverWindow, "XSCREENSAVER_WINDOW");
    case Effect::Window:
      // Both fields are set, so that this also undoes an earlier -root or -window-id.
      canvas.ownWindow = true;
      canvas.window.reset();
      return std::nullopt;
    case Effect::WindowId:
      return windowNamed(value, spelled);
    case Effect::Visual:
      canvas.visual = value;
      return std::nullopt;
    case Effect::Install:
    case Effect::NoInstall:
      canvas.installColormap = option.effect == Effect::Install;
      return std::nullopt;
    case Effect::Display:
      canvas.display = value;
      return std::nullopt;
    case Effect::Mode:
      // An empty result is a misuse here, because an empty choice left in the command could not be
      // told from the option not being given.
      hack.choices.colourMode = ColourModeFromNumberText(value);
      if (!hack.choices.colourMode) {
        return "bad value for " + std::string(spelled) + ": " + std::string(value);
      }
      return std::nullopt;
    case Effect::Colour:
      hack.choices.colour = ChosenColourFromSetting(value);
      return std::nullopt;
    case Effect::SeedStyle:
      // There is no bad value for this option: any text not recognised as time-linked means
      // random.
      hack.choices.seedVariant =
          SeedStyleIsTimeLinked(value) ? SeedVariant::TimeLinked : SeedVariant::Random;
      return std::nullopt;
    case Effect::ShowRate:
    case Effect::HideRate:
      hack.showRate = option.effect == Effect::ShowRate;
      return std::nullopt;
    case Effect::Ignored:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::uint32_t> WindowIdOf(std::string_view text) {
  int base = 10;
  // std::from_chars accepts no "0x" even in base 16, so the prefix is cut off here and only
  // selects the base.
  if (text.starts_with("0x") || text.starts_with("0X")) {
    text.remove_prefix(2);
    base = 16;
  }
  std::uint32_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id, base);
  // The end check refuses trailing text: "0x2a" gives 42, but "2a" stops after the 2 and is no id.
  // A number too big for 32 bits comes back as an error, and a lone "0x" leaves nothing to read.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (id == 0 || id > kLargestWindowId) return std::nullopt;
  return id;
}

DesktopCommand ParseDesktopArguments(std::span<const std::string_view> arguments,
                                     const char* xscreensaverWindow) {
  using Action = DesktopCommand::Action;
  DesktopCommand hack = Answer(Action::Hack);
  // Without -root or -window-id a hack paints a window of its own, as every hack does.
  hack.hack.canvas.ownWindow = true;
  // The two flags are judged after the loop, so the order in which switches and hack options are
  // mixed makes no difference.
  bool hackOptions = false;
  bool windowsSwitches = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // Tested before OptionName, which would take "-h" for a Windows-style switch. The first word
    // that decides wins: "-root --help" shows the help, while an unknown option ahead of --help is
    // reported instead.
    if (argument == "--help" || argument == "-help" || argument == "-h")
      return Answer(Action::Help);
    if (argument == "--version" || argument == "-version") return Answer(Action::Version);
    const std::optional<std::string_view> name = OptionName(argument);
    if (!name) {
      windowsSwitches = true;
      continue;
    }
    const HackOption* option = HackOptionNamed(*name);
    if (option == nullptr)
      return Answer(Action::UnknownOption, "unknown option " + std::string(argument));
    std::string_view value;
    if (option->takesValue) {
      if (i + 1 == arguments.size()) {
        const char* what =
            option->effect == Effect::WindowId ? " needs a window id" : " needs a value";
        return Answer(Action::Misused, std::string(argument) + what);
      }
      // Stepping over the value keeps the loop from reading it as an option: in "-display --help"
      // the second word is a display name.
      value = arguments[++i];
    }
    if (std::optional<std::string> misuse =
            Apply(*option, argument, value, xscreensaverWindow, hack.hack)) {
      return Answer(Action::Misused, std::move(*misuse));
    }
    hackOptions = true;
  }
  // Reached with no words at all or with nothing but switches, such as "/s"; the preset hack is
  // then discarded. "/s -root" sets both flags and falls to the next test.
  if (!hackOptions) return Answer(Action::Program);
  // A hack's command line is the daemon's; a Windows switch beside it is a mistake in it.
  if (windowsSwitches) return Answer(Action::Misused, "a hack takes no other arguments");
  return hack;
}

DesktopCommand ParseDesktopCommand(int argc, char** argv) {
  // Skips the program's name. The views point into argv's own strings, which outlive the parsing.
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return ParseDesktopArguments(arguments, std::getenv("XSCREENSAVER_WINDOW"));
}

// An empty result tells main to carry on; a number is the status to exit with at once.
std::optional<int> AnswerWithoutDisplay(const DesktopCommand& command) {
  switch (command.action) {
    case DesktopCommand::Action::Help:
      std::fputs(kUsage, stdout);
      return 0;
    case DesktopCommand::Action::Version:
      std::fputs(kVersionLine, stdout);
      return 0;
    case DesktopCommand::Action::Misused:
    case DesktopCommand::Action::UnknownOption:
      std::fprintf(stderr, "kaleidra: %s\n%s", command.error.c_str(), kUsage);
      return command.action == DesktopCommand::Action::Misused ? kMisusedStatus
                                                               : kUnknownOptionStatus;
    case DesktopCommand::Action::Program:
    case DesktopCommand::Action::Hack:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace kaleidra
