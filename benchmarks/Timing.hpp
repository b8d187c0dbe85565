#pragma once
// What the timed benchmarks share: milliseconds since a start, and the median of a run's samples.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace bench {

inline double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The middle sample, the upper of the two for an even count; 0 for none.
inline double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
  return v[v.size() / 2];
}

}  // namespace bench
