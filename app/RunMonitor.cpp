/*
 * Follows a run through two listeners: a scene load marks the starting time, and a shown outcome
 * is counted and, given a stream, printed with the time since that mark.
 */
#include "app/RunMonitor.hpp"

#include "engine/core/World.hpp"
#include "game/GameManager.hpp"
#include "game/LevelOutcomes.hpp"

#include <fmt/format.h>

#include <ostream>

namespace app {

RunMonitor::RunMonitor(engine::World& world, std::ostream* progress) : world_(world), progress_(progress) {
  sceneListener_ = world_.sceneManager().addLoadedListener([this](const engine::Scene&) { levelStart_ = world_.clock().time; });
  outcomeListener_ = LevelOutcomes::install(world_).shown.add([this](const LevelOutcome& o) { outcome(o); });
}

// Both listeners capture this, so they must go before the monitor does, and the world must still
// be alive here.
RunMonitor::~RunMonitor() {
  world_.sceneManager().removeLoadedListener(sceneListener_);
  LevelOutcomes::of(world_)->shown.remove(outcomeListener_);
}

void RunMonitor::outcome(const LevelOutcome& outcome) {
  ++outcomes_;
  // Counting comes first, since --levels needs the count even when nothing is printed.
  if (!progress_) return;
  GameManager* manager = GameManager::live();
  const std::size_t left = manager ? manager->playercrowd.size() : 0;
  *progress_ << fmt::format("level {}: {}, {} climber{} left, {:.1f} s\n", outcome.levelIndex + 1,
                            outcome.result == "pass" ? "won" : "lost", left, left == 1 ? "" : "s",
                            world_.clock().time - levelStart_)
             << std::flush;
}

}  // namespace app
