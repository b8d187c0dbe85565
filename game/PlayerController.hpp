#pragma once
// One climber of the player's crowd. Below the top it climbs while the player presses (always,
// once any climber has reached the top) and shifts sideways with the drag; at the top it climbs
// over, waits a moment, walks to the boss and starts the fight.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "game/CharacterCtrl.hpp"
#include "game/InputController.hpp"

namespace engine {
class Rigidbody;
}

class PlayerController : public engine::Behaviour {
  SWARM_COMPONENT(PlayerController)

  // Constraint mask once over the top: height and tilt fixed, free to walk and turn.
  static constexpr int kOnTopConstraints = 84;

  engine::Ref<InputController> camc;
  float speed = 2;            // climbing, units per second along +Y
  float runspeed = 2;         // walking on top, units per second along the facing
  engine::Ref<CharacterCtrl> character;
  float sidemovescaling = 1;  // sideways units for a drag of one screen width, at any frame rate
  engine::Ref<engine::Transform> boss;
  engine::Ref<engine::Collider> maincol;  // its rigid body is the member's body
  float bossheightoffset = -1.4f;  // top height = the boss's height + this
  float bossmindist = 2;           // horizontal distance at which the member stops and attacks
  float delaytime = 1.125f;        // physics seconds waited after climbing over
  bool climbover = false;

  void fields(engine::FieldVisitor& v) override;
  void start() override;
  void fixedUpdate() override;
  void onDestroy() override;

  void movement(bool idle);  // hanging or climbing animation, once per change
  float progress() const;    // 1 at the starting height, 0 at or above the top height
  void Die(bool hard);       // out of the roster, body thrown off; the member keeps its own logic
  void Won();

  engine::Rigidbody* body() const;
  float topHeight() const;  // +infinity without a boss

private:
  void climbOver(glm::vec3 position, float step);
  void climbUp(glm::vec3 position, float step);

  float initheight = 0;
  float dt = 0;
  bool alreadyidle = false;
  bool walkover = false;
};
