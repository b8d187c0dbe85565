#pragma once
// Reliability tests run a short form normally and the full one under ./test --long, which
// sets SWARMCLIMB_LONG=1.
#include <cstdlib>
#include <string_view>

namespace test {

inline bool longRun() {
  const char* wanted = std::getenv("SWARMCLIMB_LONG");
  return wanted && *wanted && std::string_view(wanted) != "0";
}

}  // namespace test
