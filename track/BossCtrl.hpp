#pragma once
// The boss at the top of the wall. The first climber to reach it starts its attack animation;
// further swings come from the boss's animator controller. Half-way through every state that
// carries a NormalisedTimeCallback one exchange of blows lands: `killperhit` climbers are thrown
// off and the boss loses a hit point. At 0 it falls and the level is won; if the crowd is gone
// first it goes back to idle.
// Its strength label shows the climbers it will still throw off (hit points x killperhit): a
// crowd wins the fight with more than that. It drops with every blow and reads 0 as it falls.
#include "engine/anim/Animator.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Label.hpp"
#include "game/BossTarget.hpp"

class BossCtrl : public BossTarget {
  SWARM_COMPONENT(BossCtrl)

  static constexpr float kBlowTime = 0.5f;  // normalised time of a hooked state at which a blow lands

  engine::Ref<engine::Animator> anim;
  int killperhit = 1;  // climbers removed by each exchange
  int hp = 3;          // one is lost with each exchange
  engine::Ref<engine::Label> strengthlabel;

  void fields(engine::FieldVisitor& v) override;
  void start() override;
  void attack() override;  // only the first call has an effect

private:
  void Hit();
  void fire(std::string_view trigger);
  void showStrength();
  void burst(float scale);

  bool attacking = false;
};
