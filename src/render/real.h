#pragma once
// A coordinate that knows its precision. Adding or subtracting a whole number keeps it:
// a single-precision value is rounded to single precision after every operation, a double stays
// double. Multiplying by a real constant makes a double. Whole numbers are held as exact doubles.

namespace kaleidra {

struct Real {
  double value = 0;
  bool single = false;

  static constexpr Real Single(float v) { return Real{static_cast<double>(v), true}; }
  static constexpr Real Double(double v) { return Real{v, false}; }
};

}  // namespace kaleidra
