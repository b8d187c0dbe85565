/*
 * Writes one JSON line per level outcome, pairing the engine's counts from the start of the level
 * with those at the outcome. A scene load only raises a flag; the next afterFrame takes the
 * starting counts, so it must be called after each world frame.
 */
#include "app/RunStats.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/LevelOutcomes.hpp"

#include <unistd.h>

namespace app {

long residentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  // The first two fields of statm are the total and resident sizes in pages. With 4096-byte pages,
  // 1000 resident pages give 1000 * 4 = 4000 KiB.
  if (!(statm >> size >> resident)) return 0;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

RunStats::RunStats(const std::string& path, engine::World& world) : world_(world), out_(path, std::ios::trunc) {
  sceneListener_ = world_.sceneManager().addLoadedListener([this](const engine::Scene&) { sceneLoaded_ = true; });
  outcomeListener_ = LevelOutcomes::install(world_).shown.add([this](const LevelOutcome& o) { outcome(o); });
}

RunStats::~RunStats() {
  world_.sceneManager().removeLoadedListener(sceneListener_);
  LevelOutcomes::of(world_)->shown.remove(outcomeListener_);
}

// Without a physics system, bodies and colliders are reported as 0, so each line has the same
// keys.
nlohmann::ordered_json RunStats::counts() const {
  const auto* physics = world_.system<engine::PhysicsWorld>();
  return {{"objects", world_.objectCount()},
          {"live_objects", engine::Object::liveCount()},
          {"sequences", world_.sequenceCount()},
          {"bodies", physics ? physics->bodyCount() : 0},
          {"colliders", physics ? physics->colliderCount() : 0}};
}

// Until this has run for a new scene, an outcome would still report the previous scene's starting
// counts, or null before the first.
void RunStats::afterFrame() {
  if (!sceneLoaded_) return;
  sceneLoaded_ = false;
  levelStart_ = counts();
}

void RunStats::outcome(const LevelOutcome& outcome) {
  nlohmann::ordered_json line = {{"outcome", ++outcomes_},
                                 {"result", outcome.result},
                                 {"level_index", outcome.levelIndex},
                                 {"build_index", world_.sceneManager().activeScene().buildIndex},
                                 {"level_start", levelStart_},
                                 {"now", counts()},
                                 {"rss_kib", residentKiB()}};
  // Flushing each line keeps finished levels on disk if the run dies, and lets ok() show a failed
  // write early.
  out_ << line.dump() << '\n' << std::flush;
}

}  // namespace app
