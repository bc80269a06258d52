// The hack's inputs from outside: a fuzzed command line with a fuzzed $XSCREENSAVER_WINDOW, and
// fuzzed X resources with fuzzed Qt scale variables. Holds: no crash or hang; a hack's window is
// an X id and its colour mode one of the ten or none; an answer with a message has a message;
// the desktop's dpi lies between a quarter and ten times 96.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/linux/desktop_arguments.h"
#include "platform/x11/display_scale.h"

using namespace kaleidra;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

constexpr int kMaxArguments = 12;
constexpr const char* kVariables[] = {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                                      "QT_ENABLE_HIGHDPI_SCALING",
                                      "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_FONT_DPI"};

void CheckCommandLine(FuzzedDataProvider& data) {
  std::vector<std::string> texts;
  const int count = data.ConsumeIntegralInRange(0, kMaxArguments);
  for (int i = 0; i < count; ++i) texts.push_back(data.ConsumeRandomLengthString(32));
  const bool windowSet = data.ConsumeBool();
  const std::string window = data.ConsumeRandomLengthString(16);
  const std::vector<std::string_view> arguments(texts.begin(), texts.end());
  const DesktopCommand command =
      ParseDesktopArguments(arguments, windowSet ? window.c_str() : nullptr);
  using Action = DesktopCommand::Action;
  const bool answersWithMessage =
      command.action == Action::Misused || command.action == Action::UnknownOption;
  Require(answersWithMessage == !command.error.empty());
  if (command.action != Action::Hack) return;
  if (command.hack.canvas.window) {
    Require(*command.hack.canvas.window != 0 && *command.hack.canvas.window <= 0x1FFFFFFF);
  }
  if (command.hack.choices.colourMode) {
    Require(*command.hack.choices.colourMode >= 0 && *command.hack.choices.colourMode <= 10);
  }
}

void CheckScale(FuzzedDataProvider& data) {
  std::map<std::string, std::string> environment;
  for (const char* name : kVariables) {
    if (data.ConsumeBool()) environment[name] = data.ConsumeRandomLengthString(24);
  }
  XDesktop desktop;
  desktop.primaryScreen = data.ConsumeRandomLengthString(8);
  desktop.resources = data.ConsumeRemainingBytesAsString();
  const auto lookup = [&environment](const char* name) -> const char* {
    const auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
  };
  const double dpi = DesktopDpi(desktop, lookup);
  Require(dpi >= kStandardDpi / 4 && dpi <= kStandardDpi * 10);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  CheckCommandLine(data);
  CheckScale(data);
  return 0;
}
