#pragma once
// kaleidra-render's command line.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "render/diagnostics.h"
#include "render/renderer_state.h"

namespace kaleidra::render_tool {

struct RenderOptions {
  int colourMode = 1;
  Colour chosenColour = kBlue;
  SeedVariant seedVariant = SeedVariant::Random;
  int batches = 1;
  std::optional<DiagnosticCommand> diagnostic;
  std::string pngPath;
  std::string dumpPath;  // "-" is standard output
  int width = 433;
  int height = 380;
  double scale = 1;  // the PNG is the area stretched by this, as a high-DPI screen shows it
};

struct ShowUsage {};

// The options, a request for the usage text, or a one-line message naming the bad argument.
using ParsedArguments = std::variant<RenderOptions, ShowUsage, std::string>;

ParsedArguments ParseArguments(std::span<const std::string_view> arguments);

extern const char kUsage[];

}  // namespace kaleidra::render_tool
