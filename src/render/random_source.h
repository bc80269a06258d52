#pragma once
// The program's one source of uniform values in [0, 1). It starts from the same state at every
// program start and is never reseeded, so every run draws the same sequence on every platform.
// The sequence is the language standard's mt19937 from its default seed; the engine is written
// out here so that a draw is a few inline instructions on 32-bit words everywhere (the standard
// library's is a call per draw and, where uint_fast32_t is 64 bits wide, twists 64-bit words).

#include <array>
#include <cstddef>
#include <cstdint>

namespace kaleidra {

class RandomSource {
 public:
  RandomSource();

  // The 24 high bits of one output scaled by 2^-24: exactly a float in [0, 1).
  float Next() { return static_cast<float>(NextWord() >> 8) * 0x1p-24f; }

  friend bool operator==(const RandomSource&, const RandomSource&) = default;

 private:
  static constexpr std::size_t kWords = 624;

  std::uint32_t NextWord() {
    if (next_ == kWords) Twist();
    std::uint32_t y = words_[next_++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    return y ^ (y >> 18);
  }
  void Twist();

  std::array<std::uint32_t, kWords> words_;
  std::size_t next_ = kWords;
};

}  // namespace kaleidra
