/*
 * Lets the animation time the fight: attack() only sets a trigger, and the callbacks that start()
 * hangs on the animator's states call Hit(), which does the counting and picks the next trigger.
 */
#include "track/BossCtrl.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/GameManager.hpp"
#include "track/HitBurst.hpp"
#include "track/NormalisedTimeCallback.hpp"

#include <algorithm>
#include <string>

void BossCtrl::fields(engine::FieldVisitor& v) {
  v.field("anim", anim);
  v.field("killperhit", killperhit);
  v.field("hp", hp);
  v.field("strengthlabel", strengthlabel);
}

// Every hooked state of this boss's own animator, wherever it sits in the controller.
void BossCtrl::start() {
  showStrength();
  engine::Animator* a = anim.get();
  if (!a) return;
  // The callbacks may outlast the boss, so they hold a Ref and check it at each blow.
  const engine::Ref<BossCtrl> self(this);
  for (NormalisedTimeCallback* cb : a->getBehaviours<NormalisedTimeCallback>())
    cb->timelines.emplace_back(kBlowTime, [self] {
      if (BossCtrl* boss = self.live()) boss->Hit();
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
  // The crowd pays first: if the game is over after that, the boss keeps its hit point and no win
  // is reported.
  gm->removefromplayer(killperhit, true);
  if (gm->gameover) {
    fire("idle");
    return;
  }
  hp -= 1;
  engine::AudioSystem::play("boss_hit");
  showStrength();
  burst(hp <= 0 ? 3.0f : 1.2f);
  if (hp <= 0) {
    fire("die");
    gm->win();
  }
}

// Widening before the product avoids int overflow; hp 2 with killperhit 5 shows 10.
void BossCtrl::showStrength() {
  if (engine::Label* label = strengthlabel.get())
    label->text = std::to_string(static_cast<long long>(std::max(hp, 0)) * std::max(killperhit, 0));
}

void BossCtrl::burst(float scale) {
  HitBurst::at(world(), transform().position() + glm::vec3(0, 0.5f, -1), {1, 0.85f, 0.3f, 1}, scale);
}

void BossCtrl::fire(std::string_view trigger) {
  if (engine::Animator* a = anim.get()) a->setTrigger(trigger);
}
