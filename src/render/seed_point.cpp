#include "render/seed_point.h"

#include <cmath>
#include <ctime>

namespace kaleidra {
namespace {

const double kRoot3 = std::sqrt(3.0);
const double kTriangleTop = (130 * kRoot3) / 2;
const double kRightEdgeOffset = 260 * kRoot3;

// Rounds both operands to whole numbers, halves to even, and gives the whole remainder.
double WholeMod(double dividend, double divisor) {
  return std::fmod(static_cast<double>(ToPixel(dividend)), static_cast<double>(ToPixel(divisor)));
}

struct Candidate {
  Real x, y;
};

Candidate RandomCandidate(float r1, float r2) {
  return {Real::Single(static_cast<float>(static_cast<double>(r1) * 195)),
          Real::Single(static_cast<float>(static_cast<double>(r2) * 224))};
}

// One of the hundred grid steps across an extent, moved on by the phase of the minute.
double TimeLinkedCoordinate(float r, double seedPhase, int extent) {
  return (WholeMod((r + seedPhase) * 100, 100) / 100) * extent;
}

Candidate TimeLinkedCandidate(float r1, float r2, double seedPhase) {
  return {Real::Double(TimeLinkedCoordinate(r1, seedPhase, 195)),
          Real::Double(TimeLinkedCoordinate(r2, seedPhase, 224))};
}

}  // namespace

// The five tests in one, for one branch per candidate: five candidates in six fail, and not by
// a pattern that a branch per test could learn.
bool SeedAccepted(double x, double y) {
  return (y > kTriangleTop) & (y < x * kRoot3) & (y < x * (-kRoot3) + kRightEdgeOffset) & (x != 0) &
         (y != 0);
}

void PickSeedPoint(RendererState& state) {
  const bool timeLinked = state.seedVariant == SeedVariant::TimeLinked;
  // The clock is read once per call, and only by the variant that uses it.
  const double seedPhase = timeLinked ? state.secondOfMinute() / 60.0 : 0;
  for (;;) {
    const float r1 = state.random.Next();
    const float r2 = state.random.Next();
    const Candidate c =
        timeLinked ? TimeLinkedCandidate(r1, r2, seedPhase) : RandomCandidate(r1, r2);
    if (SeedAccepted(c.x.value, c.y.value)) {
      state.ResultX = c.x;
      state.ResultY = c.y;
      return;
    }
  }
}

int SystemSecondOfMinute() {
  const std::time_t now = std::time(nullptr);
  // The one user-interface thread is the only caller, so the shared buffer is safe.
  const std::tm* local = std::localtime(&now);
  return local ? local->tm_sec % 60 : 0;
}

}  // namespace kaleidra
