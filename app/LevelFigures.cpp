/*
 * Collects one set of figures per level from three signals: a scene load starts a fresh set,
 * afterFrame updates it while the level runs, and the outcome completes it and appends a copy to
 * the list.
 */
#include "app/LevelFigures.hpp"

#include "engine/core/World.hpp"
#include "game/GameManager.hpp"
#include "game/LevelOutcomes.hpp"
#include "track/BossCtrl.hpp"

#include <algorithm>

namespace app {

LevelFiguresWatch::LevelFiguresWatch(engine::World& world) : world_(world) {
  sceneListener_ = world_.sceneManager().addLoadedListener([this](const engine::Scene&) {
    levelStart_ = world_.clock().time;
    level_ = {};
    outcomeShown_ = false;
  });
  outcomeListener_ = LevelOutcomes::install(world_).shown.add([this](const LevelOutcome& o) { outcome(o); });
}

LevelFiguresWatch::~LevelFiguresWatch() {
  world_.sceneManager().removeLoadedListener(sceneListener_);
  if (auto* outcomes = LevelOutcomes::of(world_)) outcomes->shown.remove(outcomeListener_);
}

void LevelFiguresWatch::afterFrame() {
  GameManager* manager = GameManager::live();
  if (!manager) return;
  const std::size_t size = manager->playercrowd.size();
  level_.peakCrowd = std::max(level_.peakCrowd, size);
  // The peak above can keep growing, but the figures at the top are taken once, on the first frame
  // that sees topreached.
  if (!manager->topreached || level_.atTop) return;
  level_.atTop = static_cast<int>(size);
  // A boss with 10 hit points left and 3 climbers per hit takes 30.
  for (engine::GameObject* root : world_.roots())
    if (const auto* boss = root->getComponentInChildren<BossCtrl>()) level_.bossTakes = boss->hp * boss->killperhit;
}

void LevelFiguresWatch::outcome(const LevelOutcome& outcome) {
  level_.won = outcome.result == "pass";
  level_.seconds = world_.clock().time - levelStart_;
  levels_.push_back(level_);
  outcomeShown_ = true;
}

}  // namespace app
