#pragma once
// The boss at the top of the wall. The first climber to reach it starts its attack animation;
// further swings come from the boss's animator controller.
#include "engine/anim/Animator.hpp"
#include "engine/core/Ref.hpp"
#include "game/BossTarget.hpp"

class BossCtrl : public BossTarget {
  SWARM_COMPONENT(BossCtrl)

  engine::Ref<engine::Animator> anim;

  void fields(engine::FieldVisitor& v) override;
  void attack() override;  // only the first call has an effect

private:
  bool attacking = false;
};
