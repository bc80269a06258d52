#pragma once
// The program's one source of uniform values in [0, 1). It starts from the same state at every
// program start and is never reseeded, so every run draws the same sequence on every platform:
// std::mt19937's output sequence is fixed by the language standard.

#include <random>

namespace kaleidra {

class RandomSource {
 public:
  // The 24 high bits of one output scaled by 2^-24: exactly a float in [0, 1).
  float Next() { return static_cast<float>(engine_() >> 8) * 0x1p-24f; }

  friend bool operator==(const RandomSource&, const RandomSource&) = default;

 private:
  std::mt19937 engine_;
};

}  // namespace kaleidra
