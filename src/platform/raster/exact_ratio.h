#pragma once
// start + floor((k * num + bias) / den) as a quotient and remainder, exact for every difference
// of two 32-bit coordinates, and stepped to k + 1 without a division. The fill walks its edges
// row by row with it and the outline walks its segments pixel by pixel; the bias turns their
// rounding (up for the fill, to nearest for the outline) into a plain floor, and the start makes
// the quotient a coordinate, so a walk reads one number a step.

#include <algorithm>
#include <cstdint>

namespace kaleidra::raster {

class ExactRatio {
 public:
  // Left unset, so that arrays of walks cost nothing until each is assigned.
  ExactRatio() = default;
  // Requires 0 < den < 2^32, |num| < 2^32, 0 <= k <= den and 0 <= bias < den, which keeps every
  // intermediate inside 64 bits: k * num itself may not fit, so it is split as k * (q * den + r).
  ExactRatio(std::int64_t num, std::int64_t den, std::int64_t k, std::int64_t bias = 0,
             std::int64_t start = 0)
      : den_(den), stepQuotient_(0), stepRemainder_(0), quotient_(start), remainder_(bias) {
    // Lines of the outline never climb more than one minor pixel a step; they need no division.
    if (num >= 0 && num < den) {
      stepRemainder_ = num;
    } else if (num < 0 && num >= -den) {
      stepQuotient_ = -1;
      stepRemainder_ = num + den;
    } else {
      stepQuotient_ = num / den;
      stepRemainder_ = num % den;
      if (stepRemainder_ < 0) {
        stepRemainder_ += den;
        --stepQuotient_;
      }
    }
    // Most walks start at their first step; that saves a division.
    if (k == 0) return;
    // k * r + bias <= den * (den - 1) + den - 1 < 2^64.
    const std::uint64_t spill =
        static_cast<std::uint64_t>(k) * static_cast<std::uint64_t>(stepRemainder_) +
        static_cast<std::uint64_t>(bias);
    const std::uint64_t den64 = static_cast<std::uint64_t>(den);
    quotient_ += k * stepQuotient_ + static_cast<std::int64_t>(spill / den64);
    remainder_ = static_cast<std::int64_t>(spill % den64);
  }

  std::int64_t Quotient() const { return quotient_; }
  // Always in [0, den).
  std::int64_t Remainder() const { return remainder_; }
  std::int64_t Denominator() const { return den_; }

  // One step on, without a branch, as the carries follow no pattern a predictor learns.
  // Taken as unsigned, r + step - den wraps round to a huge number exactly when it is negative,
  // so the smaller of it and r + step is the new remainder; both come straight from r, which
  // keeps a step short.
  void Step() {
    const std::uint64_t next = static_cast<std::uint64_t>(remainder_ + stepRemainder_);
    const std::uint64_t wrapped = static_cast<std::uint64_t>(remainder_ - (den_ - stepRemainder_));
    quotient_ += stepQuotient_ + (next >= static_cast<std::uint64_t>(den_) ? 1 : 0);
    remainder_ = static_cast<std::int64_t>(std::min(next, wrapped));
  }

 private:
  std::int64_t den_;
  std::int64_t stepQuotient_;
  std::int64_t stepRemainder_;
  std::int64_t quotient_;
  std::int64_t remainder_;
};

}  // namespace kaleidra::raster
