#pragma once
// The animated body of a climber or an enemy: named animation triggers, and the switch between
// animation-driven body parts and a ragdoll that is thrown off the wall.
#include "engine/anim/Animator.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/Collider.hpp"

#include <vector>

class CharacterCtrl : public engine::Behaviour {
  SWARM_COMPONENT(CharacterCtrl)

  static constexpr float kHardThrow = 100;  // boss blows: backwards and up
  static constexpr float kSoftThrow = 10;   // everything else: straight off the wall

  // Body parts of the ragdoll, each with its own rigid body; part 0 takes the throw-off impulse.
  std::vector<engine::Ref<engine::Collider>> bodyparts;
  engine::Ref<engine::Animator> anim;

  void fields(engine::FieldVisitor& v) override;
  void start() override;

  // true: solid, simulated, falling parts and a stopped animator; false: kinematic, weightless
  // trigger parts that follow the animation.
  void activateRagdoll(bool activate);
  // The body then lies as a ragdoll until RagdollRetirement takes it out.
  void throwoff(bool hard);

  void hang();  // the "idle" trigger
  void lift();
  void climb();
  void attack();
  void win();

private:
  void fire(std::string_view trigger);
  engine::Sequence lieUntilRetired();
};
