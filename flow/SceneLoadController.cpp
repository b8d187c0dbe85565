#include "flow/SceneLoadController.hpp"

#include "engine/core/World.hpp"
#include "platform/log/Log.hpp"
#include "services/AnalyticsControllerOriginal.hpp"

#include <algorithm>
#include <limits>

void SceneLoadController::fields(engine::FieldVisitor& v) {
  v.field("numlevels", numlevels);
  v.field("AdFreq", AdFreq);
}

void SceneLoadController::methods(engine::MethodVisitor& v) {
  v.method("LevelFinished", [this] { LevelFinished(); });
  v.method("LevelRestart", [this] { LevelRestart(); });
  v.method("LevelFailed", [this] { LevelFailed(); });
  v.method("InterstitialAdShowRequest", [this] { InterstitialAdShowRequest(); });
  v.method("CooledDown", [this] { CooledDown(); });
}

void SceneLoadController::start() { startSequence(startup()); }

engine::Sequence SceneLoadController::startup() {
  world().sceneManager().dontDestroyOnLoad(gameObject());
  leveldata = std::make_unique<VELD::HardData<int>>("LEVEL_INDEX", 0);
  if (instance.alive()) {
    world().destroy(gameObject());
    co_return;
  }
  instance = this;
  if (leveldata->value() < 0 || leveldata->value() == kLastIndex + 1) {
    // Only a damaged store holds one: a negative index points below the level scenes, and the
    // largest int has no level number.
    platform::log::error("the saved level index {} is out of range; starting again from the first level",
                         leveldata->value());
    leveldata->setValue(0);
  }
  checkLevelCount();

  co_await engine::seconds(0.5f);
  AdOnCooldown = true;
  invoke("CooledDown", AdFreq);
  loadlevel();
}

int SceneLoadController::levelCount() const {
  const int inBuild = world().sceneManager().sceneCount() - 1;
  return std::min(std::max(numlevels, 1), inBuild);
}

void SceneLoadController::checkLevelCount() const {
  const int inBuild = world().sceneManager().sceneCount() - 1;
  if (numlevels < 1)
    platform::log::error("{}: SceneLoadController.numlevels is {}; it must be at least 1", gameObject().path(), numlevels);
  if (inBuild < 1)
    platform::log::error("the build has no level scenes after the boot scene; no level can be loaded");
  else if (numlevels > inBuild)
    platform::log::error("{}: SceneLoadController.numlevels is {} but the build has {} level scenes; cycling through {}",
                         gameObject().path(), numlevels, inBuild, inBuild);
  else if (numlevels >= 1 && numlevels < inBuild)
    // The usual slip when a level is added to the build list: it would silently never be played.
    platform::log::warning("{}: SceneLoadController.numlevels is {} but the build has {} level scenes; the levels after {} "
                           "are never played (set numlevels to {} to play them)",
                           gameObject().path(), numlevels, inBuild, numlevels, inBuild);
}

int SceneLoadController::sceneNumber() const {
  const int count = levelCount();
  return count < 1 ? 0 : levelIndex() % count + 1;
}

void SceneLoadController::loadlevel() {
  InterstitialAdShowRequest();
  const int scene = sceneNumber();
  if (scene < 1) return;  // no level scene in the build: said at start, nothing to start
  // The start is reported once the scene has been built, just before it replaces this one: a
  // level file that cannot be built is never reported as a level started.
  world().sceneManager().load(scene, [level = levelIndex() + 1, scene] {
    AnalyticsControllerOriginal::LogEvent_LevelStarted(level);
    platform::log::info("start level called by {}", scene);
  });
}

bool SceneLoadController::ready() const {
  if (leveldata) return true;
  platform::log::error("{}: the level loader was called before it started", gameObject().path());
  return false;
}

void SceneLoadController::LevelFinished() {
  if (!ready()) return;
  AnalyticsControllerOriginal::LogEvent_LevelCompleted(levelIndex() + 1);
  platform::log::info("next level called by {}", sceneNumber());
  if (levelIndex() < kLastIndex)
    leveldata->setValue(levelIndex() + 1);
  else
    platform::log::error("the level index cannot go beyond {}; level {} is played again", kLastIndex, kLastIndex + 1);
  loadlevel();
}

void SceneLoadController::LevelRestart() {
  if (!ready()) return;
  AnalyticsControllerOriginal::LogEvent_LevelRestarted(levelIndex() + 1);
  platform::log::info("restart level called by {}", sceneNumber());
  loadlevel();
}

void SceneLoadController::LevelFailed() {
  if (ready()) AnalyticsControllerOriginal::LogEvent_LevelFailed(levelIndex() + 1);
}

void SceneLoadController::InterstitialAdShowRequest() {
  if (AdOnCooldown) return;
  AdOnCooldown = true;
  invoke("CooledDown", AdFreq);
}
