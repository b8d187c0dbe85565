#pragma once
// One member of an enemy hive. Each physics step it is pulled towards the hive's centre, which
// keeps the hive together while it moves; its first collision with a climber brings the whole
// hive down.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/Collider.hpp"
#include "game/CharacterCtrl.hpp"

class EnemyHiveCtrl;

class EnemyUnit : public engine::Behaviour {
  SWARM_COMPONENT(EnemyUnit)

  engine::Ref<EnemyHiveCtrl> hive;  // set by the hive before its first frame
  float drivingforce = 1000;        // pull towards the hive's centre
  engine::Ref<engine::Collider> Maincol;  // its rigid body takes the pull
  engine::Ref<CharacterCtrl> character;

  void fields(engine::FieldVisitor& v) override;
  void fixedUpdate() override;
  void onCollisionEnter(engine::Collider& other) override;

  // Goes limp and is knocked off; the hive calls it for all its members at once.
  void Die();
  bool isDead() const { return dead; }

private:
  bool dead = false;
};
