#pragma once
// The level loader. It sits in the boot scene (build index 0), survives scene loads and owns
// the player's progress: the saved level index under "LEVEL_INDEX", which level scene to load
// (scenes 1..numlevels repeat in a cycle as the index grows), the level analytics calls, and
// the cool-down that paces interstitial advert requests. The screens reach it through
// `instance`.
#include "engine/core/Behaviour.hpp"
#include "flow/HardData.hpp"

#include <limits>
#include <memory>
#include <string>

class SceneLoadController : public engine::Behaviour {
  SWARM_COMPONENT(SceneLoadController)

  static inline engine::Ref<SceneLoadController> instance;

  int numlevels = 4;
  std::unique_ptr<VELD::HardData<int>> leveldata;  // made by the start sequence
  float AdFreq = 0;
  // The screens' name for the level when it is not "Level " + the level number: a scene played
  // on its own keeps its one name whatever the index says. Set by the program, not in scenes.
  std::string levelname;

  void fields(engine::FieldVisitor& v) override;
  void methods(engine::MethodVisitor& v) override;
  void start() override;

  void LevelFinished();
  void LevelRestart();
  void LevelFailed();
  void InterstitialAdShowRequest();

  bool adOnCooldown() const { return AdOnCooldown; }
  int levelIndex() const { return leveldata ? leveldata->value() : 0; }
  // (level index mod level count) + 1, always a level scene of the build.
  int sceneNumber() const;
  // The highest index kept, so that the level number (index + 1) is still an int.
  static constexpr int kLastIndex = std::numeric_limits<int>::max() - 1;

private:
  engine::Sequence startup();
  // False (with an error line) when called before the start sequence made the level index.
  bool ready() const;
  void loadlevel();
  void CooledDown() { AdOnCooldown = false; }
  // numlevels, held to what the build really has.
  int levelCount() const;
  void checkLevelCount() const;

  bool AdOnCooldown = false;
};
