#pragma once
// A lone enemy higher up the wall. Once the leader has climbed to within `triggerdist` below its
// starting height it charges at the leader; it trades itself for the first climber it touches
// that is still in the crowd.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/Collider.hpp"
#include "game/CharacterCtrl.hpp"

class EnemyCtrl : public engine::Behaviour {
  SWARM_COMPONENT(EnemyCtrl)

  float triggerdist = 10;
  float drivingforce = 1000;
  engine::Ref<engine::Collider> Maincol;  // its rigid body takes the charge
  engine::Ref<CharacterCtrl> character;

  void fields(engine::FieldVisitor& v) override;
  void start() override;
  void fixedUpdate() override;
  void onCollisionEnter(engine::Collider& other) override;
  void onTriggerEnter(engine::Collider& other) override;

  bool isDead() const { return dead; }

private:
  void trade(const engine::Collider& other);
  void Die();

  float initheight = 0;
  bool dead = false;
};
