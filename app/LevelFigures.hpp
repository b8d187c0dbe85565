#pragma once
// What a designer wants to know of each level played in a run (the level check's table): how
// many climbers reached the top, how many the boss throws off over its hit points, how long
// the level took and how big the crowd grew.
#include "engine/core/Listeners.hpp"

#include <cstddef>
#include <optional>
#include <vector>

namespace engine {
class World;
}
struct LevelOutcome;

namespace app {

struct LevelFigures {
  bool won = false;
  std::optional<int> atTop;      // climbers when the first one reached the top
  std::optional<int> bossTakes;  // climbers the boss throws off over its hit points, then
  double seconds = 0;            // from the scene's load to the pass or fail screen
  std::size_t peakCrowd = 0;
};

class LevelFiguresWatch {
public:
  explicit LevelFiguresWatch(engine::World& world);
  ~LevelFiguresWatch();
  LevelFiguresWatch(const LevelFiguresWatch&) = delete;
  LevelFiguresWatch& operator=(const LevelFiguresWatch&) = delete;

  void afterFrame();  // the crowd of the frame just played
  const std::vector<LevelFigures>& levels() const { return levels_; }  // one per outcome
  // The level under way has its crowd at the top and its outcome still to come: the boss
  // fight, the game's busiest stretch.
  bool finaleUnderWay() const { return level_.atTop && !outcomeShown_; }

private:
  void outcome(const LevelOutcome& outcome);

  engine::World& world_;
  engine::ListenerId sceneListener_ = 0;
  engine::ListenerId outcomeListener_ = 0;
  double levelStart_ = 0;
  LevelFigures level_;  // of the level under way
  bool outcomeShown_ = false;
  std::vector<LevelFigures> levels_;
};

}  // namespace app
