/*
 * Pulls the member to its hive and passes contacts up to it. The member does not decide its own
 * fall: collided() judges the contact and calls Die() on the whole hive, this member included,
 * before it returns.
 */
#include "track/EnemyUnit.hpp"

#include "track/Charge.hpp"
#include "track/EnemyHiveCtrl.hpp"

void EnemyUnit::fields(engine::FieldVisitor& v) {
  v.field("hive", hive);
  v.field("drivingforce", drivingforce);
  v.field("Maincol", Maincol);
  v.field("character", character);
}

void EnemyUnit::fixedUpdate() {
  if (levelOver() || dead) return;
  const EnemyHiveCtrl* h = hive.get();
  const engine::Collider* col = Maincol.get();
  if (h && col) pushTowards(col->attachedRigidbody(), transform().position(), h->transform().position(), drivingforce);
}

void EnemyUnit::onCollisionEnter(engine::Collider& other) {
  if (levelOver() || dead) return;
  if (EnemyHiveCtrl* h = hive.get()) h->collided(other);
}

void EnemyUnit::Die() {
  if (CharacterCtrl* c = character.get()) c->throwoff(false);
  dead = true;
}
