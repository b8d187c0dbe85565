#pragma once
// --stats FILE: one JSON line per level outcome with what the engine holds (objects, live
// handles' objects, sequences, physics bodies and colliders) at the start of that level and
// now, and the resident memory. A soak reads it to see that nothing piles up across levels.
#include "engine/core/Listeners.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace engine {
class World;
}
struct LevelOutcome;

namespace app {

class RunStats {
public:
  RunStats(const std::string& path, engine::World& world);
  ~RunStats();
  RunStats(const RunStats&) = delete;
  RunStats& operator=(const RunStats&) = delete;
  bool ok() const { return out_.good(); }

  void afterFrame();  // takes the level's starting counts at the end of its first frame

private:
  void outcome(const LevelOutcome& outcome);
  nlohmann::ordered_json counts() const;

  engine::World& world_;
  std::ofstream out_;
  bool sceneLoaded_ = false;
  nlohmann::ordered_json levelStart_;
  int outcomes_ = 0;
  engine::ListenerId sceneListener_ = 0;
  engine::ListenerId outcomeListener_ = 0;
};

// Resident memory of this process in KiB (0 where it cannot be read).
long residentKiB();

}  // namespace app
