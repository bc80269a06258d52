// kaleidra-render: paints batches or diagnostic commands headless, from the state a saver run
// has at its first timer event, and writes the picture and the dump.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dump_trace.h"
#include "options.h"
#include "platform/raster/raster_surface.h"
#include "platform/raster/stretch.h"
#include "png_file.h"
#include "render/diagnostics.h"
#include "render/frame.h"
#include "saver/batch_table.h"
#include "saver/hack_run.h"

namespace kaleidra::render_tool {
namespace {

constexpr int kBadArgument = 2;
constexpr int kCannotWrite = 1;

// Standard output stays open because this program did not open it. unique_ptr skips the deleter
// for a null pointer, so an unopened file needs no check here.
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != stdout) std::fclose(f);
  }
};
using DumpFile = std::unique_ptr<std::FILE, FileCloser>;

// The three fields are filled from the options before PrepareRenderer receives the state.
RendererState PreparedState(const RenderOptions& options) {
  RendererState state;
  state.ColourMode = options.colourMode;
  state.CurrentColour = options.chosenColour;
  state.seedVariant = options.seedVariant;
  PrepareRenderer(state);
  return state;
}

// The same state goes through every batch, so a later batch starts from what the earlier one left.
// With zero batches nothing is painted. dump may be null.
void Paint(const RenderOptions& options, RendererState& state, RasterSurface& surface,
           DumpTrace* dump) {
  // There is no window here, so the callback only clears the surface and always returns true.
  const ClearAndPump clear = [&surface] {
    surface.Clear();
    return true;
  };
  for (int batch = 1; batch <= options.batches; ++batch) {
    if (dump) dump->BatchStarted(batch);
    if (options.diagnostic) {
      RunDiagnostic(*options.diagnostic, state, surface, clear);
    } else {
      PaintBatch(state, surface, clear);
    }
  }
}

// The area as a screen at that scale shows it: the program's own stretch, never a blend.
bool WriteScaledPng(const RenderOptions& options, const RasterSurface& surface) {
  if (options.scale == 1) {
    return WritePng(options.pngPath, surface.Width(), surface.Height(), surface.Pixels());
  }
  // At 96 dpi a pixel is 15 twips (1440 / 96), and a larger scale means fewer twips per pixel.
  // Scale 1.5 gives 10, which takes a 380 pixel side to 570.
  const double twipsPerPixel = 15 / options.scale;
  const int width = ScaledFromStandardDpi(surface.Width(), twipsPerPixel);
  const int height = ScaledFromStandardDpi(surface.Height(), twipsPerPixel);
  const std::vector<std::uint32_t> stretched =
      StretchNearest(surface.Pixels(), surface.Width(), surface.Height(), width, height);
  return WritePng(options.pngPath, width, height, stretched);
}

// Returns the process exit code. dumpFile is declared before dump, and dump before state, so
// destruction in reverse order keeps the stream and the trace alive for as long as something
// points at them.
int Render(const RenderOptions& options) {
  DumpFile dumpFile;
  if (!options.dumpPath.empty()) {
    // Opening the dump before painting makes a bad path fail before any work is done.
    dumpFile.reset(options.dumpPath == "-" ? stdout : std::fopen(options.dumpPath.c_str(), "w"));
    if (!dumpFile) {
      std::fprintf(stderr, "kaleidra-render: cannot write %s\n", options.dumpPath.c_str());
      return kCannotWrite;
    }
  }
  std::unique_ptr<DumpTrace> dump;
  RendererState state = PreparedState(options);
  if (dumpFile) {
    dump = std::make_unique<DumpTrace>(dumpFile.get());
    state.trace = dump.get();
  }
  RasterSurface surface(options.width, options.height);
  Paint(options, state, surface, dump.get());

  // Flushing here turns a failed write of buffered text into an exit code, which the closer could
  // not report.
  if (dumpFile && std::fflush(dumpFile.get()) != 0) {
    std::fprintf(stderr, "kaleidra-render: cannot write %s\n", options.dumpPath.c_str());
    return kCannotWrite;
  }
  // An empty path means no picture was asked for.
  if (!options.pngPath.empty() && !WriteScaledPng(options, surface)) {
    std::fprintf(stderr, "kaleidra-render: cannot write %s\n", options.pngPath.c_str());
    return kCannotWrite;
  }
  return 0;
}

}  // namespace
}  // namespace kaleidra::render_tool

int main(int argc, char** argv) {
  using namespace kaleidra::render_tool;
  // Skips the program name. The views point into argv, which lasts as long as the process.
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const ParsedArguments parsed = ParseArguments(arguments);
  if (std::holds_alternative<ShowUsage>(parsed)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (const std::string* error = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "kaleidra-render: %s\n", error->c_str());
    return kBadArgument;
  }
  return Render(std::get<RenderOptions>(parsed));
}
