/*
 * Turns a command into a plan of clear, pattern and frame count. RunDiagnostic carries the plan
 * out in that order and presents once at the end. Frames advance the shared random sequence; the
 * pattern does not.
 */
#include "render/diagnostics.h"

#include "render/chip_paint.h"
#include "render/chips.h"
#include "render/frame.h"

namespace kaleidra {
namespace {

struct CommandPlan {
  bool clearsFirst;
  bool testPattern;
  int frames;
};

CommandPlan PlanOf(DiagnosticCommand command) {
  switch (command) {
    case DiagnosticCommand::TestPattern:
      return {true, true, 0};
    case DiagnosticCommand::OneFrame:
      return {false, false, 1};
    case DiagnosticCommand::FiveFrames:
      return {false, false, 5};
    case DiagnosticCommand::ClearThreeFrames:
      return {true, false, 3};
    case DiagnosticCommand::ClearFiveFrames:
      return {true, false, 5};
    case DiagnosticCommand::ClearFourFrames:
      return {true, false, 4};
  }
  return {false, false, 0};
}

// HexChip takes its seed by reference and writes it back, so it gets local variables here;
// Real::Double makes the whole chain run in double.
void HexChipAt(RendererState& state, DrawingSurface& surface, int layer, int x, int y) {
  Real seedX = Real::Double(x);
  Real seedY = Real::Double(y);
  HexChip(state, surface, layer, seedX, seedY);
}

}  // namespace

void PaintTestPattern(RendererState& state, DrawingSurface& surface) {
  const PointList triangle[1] = {{{65, 0}, {0, 112}, {130, 112}, {0, 112}, {130, 112}, {65, 0}}};
  PaintPolygons(state, surface, kBlue, 0, ChipKind::Pattern, triangle);
  HexChipAt(state, surface, 1, 0, 0);
  HexChipAt(state, surface, 1, 10, 10);
  for (int layer = 2; layer <= kLayers; ++layer) HexChipAt(state, surface, layer, 0, 0);
  // A second chip for these layers, stepped down the diagonal: layer 2 at (10, 10), layer 10 at
  // (90, 90).
  for (int layer = 2; layer <= kLayers; ++layer) {
    HexChipAt(state, surface, layer, 10 * (layer - 1), 10 * (layer - 1));
  }
}

bool RunDiagnostic(DiagnosticCommand command, RendererState& state, DrawingSurface& surface,
                   const ClearAndPump& clearAndPump) {
  const CommandPlan plan = PlanOf(command);
  // The callback runs only for plans that clear; on false, Present is skipped too.
  if (plan.clearsFirst && !clearAndPump()) return false;
  if (plan.testPattern) PaintTestPattern(state, surface);
  for (int frame = 0; frame < plan.frames; ++frame) DrawFrame(state, surface);
  surface.Present();
  return true;
}

}  // namespace kaleidra
