#include "track/EnemyHiveCtrl.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Instantiate.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "game/GameManager.hpp"
#include "game/PlayerController.hpp"
#include "platform/log/Log.hpp"
#include "track/Charge.hpp"
#include "track/HitBurst.hpp"

#include <glm/geometric.hpp>

void EnemyHiveCtrl::fields(engine::FieldVisitor& v) {
  v.field("enemycount", enemycount);
  v.field("mold", mold);
  v.field("enemyUnits", enemyUnits);
  v.field("triggerdist", triggerdist);
  v.field("drivingforce", drivingforce);
  v.field("numberUI", numberUI);
}

void EnemyHiveCtrl::start() {
  const glm::vec3 centre = transform().position();
  initheight = centre.y;
  rbd = gameObject().getComponent<engine::Rigidbody>();
  if (CountLabel* label = numberUI.get()) {
    label->number(enemycount);
    // Placed in the world each frame rather than carried: once the level is over it must stay
    // where it was while the hive's body drifts on.
    label->transform().setParent(nullptr);
  }
  engine::GameObject* original = mold.get();
  if (enemycount > 0 && !original)
    platform::log::error("{}: EnemyHiveCtrl has no mold to spawn its {} members from", gameObject().path(), enemycount);
  for (int i = 0; original && i < enemycount; ++i) {
    glm::vec2 d = engine::Random::insideUnitCircle();
    if (const float len = glm::length(d); len > 0) d /= len;
    engine::GameObject& copy =
        engine::instantiate(*original, centre + kSpawnRadius * glm::vec3(d, 0.0f), transform().rotation(), &transform());
    if (auto* unit = copy.getComponent<EnemyUnit>())
      enemyUnits.emplace_back(*unit);
    else if (i == 0)
      platform::log::error("{}: the mold {} carries no EnemyUnit", gameObject().path(), original->name);
  }
  for (auto& unit : enemyUnits)
    if (EnemyUnit* u = unit.get()) u->hive = this;
}

// Driven once a frame: the charge and the label follow the hive as it moves.
void EnemyHiveCtrl::update() {
  if (levelOver() || dead) return;
  const glm::vec3 here = transform().position();
  if (const engine::Transform* leader = chargeTarget(initheight, triggerdist))
    pushTowards(rbd.get(), here, leader->position(), drivingforce);
  if (CountLabel* label = numberUI.get()) label->transform().setPosition(here + glm::vec3(0, 0, 1));
}

// The label no longer goes down with the hive's own object.
void EnemyHiveCtrl::onDestroy() {
  if (CountLabel* label = numberUI.get()) world().destroy(label->gameObject());
}

void EnemyHiveCtrl::collided(engine::Collider& other) {
  if (dead || !other.gameObject().getComponent<PlayerController>()) return;
  dead = true;  // several members touching climbers in one step take the crowd's loss once
  for (auto& unit : enemyUnits)
    if (EnemyUnit* u = unit.get()) u->Die();
  if (GameManager* gm = GameManager::live()) gm->removefromplayer(enemycount, false);
  if (CountLabel* label = numberUI.get()) label->gameObject().setActive(false);
  HitBurst::at(world(), transform().position(), {1, 0.35f, 0.3f, 1}, 1.5f);
  engine::AudioSystem::play("clash");
}
