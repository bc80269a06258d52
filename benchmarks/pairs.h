#pragma once
// Two ways of doing the same work timed side by side in one process: A, then B, then A again,
// round after round, so that a noisy neighbour on a shared machine slows both alike. Each round
// times a few repetitions of each and keeps B / A; the report is min/median/max over the rounds.
// Plain C++ with no benchmark library, so that the Windows build measures with the same code.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace kaleidra::bench {

struct Spread {
  double min, median, max;
};

inline Spread SpreadOf(std::vector<double> values) {
  if (values.empty()) return {0, 0, 0};
  std::sort(values.begin(), values.end());
  return {values.front(), values[values.size() / 2], values.back()};
}

// Milliseconds per repetition of `work`, over `repetitions` of them.
inline double MillisecondsEach(const std::function<void()>& work, int repetitions) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repetitions; ++i) work();
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / repetitions;
}

struct PairedTimes {
  Spread a, b, ratio;  // milliseconds each, and B / A per round
  bool agreed = true;  // every round's check passed
};

// Each round times A and B in turn, the one that goes first alternating from round to round;
// after each round, untimed, `agree` may check that both did the same work, and a round it
// refuses ends the measurement.
inline PairedTimes TimeInPairs(const std::function<void()>& a, const std::function<void()>& b,
                               int rounds, int repetitions,
                               const std::function<bool()>& agree = nullptr) {
  a();  // warm-up: caches, first-touch pages, lazy set-up
  b();
  if (agree && !agree()) return {{}, {}, {}, false};
  std::vector<double> timesA, timesB, ratios;
  for (int round = 0; round < rounds; ++round) {
    double timeA = 0;
    double timeB = 0;
    if (round % 2 == 0) {
      timeA = MillisecondsEach(a, repetitions);
      timeB = MillisecondsEach(b, repetitions);
    } else {
      timeB = MillisecondsEach(b, repetitions);
      timeA = MillisecondsEach(a, repetitions);
    }
    timesA.push_back(timeA);
    timesB.push_back(timeB);
    ratios.push_back(timeA > 0 ? timeB / timeA : 0);
    if (agree && !agree()) return {SpreadOf(timesA), SpreadOf(timesB), SpreadOf(ratios), false};
  }
  return {SpreadOf(timesA), SpreadOf(timesB), SpreadOf(ratios), true};
}

inline void PrintSpread(const char* label, const Spread& spread, const char* unit) {
  std::printf("%s %.3f / %.3f / %.3f%s (min/median/max)\n", label, spread.min, spread.median,
              spread.max, unit);
}

}  // namespace kaleidra::bench
