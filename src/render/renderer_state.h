#pragma once
// The renderer's program-wide state: shared scratch that only the user-interface thread touches.
// Start-up fills the colour state from the settings; the scheduler and DrawFrame use it.

#include <array>
#include <cstdint>

#include "platform/types.h"
#include "render/random_source.h"
#include "render/real.h"

namespace kaleidra {

class PaintTrace;

// Which recipe PickSeedPoint follows; start-up decides it from SYURUI.
enum class SeedVariant {
  Random,      // the stored "0" or "1", or the key missing
  TimeLinked,  // SYURUI reads as -1 (or is no number at all)
};

// Returns the second of the current time of day, 0 to 59.
using SecondOfMinuteClock = int (*)();
int SystemSecondOfMinute();

inline constexpr int kNoColourMode = 0;

using PointList = Point[6];

struct RendererState {
  RandomSource random;
  Real ResultX, ResultY;
  Real MirrorX, MirrorY;
  SeedVariant seedVariant = SeedVariant::Random;
  SecondOfMinuteClock secondOfMinute = &SystemSecondOfMinute;

  int ColourMode = 1;  // 1 to 10, or kNoColourMode
  Colour CurrentColour = kBlue;
  std::array<Colour, 6> Palette = {};
  std::array<Colour, 11> LayerColour = {};  // indices 1 to 10
  std::array<Real, 11> LayerSeedX = {};     // indices 1 to 10
  std::array<Real, 11> LayerSeedY = {};

  // Room for the point lists of the chip being painted, eight at most. Here rather than in each
  // call: a chip writes every point before it paints, and clearing its lists first cost more
  // than a tenth of the chip.
  PointList chipLists[8] = {};

  // Sees every seed and polygon as it is painted (kaleidra-render's dump, tests); null in a run.
  PaintTrace* trace = nullptr;
};

}  // namespace kaleidra
