#pragma once
// A level built in code around the real climber prefab: steering input fed by the test, the
// roster, a count label, a camera with its follower, a boss stand-in that counts attacks and a
// screens stand-in that records what the roster shows. Frames are 0.02 s: one physics step each.
#include "engine/assets/SceneLoader.hpp"
#include "engine/core/World.hpp"
#include "engine/input/InputSource.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/ui/WorldText.hpp"
#include "game/BossTarget.hpp"
#include "game/GameManager.hpp"
#include "game/InputController.hpp"
#include "game/LevelScreens.hpp"
#include "game/PlayerController.hpp"
#include "track/CamFacer.hpp"
#include "track/OffsetFolloer.hpp"

#include <string>
#include <vector>

namespace test {

// The pointer and keys of the coming frames, set by the test.
class PointerScript final : public engine::InputSource {
public:
  engine::InputFrame next(int frame) override;

  void press(float x, float y = 480);
  void hold(float x, float y = 480);
  void release();
  void tap(engine::Key key);
  void setWidth(int width) { frame_.width = width; }

private:
  engine::InputFrame frame_;
};

// Records the roster's calls with the game time they came at.
class ScreensRecorder final : public LevelScreens {
  SWARM_COMPONENT(ScreensRecorder)

  struct Call {
    std::string what;
    float time;
  };
  std::vector<Call> calls;

  void win() override { note("win"); }
  void lose() override { note("lose"); }
  void deactivateprogressbar() override { note("deactivateprogressbar"); }

  int count(const std::string& what) const;
  const Call* find(const std::string& what) const;

private:
  void note(std::string what);
};

// Counts the climbers' attack calls.
class BossSpy final : public BossTarget {
  SWARM_COMPONENT(BossSpy)
  int attacks = 0;
  void attack() override { ++attacks; }
};

// Physics with the game's layers, the animator and input fed by a PointerScript: what a level
// needs from the engine.
PointerScript& installLevelSystems(engine::World& world);

struct CrowdScene {
  static constexpr float kTop = 21.4f;  // the boss stands at kTop + 1.4

  CrowdScene();

  engine::World world;
  PointerScript& pointer;
  engine::PhysicsWorld& physics;
  engine::SceneLoader loader;
  engine::GameObject& climberPrefab;

  engine::Transform& camera;
  OffsetFolloer& follower;
  GameManager& manager;
  InputController& input;
  CamFacer& label;
  engine::WorldText& labelText;
  ScreensRecorder& screens;
  engine::Image& progressbar;
  engine::Transform& boss;
  BossSpy& bossSpy;
  PlayerController& leader;

  void frame(int n = 1);  // 0.02 s each
  // A climber of the prefab, not yet started; the first one made by the scene is the leader.
  PlayerController& climber(glm::vec3 position, const std::string& name = "Climber");
  // Grows the roster to n members (copies of the leader, started).
  void crowdOf(int n);
  std::vector<PlayerController*> roster() const;
};

}  // namespace test
