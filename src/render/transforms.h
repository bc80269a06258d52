#pragma once
// The six symmetry transforms of the triangular tiling. Each reads both inputs before it writes
// its pair, so a caller may hand it the very pair that it writes. Inline: a chip runs them for
// every vertex of every image, and a call each costs more than the arithmetic.

#include <cmath>

#include "render/real.h"
#include "render/renderer_state.h"

namespace kaleidra {

namespace transform_detail {
// Each constant is formed the way the drawing has always formed it; the last bit matters.
inline const double kRoot3 = std::sqrt(3.0);
inline const double kHalfRoot3 = kRoot3 / 2;
inline const double kMinusHalfRoot3 = -kRoot3 / 2;
inline const double kThirdRoot3 = kRoot3 / 3;
inline constexpr double kMinusHalf = -1.0 / 2;
inline constexpr double kHalf = 1.0 / 2;
// Not sqrt(3)/6: the skew is part of the picture.
inline constexpr double kSkew = 130.0 / 448;

inline void WriteResult(RendererState& state, Real x, Real y) {
  state.ResultX = x;
  state.ResultY = y;
}
}  // namespace transform_detail

// Mirror in the line y = sqrt(3)·x. Writes ResultX/ResultY, double precision.
inline void ReflectSixty(RendererState& state, Real x, Real y) {
  using namespace transform_detail;
  WriteResult(state, Real::Double(x * kMinusHalf + y * kHalfRoot3),
              Real::Double(x * kHalfRoot3 + y * kHalf));
}

// One and a half sides right, one row up. Writes ResultX/ResultY.
inline void ShiftDiagonal(RendererState& state, Real x, Real y) {
  transform_detail::WriteResult(state, x + 195, y - 112);
}

// Mirror in the line y = 234. The only transform that writes MirrorX/MirrorY.
inline void FlipLower(RendererState& state, Real x, Real y) {
  state.MirrorX = x;
  state.MirrorY = (448 - y) + 20;
}

// Three sides right. Writes ResultX/ResultY.
inline void ShiftAcross(RendererState& state, Real x, Real y) {
  transform_detail::WriteResult(state, x + 390, y);
}

// Close to the mirror in the edge BC, moved a little. Writes ResultX/ResultY, double precision.
inline void ReflectSkew(RendererState& state, Real x, Real y) {
  using namespace transform_detail;
  const double newX = ((((-x.value) / 2 - y * kSkew) - y * kThirdRoot3) + 390) + 15;
  const double newY = ((x * kMinusHalfRoot3 + y * kHalf) + 224) + 10;
  WriteResult(state, Real::Double(newX), Real::Double(newY));
}

// Mirror in the line y = 122. Writes ResultX/ResultY.
inline void FlipUpper(RendererState& state, Real x, Real y) {
  transform_detail::WriteResult(state, x, ((-y) + 224) + 20);
}

}  // namespace kaleidra
