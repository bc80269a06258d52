#pragma once
// A coordinate that knows its precision. Adding or subtracting a whole number keeps it:
// a single-precision value is rounded to single precision after every operation, a double stays
// double. Multiplying by a real constant makes a double. Whole numbers are held as exact doubles.

#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/types.h"

namespace kaleidra {

struct Real {
  double value = 0;
  bool single = false;

  static constexpr Real Single(float v) { return Real{static_cast<double>(v), true}; }
  static constexpr Real Double(double v) { return Real{v, false}; }

  friend bool operator==(const Real&, const Real&) = default;
};

namespace real_detail {
// One operation's exact result, narrowed again when the operand was single precision.
constexpr Real KeepPrecision(double result, bool single) {
  return single ? Real::Single(static_cast<float>(result)) : Real::Double(result);
}
}  // namespace real_detail

// Whole-number operands are small integers, exact in float and double alike, so one IEEE
// operation followed by the narrowing equals the single-precision operation itself.
constexpr Real operator+(Real a, int whole) {
  return real_detail::KeepPrecision(a.value + whole, a.single);
}
constexpr Real operator-(Real a, int whole) {
  return real_detail::KeepPrecision(a.value - whole, a.single);
}
constexpr Real operator-(int whole, Real a) {
  return real_detail::KeepPrecision(whole - a.value, a.single);
}
constexpr Real operator-(Real a) { return Real{-a.value, a.single}; }

// A product with a real constant is always double.
constexpr double operator*(Real a, double constant) { return a.value * constant; }

// Rounds to the nearest whole pixel, a half going to the even neighbour, for |v| < 2^31.
// Adding 2^52 of v's sign leaves the sum no bits below the units, so the addition's own rounding
// (to nearest, halves to even: the default mode, which nothing in the program changes) does the
// work, and subtracting 2^52 again is exact. No branch: a test on the fraction mispredicts on
// nearly every point, as the fractions follow no pattern.
// Where SSE2 is there (every x86-64 build), its conversion rounds in that same mode in one
// instruction.
inline std::int32_t ToPixel(double v) {
#if defined(__SSE2__)
  return _mm_cvtsd_si32(_mm_set_sd(v));
#else
  const double shift = std::copysign(4503599627370496.0, v);
  return static_cast<std::int32_t>((v + shift) - shift);
#endif
}
inline std::int32_t ToPixel(Real r) { return ToPixel(r.value); }

constexpr Real RealOf(float v) { return Real::Single(v); }
constexpr Real RealOf(double v) { return Real::Double(v); }

// A point whose coordinates each keep their own precision as built-in types: float for single,
// double for double. The language's own arithmetic then is the precision rule: a whole number
// added to a float is one single-precision operation, a double stays double, and a product with
// a double constant is double. What a chip computes stays in registers this way, with no flag
// to test at every step.
template <typename X, typename Y>
struct PointOf {
  X x;
  Y y;
};
template <typename X, typename Y>
PointOf(X, Y) -> PointOf<X, Y>;

template <typename X, typename Y>
inline Point Pixel(PointOf<X, Y> p) {
  return {ToPixel(p.x), ToPixel(p.y)};
}

// Calls `apply` with the point (x, y) in built-in types, each coordinate by its own precision.
template <typename Apply>
void WithBuiltIn(Real x, Real y, Apply apply) {
  const auto single = [](Real r) { return static_cast<float>(r.value); };
  if (x.single) {
    if (y.single) return apply(PointOf{single(x), single(y)});
    return apply(PointOf{single(x), y.value});
  }
  if (y.single) return apply(PointOf{x.value, single(y)});
  apply(PointOf{x.value, y.value});
}

}  // namespace kaleidra
