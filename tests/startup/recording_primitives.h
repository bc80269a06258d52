#pragma once
// Password primitives for fuzzing and tests: a digest that costs nothing, that tells every password
// length apart for certain, and a record of the cost each call asked for.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/password_primitives.h"

namespace kaleidra::testing {

class RecordingPrimitives final : public PasswordPrimitives {
 public:
  void RandomBytes(std::span<std::uint8_t> out) override {
    for (std::uint8_t& b : out) b = static_cast<std::uint8_t>(++counter_ * 151);
  }

  // Like the digest below: the length first, so that no two lengths share a key.
  void Sha256(std::string_view bytes, std::span<std::uint8_t, 32> out) override {
    std::uint64_t h = 14695981039346656037ull;
    auto mix = [&h](std::uint8_t byte) { h = (h ^ byte) * 1099511628211ull; };
    for (char c : bytes) mix(static_cast<std::uint8_t>(c));
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (i < 8) {
        out[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(bytes.size()) >> (8 * i));
      } else {
        mix(static_cast<std::uint8_t>(i));
        out[i] = static_cast<std::uint8_t>(h >> 56);
      }
    }
  }

  void Pbkdf2Sha256(std::string_view password, std::span<const std::uint8_t> salt,
                    std::uint32_t iterations, std::span<std::uint8_t> out) override {
    ++calls;
    maxIterations = std::max(maxIterations, iterations);
    minIterations = std::min(minIterations, iterations);
    maxSaltBytes = std::max(maxSaltBytes, salt.size());
    minSaltBytes = std::min(minSaltBytes, salt.size());
    // The first eight bytes are the length, so a password and a longer one never collide.
    std::uint64_t length = password.size();
    std::uint64_t h = 1469598103934665603ull ^ iterations;
    auto mix = [&h](std::uint8_t byte) { h = (h ^ byte) * 1099511628211ull; };
    for (char c : password) mix(static_cast<std::uint8_t>(c));
    for (std::uint8_t b : salt) mix(b);
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (i < 8) {
        out[i] = static_cast<std::uint8_t>(length >> (8 * i));
      } else {
        mix(static_cast<std::uint8_t>(i));
        out[i] = static_cast<std::uint8_t>(h >> 56);
      }
    }
  }

  int calls = 0;
  std::uint32_t maxIterations = 0;
  std::uint32_t minIterations = UINT32_MAX;
  std::size_t maxSaltBytes = 0;
  std::size_t minSaltBytes = SIZE_MAX;

 private:
  unsigned counter_ = 0;
};

// A base that holds the primitives, so that they exist before a run that is handed them.
struct WithRecordingPrimitives {
  RecordingPrimitives primitives;
};

}  // namespace kaleidra::testing
