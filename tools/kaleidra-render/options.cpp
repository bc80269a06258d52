/*
 * Turns the command line into render options, a request for the usage text or an error message.
 * ParseArguments takes the arguments as pairs of name and value: IsOption checks the name, then
 * ApplyOption converts the value and stores it. The first problem ends the parse, and a repeated
 * option overwrites its earlier value. Option names stand in both helpers, so a new one has to be
 * added to each.
 */
#include "options.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "settings/setting_texts.h"
#include "settings/settings.h"

namespace kaleidra::render_tool {

const char kUsage[] =
    "usage: kaleidra-render [--mode N] [--colour TEXT] [--batches B] [--diagnostic NAME]\n"
    "                       [--png FILE] [--dump FILE] [--size WxH] [--seed-style TEXT]\n"
    "                       [--scale S]\n"
    "  --mode N           colour mode 1..10 (default 1); any other number means no mode\n"
    "  --colour TEXT      the settings text of the chosen colour (default \"16711680\")\n"
    "  --batches B        batches to paint, each as the redraw scheduler paints it (default 1)\n"
    "  --diagnostic NAME  paint a diagnostic command instead, once per batch: pattern, frame,\n"
    "                     five, three, five-clear, four\n"
    "  --png FILE         the drawing area after the last batch, as an 8-bit RGB PNG\n"
    "  --dump FILE        every seed and polygon as text; \"-\" is standard output\n"
    "  --size WxH         drawing area in pixels (default 433x380)\n"
    "  --seed-style TEXT  the settings text of SYURUI (default: missing)\n"
    "  --scale S          the PNG stretched by S (0.25 to 8) as a desktop at S x 96 dpi shows\n"
    "                     the area: each side times S, rounded half to even, nearest pixels\n";

namespace {

constexpr int kMostBatches = 100000;
constexpr int kLargestSide = 4096;
constexpr double kLeastScale = 0.25;
constexpr double kLargestScale = 8;

// Accepts text only if all of it is one decimal number from least to most, both included. Empty
// text, "12a", "+5" and a number too big for int all give nullopt.
std::optional<int> WholeNumber(std::string_view text, int least, int most) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end check is what refuses "12a".
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < least || value > most) return std::nullopt;
  return value;
}

std::optional<DiagnosticCommand> DiagnosticNamed(std::string_view name) {
  constexpr std::pair<std::string_view, DiagnosticCommand> kNames[] = {
      {"pattern", DiagnosticCommand::TestPattern},
      {"frame", DiagnosticCommand::OneFrame},
      {"five", DiagnosticCommand::FiveFrames},
      {"three", DiagnosticCommand::ClearThreeFrames},
      {"five-clear", DiagnosticCommand::ClearFiveFrames},
      {"four", DiagnosticCommand::ClearFourFrames},
  };
  for (const auto& [known, command] : kNames) {
    if (name == known) return command;
  }
  return std::nullopt;
}

// Reads one option's value into the options; false when the value is bad.
bool ApplyOption(std::string_view option, std::string_view value, RenderOptions& options) {
  if (option == "--mode") {
    const std::optional<int> mode = ColourModeFromNumberText(value);
    if (!mode) return false;
    options.colourMode = *mode;
  } else if (option == "--colour") {
    // No text is refused here; ChosenColourFromSetting decides the colour for whatever is given.
    options.chosenColour = ChosenColourFromSetting(value);
  } else if (option == "--batches") {
    // Zero is allowed and leaves the area unpainted.
    const std::optional<int> batches = WholeNumber(value, 0, kMostBatches);
    if (!batches) return false;
    options.batches = *batches;
  } else if (option == "--diagnostic") {
    options.diagnostic = DiagnosticNamed(value);
    if (!options.diagnostic) return false;
  } else if (option == "--png" || option == "--dump") {
    if (value.empty()) return false;
    (option == "--png" ? options.pngPath : options.dumpPath) = value;
  } else if (option == "--size") {
    // Splits at the first lower-case x. "433x380" gives 433 and 380, while "433x380x2" leaves
    // "380x2" for the height, which WholeNumber refuses. "x380" fails on its empty width.
    const std::size_t times = value.find('x');
    if (times == std::string_view::npos) return false;
    const std::optional<int> width = WholeNumber(value.substr(0, times), 1, kLargestSide);
    const std::optional<int> height = WholeNumber(value.substr(times + 1), 1, kLargestSide);
    if (!width || !height) return false;
    options.width = *width;
    options.height = *height;
  } else if (option == "--scale") {
    const std::optional<double> scale = SettingNumber(value);
    // The range test is written as a negated "inside" so that NaN, which fails every comparison,
    // is refused too.
    if (!scale || !(*scale >= kLeastScale && *scale <= kLargestScale)) return false;
    options.scale = *scale;
  } else if (option == "--seed-style") {
    options.seedVariant =
        SeedStyleIsTimeLinked(value) ? SeedVariant::TimeLinked : SeedVariant::Random;
  } else {
    // Reached only if IsOption accepts a name that has no branch above.
    return false;
  }
  return true;
}

// Lets ParseArguments tell an unknown name from a known one with a missing or bad value.
bool IsOption(std::string_view argument) {
  for (std::string_view option : {"--mode", "--colour", "--batches", "--diagnostic", "--png",
                                  "--dump", "--size", "--seed-style", "--scale"}) {
    if (argument == option) return true;
  }
  return false;
}

}  // namespace

ParsedArguments ParseArguments(std::span<const std::string_view> arguments) {
  RenderOptions options;
  // The default comes from the same test that --seed-style uses, applied to a missing setting, and
  // replaces the initial value in RenderOptions.
  options.seedVariant =
      SeedStyleIsTimeLinked(kMissingSetting) ? SeedVariant::TimeLinked : SeedVariant::Random;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // Help counts only where a name is expected: in "--png --help" it is taken as the file name. A
    // bad argument before it is reported instead.
    if (argument == "--help" || argument == "-h") return ShowUsage{};
    if (!IsOption(argument)) return "unknown argument: " + std::string(argument);
    // This check has to precede the ++i below, which would otherwise read past the last argument.
    if (i + 1 == arguments.size()) return std::string(argument) + " needs a value";
    const std::string_view value = arguments[++i];
    if (!ApplyOption(argument, value, options)) {
      return "bad value for " + std::string(argument) + ": " + std::string(value);
    }
  }
  return options;
}

}  // namespace kaleidra::render_tool
