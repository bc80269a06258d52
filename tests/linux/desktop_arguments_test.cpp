// The Linux command-line conventions: what each command line asks for, before any display.

#include "platform/linux/desktop_arguments.h"

#include <gtest/gtest.h>

#include <vector>

namespace kaleidra {
namespace {

using Action = DesktopCommand::Action;

// Rows are filled by position, so the order of these fields matters. A row that expects an error
// writes {} for the window to reach the message, and rows that stop early expect no window, no
// error and no window of its own.
struct ArgumentsCase {
  std::vector<std::string_view> arguments;
  // Null stands for an unset variable and "" for one that is set but empty. With -root the empty
  // one counts as no window rather than as misuse.
  const char* xscreensaverWindow;
  Action action;
  std::optional<std::uint32_t> window = std::nullopt;
  const char* error = "";
  bool ownWindow = false;
};

// Labels a failure with the command line that caused it. The copy into std::string is there
// because a string_view cannot simply be added to a char literal.
std::string Line(const std::vector<std::string_view>& arguments) {
  std::string line;
  for (std::string_view a : arguments) line += std::string(a) + " ";
  return line;
}

// Options are judged from left to right: "--version --help" answers with the version, and "-root
// -bogus --help" stops at -bogus. An option that takes a value claims the next argument whatever
// it looks like, so "--window-id --help" is a bad window id and not a call for help.
TEST(DesktopArguments, EachCommandLineAsksForOneThing) {
  // The later choice of window wins: "--root --window-id 7" paints on 7, while "--window-id 7
  // -root" goes back to the root window, shown here as no id. Options such as -fps alone name no
  // window and so lead to a window of its own, and -window does so even when the variable holds an
  // id.
  const ArgumentsCase cases[] = {
      // The Windows switches and what a host sends stay start-up's, whatever they are.
      {{}, nullptr, Action::Program},
      {{"/s"}, "0x400001", Action::Program},
      {{"/p", "42"}, nullptr, Action::Program},
      {{"/S", "/G"}, nullptr, Action::Program},
      {{"-x"}, nullptr, Action::Program},
      {{"/x"}, nullptr, Action::Program},
      // The first of help, version and an unknown option answers.
      {{"--help"}, nullptr, Action::Help},
      {{"-h"}, nullptr, Action::Help},
      {{"-help"}, nullptr, Action::Help},
      {{"/s", "--help"}, nullptr, Action::Help},
      {{"--version", "--help"}, nullptr, Action::Version},
      {{"-version"}, nullptr, Action::Version},
      {{"-root", "-version"}, nullptr, Action::Version},
      {{"--frob"}, nullptr, Action::UnknownOption, {}, "unknown option --frob"},
      {{"-bogus"}, nullptr, Action::UnknownOption, {}, "unknown option -bogus"},
      {{"-root", "-bogus", "--help"}, nullptr, Action::UnknownOption, {}, "unknown option -bogus"},
      {{"--", "--help"}, nullptr, Action::UnknownOption, {}, "unknown option --"},
      {{"--window-id=5"}, nullptr, Action::UnknownOption, {}, "unknown option --window-id=5"},
      // The hack's window: the daemon's, else the root window; a window of its own otherwise.
      {{"--root"}, nullptr, Action::Hack},
      {{"-root"}, "", Action::Hack},
      {{"--root"}, "0x400001", Action::Hack, 0x400001},
      {{"-root"}, "4194305", Action::Hack, 4194305},
      {{"--root"}, "garbage", Action::Misused, {}, "XSCREENSAVER_WINDOW is no window id: garbage"},
      {{"--window-id", "0X2a"}, "0x400001", Action::Hack, 42},
      {{"-window-id", "42"}, nullptr, Action::Hack, 42},
      {{"--root", "--window-id", "7"}, nullptr, Action::Hack, 7},
      {{"--window-id", "7", "-root"}, nullptr, Action::Hack},
      {{"-window"}, "0x400001", Action::Hack, {}, "", true},
      {{"-root", "--window"}, nullptr, Action::Hack, {}, "", true},
      {{"-fps"}, nullptr, Action::Hack, {}, "", true},
      {{"--mode", "3"}, nullptr, Action::Hack, {}, "", true},
      {{"--window-id"}, nullptr, Action::Misused, {}, "--window-id needs a window id"},
      {{"--window-id", "--help"},
       nullptr,
       Action::Misused,
       {},
       "--window-id is no window id: --help"},
      {{"-root", "-delay"}, nullptr, Action::Misused, {}, "-delay needs a value"},
      {{"--root", "/s"}, nullptr, Action::Misused, {}, "a hack takes no other arguments"},
      {{"--root", "--mode", "x"}, nullptr, Action::Misused, {}, "bad value for --mode: x"},
  };
  for (const ArgumentsCase& c : cases) {
    const DesktopCommand command = ParseDesktopArguments(c.arguments, c.xscreensaverWindow);
    EXPECT_EQ(command.action, c.action) << Line(c.arguments);
    // Compared for every action, so an answer other than a hack must leave the window empty. The
    // same goes for the error, which has to be empty wherever a row gives none.
    EXPECT_EQ(command.hack.canvas.window, c.window) << Line(c.arguments);
    EXPECT_EQ(command.error, c.error) << Line(c.arguments);
    // Rows for other actions leave this column at its default, where it states no expectation.
    if (command.action == Action::Hack) {
      EXPECT_EQ(command.hack.canvas.ownWindow, c.ownWindow) << Line(c.arguments);
    }
  }
}

// Every standard option of a hack, in both spellings, with what it does to the run.
TEST(DesktopArguments, TheStandardHackOptionsAreTakenAndTheVisualColormapAndRateOnesAct) {
  // Rows without a fifth value expect the rate to stay hidden.
  struct OptionCase {
    std::vector<std::string_view> arguments;
    std::string visual;
    bool install;
    std::string display;
    bool showRate = false;
  };
  // Of two opposite options the later one counts, so "--fps -no-fps" shows no rate and "-install
  // --noinstall" installs nothing. Options such as -geometry and -delay must still consume their
  // values, or "20000" would be left over as a stray argument. The visual is kept as the text
  // given, be it a name or "0x21".
  const OptionCase cases[] = {
      {{"-root", "-fps"}, "", false, "", true},
      {{"-root", "--fps", "-no-fps", "-mono", "--pair"}, "", false, ""},
      {{"-root", "-geometry", "640x480+0+0", "--nice", "10", "-delay", "20000"}, "", false, ""},
      {{"-window", "-visual", "PseudoColor"}, "PseudoColor", false, ""},
      {{"-window", "--visual", "0x21", "-install"}, "0x21", true, ""},
      {{"-root", "-install", "--noinstall"}, "", false, ""},
      {{"-root", "--display", ":5"}, "", false, ":5"},
  };
  for (const OptionCase& c : cases) {
    const DesktopCommand command = ParseDesktopArguments(c.arguments, nullptr);
    // Stops at the first refused row, since the canvas fields of a command that is no hack would
    // say nothing about the options. The parser's own message is printed with it.
    ASSERT_EQ(command.action, Action::Hack) << Line(c.arguments) << command.error;
    EXPECT_EQ(command.hack.canvas.visual, c.visual) << Line(c.arguments);
    EXPECT_EQ(command.hack.canvas.installColormap, c.install) << Line(c.arguments);
    EXPECT_EQ(command.hack.canvas.display, c.display) << Line(c.arguments);
    EXPECT_EQ(command.hack.showRate, c.showRate) << Line(c.arguments);
  }
}

// --mode, --colour and --seed-style read their values as kaleidra-render reads them.
TEST(DesktopArguments, ThePaintingChoicesOverrideTheStoreWithKaleidraRendersValues) {
  // A choice left unset in a row must also be unset in the command, so an option that touches a
  // neighbouring choice is caught.
  struct ChoiceCase {
    std::vector<std::string_view> arguments;
    PaintingChoices choices;
  };
  // A number outside the modes, such as 11 or 2.5, gives kNoColourMode and still runs the hack,
  // unlike "x" in the first table, which is misuse. A colour that is no number falls back to blue
  // instead. Colours hold red in the lowest byte, so 255 is red and 65280, which is 0xFF00, is
  // green. When an option is repeated the last value stays, here mode 4.
  const ChoiceCase cases[] = {
      {{"-root"}, {}},
      {{"-root", "--mode", "7"}, {.colourMode = 7}},
      {{"-root", "-mode", "10"}, {.colourMode = 10}},
      {{"-root", "--mode", "11"}, {.colourMode = kNoColourMode}},
      {{"-root", "--mode", "2.5"}, {.colourMode = kNoColourMode}},
      {{"-root", "--mode", " 3"}, {.colourMode = 3}},
      {{"-root", "--colour", "255"}, {.colour = kRed}},
      {{"-root", "--colour", "abc"}, {.colour = kBlue}},
      {{"-root", "--seed-style", "-1"}, {.seedVariant = SeedVariant::TimeLinked}},
      {{"-root", "--seed-style", "0"}, {.seedVariant = SeedVariant::Random}},
      {{"-root", "--mode", "1", "--mode", "4", "--colour", "65280", "--seed-style", "1"},
       {.colourMode = 4, .colour = kGreen, .seedVariant = SeedVariant::Random}},
  };
  for (const ChoiceCase& c : cases) {
    const DesktopCommand command = ParseDesktopArguments(c.arguments, nullptr);
    ASSERT_EQ(command.action, Action::Hack) << Line(c.arguments) << command.error;
    EXPECT_EQ(command.hack.choices.colourMode, c.choices.colourMode) << Line(c.arguments);
    EXPECT_EQ(command.hack.choices.colour, c.choices.colour) << Line(c.arguments);
    EXPECT_EQ(command.hack.choices.seedVariant, c.choices.seedVariant) << Line(c.arguments);
  }
}

// X ids leave the top three of their 32 bits clear, so 0x1FFFFFFF, or 536870911, is the largest
// accepted and the next number is refused in both notations. Zero is refused too.
TEST(DesktopArguments, AWindowIdIsAnXIdInDecimalOrHex) {
  // The whole text has to be the number: signs, spaces, a fraction, a stray letter or a bare "0x"
  // give no id. The row of twenty nines exceeds even 64 bits, so a parser that let the value wrap
  // round could return a wrong id there.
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
