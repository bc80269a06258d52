/*
 * Looks up the colour mode in a fixed table and paints that row's frames, one DrawFrame call each,
 * after the caller's callback has cleared the area. A mode outside 1 to 10 falls back to row 0,
 * whose zero frames make PaintBatch return before it touches anything.
 */
#include "saver/batch_table.h"

#include <array>
#include <optional>

#include "render/chip_paint.h"
#include "render/frame.h"

namespace kaleidra {
namespace {

// No row may have more frames than this, since PaintBatch indexes colourBefore by frame; mode 9
// uses all 12.
inline constexpr int kMostFrames = 12;

struct BatchRow {
  int frames = 0;
  bool newLayerColours = false;
  // CurrentColour set before frame i + 1, where the mode names one.
  std::array<std::optional<Colour>, kMostFrames> colourBefore = {};
};

constexpr std::array<BatchRow, 11> kBatchTable = {{
    {},  // no mode
    {5},
    {5},
    {6, false, {kBlue, {}, kRed, {}, kGreen}},
    {6, false, {kCyan, kRed, kGreen, kYellow, kMagenta, kBlue}},
    {5},
    {7},
    {7, true},
    {10},
    {12},
    {5, true},
}};

const BatchRow& RowOf(int colourMode) {
  const bool known = colourMode >= 1 && colourMode <= 10;
  return kBatchTable[known ? colourMode : 0];
}

}  // namespace

int FramesPerBatch(int colourMode) { return RowOf(colourMode).frames; }

bool PaintBatch(RendererState& state, DrawingSurface& surface,
                const std::function<bool()>& clearAndPump) {
  const BatchRow& row = RowOf(state.ColourMode);
  if (row.frames == 0) return true;
  if (row.newLayerColours) PickLayerColours(state);
  if (!clearAndPump()) return false;
  for (int frame = 0; frame < row.frames; ++frame) {
    // An empty entry leaves CurrentColour alone: mode 3 sets it only before frames 1, 3 and 5.
    if (row.colourBefore[frame]) state.CurrentColour = *row.colourBefore[frame];
    DrawFrame(state, surface);
  }
  surface.Present();
  return true;
}

}  // namespace kaleidra
