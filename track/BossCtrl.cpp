#include "track/BossCtrl.hpp"

#include "game/GameManager.hpp"
#include "track/NormalisedTimeCallback.hpp"

void BossCtrl::fields(engine::FieldVisitor& v) {
  v.field("anim", anim);
  v.field("killperhit", killperhit);
  v.field("hp", hp);
}

// Every hooked state of this boss's own animator, wherever it sits in the controller.
void BossCtrl::start() {
  engine::Animator* a = anim.get();
  if (!a) return;
  const engine::Ref<BossCtrl> self(this);
  for (NormalisedTimeCallback* cb : a->getBehaviours<NormalisedTimeCallback>())
    cb->timelines.emplace_back(kBlowTime, [self] {
      if (BossCtrl* boss = self.get(); boss && !boss->destroyed()) boss->Hit();
    });
}

void BossCtrl::attack() {
  if (attacking) return;
  attacking = true;
  fire("attack");
}

void BossCtrl::Hit() {
  GameManager* gm = GameManager::live();
  if (!gm) return;
  gm->removefromplayer(killperhit, true);
  if (gm->gameover) {
    fire("idle");
    return;
  }
  hp -= 1;
  if (hp <= 0) {
    fire("die");
    gm->win();
  }
}

void BossCtrl::fire(std::string_view trigger) {
  if (engine::Animator* a = anim.get()) a->setTrigger(trigger);
}
