#include "track/BossCtrl.hpp"

void BossCtrl::fields(engine::FieldVisitor& v) { v.field("anim", anim); }

void BossCtrl::attack() {
  if (attacking) return;
  attacking = true;
  if (engine::Animator* a = anim.get()) a->setTrigger("attack");
}
