#pragma once
// Watches a run's level outcomes: prints one line for each when headless, and counts them for --levels.
#include "engine/core/Listeners.hpp"

#include <iosfwd>

namespace engine {
class World;
}
struct LevelOutcome;

namespace app {

class RunMonitor {
public:
  // `progress` may be absent.
  RunMonitor(engine::World& world, std::ostream* progress);
  ~RunMonitor();
  RunMonitor(const RunMonitor&) = delete;
  RunMonitor& operator=(const RunMonitor&) = delete;

  int outcomes() const { return outcomes_; }

private:
  void outcome(const LevelOutcome& outcome);

  engine::World& world_;
  std::ostream* progress_;
  engine::ListenerId sceneListener_ = 0;
  engine::ListenerId outcomeListener_ = 0;
  int outcomes_ = 0;
  double levelStart_ = 0;
};

}  // namespace app
