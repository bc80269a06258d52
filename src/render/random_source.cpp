#include "render/random_source.h"

namespace kaleidra {
namespace {

constexpr std::size_t kShift = 397;
constexpr std::uint32_t kDefaultSeed = 5489u;

// The next word from the upper bit of one word, the lower 31 of the following and the word
// kShift on.
std::uint32_t Twisted(std::uint32_t word, std::uint32_t following, std::uint32_t shifted) {
  const std::uint32_t joined = (word & 0x80000000u) | (following & 0x7fffffffu);
  return shifted ^ (joined >> 1) ^ ((0u - (joined & 1u)) & 0x9908b0dfu);
}

}  // namespace

RandomSource::RandomSource() {
  words_[0] = kDefaultSeed;
  for (std::size_t i = 1; i < kWords; ++i) {
    const std::uint32_t previous = words_[i - 1];
    words_[i] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<std::uint32_t>(i);
  }
}

// In three stretches so that no index wraps inside a loop: the first reads words not yet
// replaced kShift on, the second the words the first has just made, the last wraps to word 0.
void RandomSource::Twist() {
  std::size_t i = 0;
  for (; i < kWords - kShift; ++i)
    words_[i] = Twisted(words_[i], words_[i + 1], words_[i + kShift]);
  for (; i < kWords - 1; ++i) {
    words_[i] = Twisted(words_[i], words_[i + 1], words_[i + kShift - kWords]);
  }
  words_[i] = Twisted(words_[i], words_[0], words_[kShift - 1]);
  next_ = 0;
}

}  // namespace kaleidra
