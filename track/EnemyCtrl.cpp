/*
 * Charges from the physics step and trades on contact. Solid and trigger contacts both end in
 * trade(), and the `dead` flag it sets through Die() stops charge and trade alike, so one enemy
 * takes one climber at most.
 */
#include "track/EnemyCtrl.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/GameManager.hpp"
#include "game/PlayerController.hpp"
#include "track/Charge.hpp"
#include "track/HitBurst.hpp"

void EnemyCtrl::fields(engine::FieldVisitor& v) {
  v.field("triggerdist", triggerdist);
  v.field("drivingforce", drivingforce);
  v.field("Maincol", Maincol);
  v.field("character", character);
}

// The range is measured from this fixed height, so the enemy's own movement does not change when
// it charges.
void EnemyCtrl::start() { initheight = transform().position().y; }

void EnemyCtrl::fixedUpdate() {
  if (dead) return;
  const engine::Collider* col = Maincol.get();
  if (const engine::Transform* leader = chargeTarget(initheight, triggerdist); leader && col)
    pushTowards(col->attachedRigidbody(), transform().position(), leader->position(), drivingforce);
}

void EnemyCtrl::onCollisionEnter(engine::Collider& other) { trade(other); }
void EnemyCtrl::onTriggerEnter(engine::Collider& other) { trade(other); }

// The climber is the one whose body the other collider belongs to. Trading goes on after the
// level is over: a climber that touches a live enemy still falls.
void EnemyCtrl::trade(const engine::Collider& other) {
  if (dead) return;
  const engine::Rigidbody* body = other.attachedRigidbody();
  PlayerController* climber = body ? body->gameObject().getComponent<PlayerController>() : nullptr;
  GameManager* gm = GameManager::live();
  // removeparticular() comes last because it acts on the crowd; if it returns false, the enemy
  // stays alive for a later climber.
  if (!climber || !gm || !gm->removeparticular(climber)) return;
  HitBurst::at(world(), transform().position(), {1, 0.45f, 0.35f, 1});
  engine::AudioSystem::play("clash");
  Die();
}

void EnemyCtrl::Die() {
  if (CharacterCtrl* c = character.get()) c->throwoff(false);
  dead = true;
}
