#pragma once
// The saver window's hidden test commands: fixed batches of frames and a test pattern of hex
// chips at fixed seeds.

#include <functional>

#include "platform/drawing_surface.h"
#include "render/renderer_state.h"

namespace kaleidra {

enum class DiagnosticCommand {
  TestPattern,       // Command3: clear, then the test pattern
  OneFrame,          // Command7: one frame, no clear
  FiveFrames,        // Command8: five frames, no clear
  ClearThreeFrames,  // Command9
  ClearFiveFrames,   // Command5
  ClearFourFrames,   // Command6
};

// Clears the area and lets pending window events run once; false when the run ended meanwhile.
using ClearAndPump = std::function<bool()>;

// Runs one command and presents what it painted. Returns false, having painted nothing after the
// clear, when the run ended during it.
bool RunDiagnostic(DiagnosticCommand command, RendererState& state, DrawingSurface& surface,
                   const ClearAndPump& clearAndPump);

// The pattern alone, without the clear: a blue triangle, then hex chips at whole-number seeds.
// It draws no random values.
void PaintTestPattern(RendererState& state, DrawingSurface& surface);

}  // namespace kaleidra
