#pragma once
// The end of a level as the player sees it: told when the pass or fail screen is shown. The
// trace, the headless progress line and the run's stats listen here, and so may anything that
// answers an outcome (a sound, a panel).
//
// One per world, installed outside a frame (the world's system list must not grow while the
// frame walks it); a world without it has nobody to tell.
#include "engine/core/Listeners.hpp"
#include "engine/core/System.hpp"

#include <string_view>

namespace engine {
class World;
}

struct LevelOutcome {
  std::string_view result;  // "pass" or "fail"
  int levelIndex = 0;
};

class LevelOutcomes final : public engine::System {
public:
  static LevelOutcomes& install(engine::World& world);  // the world's own, added on the first call
  static LevelOutcomes* of(engine::World& world);       // null when never installed

  engine::Listeners<const LevelOutcome&> shown;
};
