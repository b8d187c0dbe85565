#include "game/PlayerController.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/BossTarget.hpp"
#include "game/GameManager.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

void PlayerController::fields(engine::FieldVisitor& v) {
  v.field("camc", camc);
  v.field("speed", speed);
  v.field("runspeed", runspeed);
  v.field("character", character);
  v.field("sidemovescaling", sidemovescaling);
  v.field("boss", boss);
  v.field("maincol", maincol);
  v.field("bossheightoffset", bossheightoffset);
  v.field("bossmindist", bossmindist);
  v.field("delaytime", delaytime);
  v.field("climbover", climbover);
}

engine::Rigidbody* PlayerController::body() const {
  engine::Collider* c = maincol.get();
  return c ? c->attachedRigidbody() : nullptr;
}

float PlayerController::topHeight() const {
  const engine::Transform* b = boss.get();
  return b ? b->position().y + bossheightoffset : std::numeric_limits<float>::infinity();
}

void PlayerController::start() {
  initheight = transform().position().y;
  if (GameManager* gm = GameManager::live()) gm->join(*this);
}

void PlayerController::onDestroy() {
  // A member that disappears without dying must not stay behind in the roster.
  if (GameManager* gm = GameManager::live()) gm->leave(*this);
}

void PlayerController::fixedUpdate() {
  const GameManager* gm = GameManager::live();
  if (gm && gm->gameover) return;
  const glm::vec3 position = transform().position();
  const float step = engine::Time::fixedDeltaTime();
  if (position.y >= topHeight())
    climbOver(position, step);
  else
    climbUp(position, step);
}

void PlayerController::climbOver(glm::vec3 position, float step) {
  engine::Rigidbody* rb = body();
  if (!climbover) {
    if (CharacterCtrl* c = character.get()) c->lift();
    if (rb) rb->setConstraints(kOnTopConstraints);
    climbover = true;
    GameManager* gm = GameManager::live();
    if (gm && !gm->topreached) gm->reachedTop();
  }
  if (dt < delaytime) {
    dt += step;  // the step that climbs over is the first one waited
    return;
  }
  const engine::Transform* b = boss.get();
  if (!b) return;
  glm::vec3 h = b->position() - position;
  h.y = 0;
  const float distance = glm::length(h);
  if (rb && distance > 0) rb->moveRotation(glm::quatLookAtLH(h / distance, glm::vec3(0, 1, 0)));
  if (distance > bossmindist) {
    if (rb) rb->movePosition(position + transform().forward() * runspeed * step);
  } else if (!walkover) {
    walkover = true;
    if (CharacterCtrl* c = character.get()) c->attack();
    if (BossTarget* target = b->gameObject().getComponentInChildren<BossTarget>()) target->attack();
  }
}

void PlayerController::climbUp(glm::vec3 position, float step) {
  InputController* input = camc.get();
  const bool pressing = input && input->shouldmove;
  movement(!pressing);
  const GameManager* gm = GameManager::live();
  if (!pressing && !(gm && gm->topreached)) return;
  const float side = input ? input->stepdrag() * sidemovescaling : 0.0f;
  if (engine::Rigidbody* rb = body()) rb->movePosition({position.x - side, position.y + speed * step, position.z});
}

void PlayerController::movement(bool idle) {
  if (idle) {
    const GameManager* gm = GameManager::live();
    if (alreadyidle || (gm && gm->topreached)) return;
    alreadyidle = true;
    if (CharacterCtrl* c = character.get()) c->hang();
  } else if (alreadyidle) {
    alreadyidle = false;
    if (CharacterCtrl* c = character.get()) c->climb();
  }
}

float PlayerController::progress() const {
  const float top = topHeight();
  if (!std::isfinite(top)) return 1;  // no boss: the whole climb is ahead
  const float y = transform().position().y;
  const float span = initheight - top;
  if (!(span < 0)) return y >= top ? 0.0f : 1.0f;  // started at or above the top (or no boss)
  return std::clamp((y - top) / span, 0.0f, 1.0f);
}

void PlayerController::Die(bool hard) {
  engine::AudioSystem::play("climber_lost");
  if (GameManager* gm = GameManager::live()) gm->leave(*this);
  if (CharacterCtrl* c = character.get()) c->throwoff(hard);
  // The body that flies off is the character's; the member's own body goes on climbing unseen,
  // so it must no longer shove the living crowd (or be touched by what it passes). Kinematic and
  // without a collider, it simply goes where its moves take it, outside the physics world.
  if (engine::Collider* body = maincol.get()) body->setEnabled(false);
  if (engine::Rigidbody* rb = this->body()) rb->setKinematic(true);
}

void PlayerController::Won() {
  if (CharacterCtrl* c = character.get()) c->win();
}
