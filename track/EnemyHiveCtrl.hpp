#pragma once
// A small crowd of enemies waiting higher up the wall. Before its first frame it spawns its
// members on a ring of radius 1 around itself; once the leader has climbed to within
// `triggerdist` below its starting height it charges at the leader. The first member to touch a
// climber brings the whole hive down, and the crowd loses as many climbers as the hive had.
#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/CountLabel.hpp"
#include "track/EnemyUnit.hpp"

#include <vector>

class EnemyHiveCtrl : public engine::Behaviour {
  SWARM_COMPONENT(EnemyHiveCtrl)

  static constexpr float kSpawnRadius = 1;

  int enemycount = 8;  // members spawned, climbers taken, number shown
  engine::Ref<engine::GameObject> mold;  // copied for each member; carries an EnemyUnit
  std::vector<engine::Ref<EnemyUnit>> enemyUnits;
  float triggerdist = 10;
  float drivingforce = 1000;
  engine::Ref<CountLabel> numberUI;

  void fields(engine::FieldVisitor& v) override;
  void start() override;
  void update() override;
  void onDestroy() override;

  // A member touched `other`: the hive falls if that is a climber.
  void collided(engine::Collider& other);
  bool isDead() const { return dead; }

private:
  float initheight = 0;
  bool dead = false;
  engine::Ref<engine::Rigidbody> rbd;
};
