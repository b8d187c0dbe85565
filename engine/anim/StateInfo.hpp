#pragma once
// What a state behaviour learns about the state it is called for.
#include <string_view>

namespace engine {

struct StateInfo {
  std::string_view name;
  // 0 at entry, 1 at the end of the first play-through; keeps growing while the state
  // stays current (1.2 in the second loop of a looping state).
  float normalizedTime = 0;
  float length = 1;  // seconds of one play-through at speed 1
  float speed = 1;
  bool loop = false;
};

}  // namespace engine
