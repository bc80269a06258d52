#pragma once
// Google Benchmark reports one mean per benchmark; a shared machine needs the spread. Applied to
// a benchmark, this repeats it and reports the median with the min and the max of the repetitions.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace kaleidra::bench {

inline void WithSpread(benchmark::internal::Benchmark* benchmark) {
  benchmark->Repetitions(9)
      ->ReportAggregatesOnly(true)
      ->ComputeStatistics(
          "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
      ->ComputeStatistics("max", [](const std::vector<double>& v) {
        return *std::max_element(v.begin(), v.end());
      });
}

}  // namespace kaleidra::bench
