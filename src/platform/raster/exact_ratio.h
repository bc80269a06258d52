#pragma once
// floor(k * num / den) as a quotient and remainder, exact for every difference of two 32-bit
// coordinates, and stepped to k + 1 without a division. The fill walks its edges row by row with
// it and the outline walks its segments pixel by pixel.

#include <cstdint>

namespace kaleidra::raster {

class ExactRatio {
 public:
  ExactRatio() = default;
  // Requires 0 < den < 2^32, |num| < 2^32 and 0 <= k <= den, which keeps every intermediate
  // inside 64 bits: k * num itself may not fit, so it is split as k * (q * den + r).
  ExactRatio(std::int64_t num, std::int64_t den, std::int64_t k) : den_(den) {
    stepQuotient_ = num / den;
    stepRemainder_ = num % den;
    if (stepRemainder_ < 0) {
      stepRemainder_ += den;
      --stepQuotient_;
    }
    // Most walks start at their first step; that saves a division.
    if (k == 0) return;
    const std::uint64_t spill =
        static_cast<std::uint64_t>(k) * static_cast<std::uint64_t>(stepRemainder_);
    const std::uint64_t den64 = static_cast<std::uint64_t>(den);
    quotient_ = k * stepQuotient_ + static_cast<std::int64_t>(spill / den64);
    remainder_ = static_cast<std::int64_t>(spill % den64);
  }

  std::int64_t Quotient() const { return quotient_; }
  // Always in [0, den).
  std::int64_t Remainder() const { return remainder_; }
  std::int64_t Denominator() const { return den_; }

  void Step() {
    quotient_ += stepQuotient_;
    remainder_ += stepRemainder_;
    if (remainder_ >= den_) {
      remainder_ -= den_;
      ++quotient_;
    }
  }

 private:
  std::int64_t den_ = 1;
  std::int64_t stepQuotient_ = 0;
  std::int64_t stepRemainder_ = 0;
  std::int64_t quotient_ = 0;
  std::int64_t remainder_ = 0;
};

}  // namespace kaleidra::raster
