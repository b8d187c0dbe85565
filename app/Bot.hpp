#pragma once
// The --autoplay player. It drives the game through the same input a person gives: it taps the
// screens' buttons (play, next, retry), holds the pointer to climb and drags it sideways to
// steer. It reads the scene only to decide where to steer (BotPlan.hpp) and where the buttons
// are on the screen.
#include "app/BotPlan.hpp"
#include "engine/core/Listeners.hpp"
#include "engine/core/Ref.hpp"
#include "engine/input/BotInput.hpp"

#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Button;
class Component;
class World;
}  // namespace engine

class GameManager;
class GateCtrl;
class ObstacleCtrl;
class EnemyHiveCtrl;
class UICtrl;

namespace app {

class Bot final : public engine::InputSource {
public:
  // `screen` answers the screen size in pixels each frame. A bot that does not steer still taps
  // the buttons and holds on to climb: the laziest player a level must defeat.
  Bot(engine::World& world, std::function<glm::ivec2()> screen, bool steers = true);
  ~Bot() override;
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;

  engine::InputFrame next(int frame) override;

private:
  void gather();
  bool useButtons();  // true when a button took this frame
  void steer(GameManager& gm);
  CrowdView crowd(const GameManager& gm) const;
  std::vector<GateView> nextRow(const CrowdView& crowd) const;
  std::vector<HazardView> hazards(const CrowdView& crowd) const;
  // Where a track object will be when the crowd's top reaches its height: moving ones are met
  // where their path takes them, not where they are now.
  glm::vec3 whenReached(const engine::Component& object, const CrowdView& crowd) const;

  engine::World& world_;
  std::function<glm::ivec2()> screen_;
  bool steers_;
  engine::BotInput input_;
  glm::ivec2 size_{540, 960};

  engine::ListenerId sceneListener_ = 0;
  bool gathered_ = false;
  engine::Ref<UICtrl> ui_;
  std::vector<engine::Ref<GateCtrl>> gates_;
  std::vector<engine::Ref<ObstacleCtrl>> obstacles_;
  std::vector<engine::Ref<EnemyHiveCtrl>> hives_;

  float climbSpeed_ = 2;  // the leader's, units per second
  bool holding_ = false;
  float pointerX_ = 0;
  int buttonFrames_ = 0;  // frames the current button has been on screen
  engine::Button* waitingOn_ = nullptr;
};

}  // namespace app
