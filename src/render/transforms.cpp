#include "render/transforms.h"

#include <cmath>

namespace kaleidra {
namespace {

// Each constant is formed the way the drawing has always formed it; the last bit matters.
const double kRoot3 = std::sqrt(3.0);
const double kHalfRoot3 = kRoot3 / 2;
const double kMinusHalfRoot3 = -kRoot3 / 2;
const double kThirdRoot3 = kRoot3 / 3;
constexpr double kMinusHalf = -1.0 / 2;
constexpr double kHalf = 1.0 / 2;
// Not sqrt(3)/6: the skew is part of the picture.
constexpr double kSkew = 130.0 / 448;

void WriteResult(RendererState& state, Real x, Real y) {
  state.ResultX = x;
  state.ResultY = y;
}

}  // namespace

void ReflectSixty(RendererState& state, Real x, Real y) {
  WriteResult(state, Real::Double(x * kMinusHalf + y * kHalfRoot3),
              Real::Double(x * kHalfRoot3 + y * kHalf));
}

void ShiftDiagonal(RendererState& state, Real x, Real y) { WriteResult(state, x + 195, y - 112); }

void FlipLower(RendererState& state, Real x, Real y) {
  state.MirrorX = x;
  state.MirrorY = (448 - y) + 20;
}

void ShiftAcross(RendererState& state, Real x, Real y) { WriteResult(state, x + 390, y); }

void ReflectSkew(RendererState& state, Real x, Real y) {
  const double newX = ((((-x.value) / 2 - y * kSkew) - y * kThirdRoot3) + 390) + 15;
  const double newY = ((x * kMinusHalfRoot3 + y * kHalf) + 224) + 10;
  WriteResult(state, Real::Double(newX), Real::Double(newY));
}

void FlipUpper(RendererState& state, Real x, Real y) { WriteResult(state, x, ((-y) + 224) + 20); }

}  // namespace kaleidra
