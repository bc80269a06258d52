#pragma once
// The six symmetry transforms of the triangular tiling, each in two forms: on a point of
// built-in floats or doubles, returning the image (what the chips use, so that a chip keeps its
// arithmetic in registers), and on two Reals, writing the program-wide pair. Each reads both
// inputs before it writes its pair, so a caller may hand it the very pair that it writes.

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

template <typename X, typename Y>
void WriteResult(RendererState& state, PointOf<X, Y> p) {
  state.ResultX = RealOf(p.x);
  state.ResultY = RealOf(p.y);
}
}  // namespace transform_detail

// Mirror in the line y = sqrt(3)·x; always double precision.
template <typename X, typename Y>
inline PointOf<double, double> ReflectSixty(PointOf<X, Y> p) {
  using namespace transform_detail;
  return {p.x * kMinusHalf + p.y * kHalfRoot3, p.x * kHalfRoot3 + p.y * kHalf};
}

// One and a half sides right, one row up.
template <typename X, typename Y>
inline PointOf<X, Y> ShiftDiagonal(PointOf<X, Y> p) {
  return {p.x + 195, p.y - 112};
}

// Mirror in the line y = 234.
template <typename X, typename Y>
inline PointOf<X, Y> FlipLower(PointOf<X, Y> p) {
  return {p.x, (448 - p.y) + 20};
}

// Three sides right.
template <typename X, typename Y>
inline PointOf<X, Y> ShiftAcross(PointOf<X, Y> p) {
  return {p.x + 390, p.y};
}

// Close to the mirror in the edge BC, moved a little; always double precision.
template <typename X, typename Y>
inline PointOf<double, double> ReflectSkew(PointOf<X, Y> p) {
  using namespace transform_detail;
  const double x = p.x;
  return {((((-x) / 2 - p.y * kSkew) - p.y * kThirdRoot3) + 390) + 15,
          ((x * kMinusHalfRoot3 + p.y * kHalf) + 224) + 10};
}

// Mirror in the line y = 122.
template <typename X, typename Y>
inline PointOf<X, Y> FlipUpper(PointOf<X, Y> p) {
  return {p.x, ((-p.y) + 224) + 20};
}

// The same transforms on the program-wide pairs. All but FlipLower write ResultX/ResultY;
// FlipLower is the only one that writes MirrorX/MirrorY.
inline void ReflectSixty(RendererState& state, Real x, Real y) {
  WithBuiltIn(x, y, [&state](auto p) { transform_detail::WriteResult(state, ReflectSixty(p)); });
}
inline void ShiftDiagonal(RendererState& state, Real x, Real y) {
  WithBuiltIn(x, y, [&state](auto p) { transform_detail::WriteResult(state, ShiftDiagonal(p)); });
}
inline void FlipLower(RendererState& state, Real x, Real y) {
  WithBuiltIn(x, y, [&state](auto p) {
    const auto mirror = FlipLower(p);
    state.MirrorX = RealOf(mirror.x);
    state.MirrorY = RealOf(mirror.y);
  });
}
inline void ShiftAcross(RendererState& state, Real x, Real y) {
  WithBuiltIn(x, y, [&state](auto p) { transform_detail::WriteResult(state, ShiftAcross(p)); });
}
inline void ReflectSkew(RendererState& state, Real x, Real y) {
  WithBuiltIn(x, y, [&state](auto p) { transform_detail::WriteResult(state, ReflectSkew(p)); });
}
inline void FlipUpper(RendererState& state, Real x, Real y) {
  WithBuiltIn(x, y, [&state](auto p) { transform_detail::WriteResult(state, FlipUpper(p)); });
}

}  // namespace kaleidra
