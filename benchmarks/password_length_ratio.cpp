// Prints how long the unlock check takes for a long password next to a short one, as a ratio.
// A long one used to cost its length over again in every PBKDF2 round (minutes under Wine).
// A measurement, not a test: nothing here fails on a slow machine.

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/password_primitives.h"
#include "settings/password_verifier.h"

namespace {

// The faster of two checks, so that a first call's start-up costs do not count.
double SecondsToCheck(const std::string& password) {
  using namespace kaleidra;
  const std::string verifier = MakePasswordVerifier(password, SystemPasswordPrimitives());
  double best = -1;
  for (int round = 0; round < 2; ++round) {
    const auto start = std::chrono::steady_clock::now();
    const bool matches = PasswordMatches(password, verifier, SystemPasswordPrimitives());
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    if (!matches) return -1;
    if (best < 0 || spent.count() < best) best = spent.count();
  }
  return best;
}

}  // namespace

int main() {
  const double shortTime = SecondsToCheck("hunter2");
  std::printf("unlock check, 7 characters: %.2f s\n", shortTime);
  for (const std::size_t length : {1000u, 10000u}) {
    const double longTime = SecondsToCheck(std::string(length, 'p'));
    std::printf("unlock check, %zu characters: %.2f s, long / short = %.2f\n", length, longTime,
                shortTime > 0 ? longTime / shortTime : 0.0);
  }
  return 0;
}
