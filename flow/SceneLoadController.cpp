#include "flow/SceneLoadController.hpp"

#include "engine/core/World.hpp"
#include "platform/log/Log.hpp"
#include "services/AnalyticsControllerOriginal.hpp"

#include <algorithm>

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
  if (SceneLoadController* live = instance.get(); live && !live->destroyed()) {
    world().destroy(gameObject());
    co_return;
  }
  instance = this;
  if (leveldata->value() < 0) {
    // Only a damaged store holds one; a negative index would point below the level scenes.
    platform::log::error("the saved level index {} is negative; starting again from the first level", leveldata->value());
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
}

int SceneLoadController::sceneNumber() const {
  const int count = levelCount();
  if (count < 1) return 0;
  // Floored, so that even an index gone negative stays on a level scene.
  const int remainder = levelIndex() % count;
  return (remainder < 0 ? remainder + count : remainder) + 1;
}

void SceneLoadController::loadlevel() {
  InterstitialAdShowRequest();
  AnalyticsControllerOriginal::LogEvent_LevelStarted(levelIndex() + 1);
  const int scene = sceneNumber();
  platform::log::info("start level called by {}", scene);
  if (scene >= 1) world().sceneManager().load(scene);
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
  leveldata->setValue(levelIndex() + 1);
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
