#pragma once
// Watches a run for the people and programs around it: writes the game's trace lines (app and
// attribution events from the outbox, crowd size changes, level outcomes), prints one line per
// level outcome when headless, and counts outcomes for --levels.
#include "app/RunStats.hpp"
#include "app/Trace.hpp"
#include "platform/outbox/Outbox.hpp"

#include <iosfwd>
#include <optional>
#include <vector>

namespace engine {
class World;
}

namespace app {

// What a designer wants to know of one played level.
struct LevelFigures {
  bool won = false;
  std::optional<int> atTop;     // climbers when the first one reached the top
  std::optional<int> bossTakes; // climbers the boss throws off over its hit points, then
  double seconds = 0;           // from the scene's load to the pass or fail screen
  std::size_t peakCrowd = 0;
};

class RunMonitor {
public:
  // `trace`, `progress` and `stats` may be absent.
  RunMonitor(engine::World& world, platform::outbox::Outbox& outbox, Trace* trace, std::ostream* progress,
             RunStats* stats = nullptr);
  ~RunMonitor();
  RunMonitor(const RunMonitor&) = delete;
  RunMonitor& operator=(const RunMonitor&) = delete;

  void afterFrame();  // the crowd line, once the frame is over
  int outcomes() const { return outcomes_; }
  const std::vector<LevelFigures>& levels() const { return levels_; }  // one per outcome

private:
  void outcome(std::string_view result, int levelIndex);

  engine::World& world_;
  platform::outbox::Outbox& outbox_;
  Trace* trace_;
  std::ostream* progress_;
  RunStats* stats_;
  int listener_ = 0;
  int outcomes_ = 0;
  std::optional<std::size_t> crowd_;
  LevelFigures level_;  // of the level under way
  std::vector<LevelFigures> levels_;
  double levelStart_ = 0;
  int sceneLoaded_ = -1;
};

}  // namespace app
