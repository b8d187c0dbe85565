/*
 * Switches a character between its animated pose and a physics ragdoll, and forwards animation
 * triggers. It starts animated; throwoff() turns the ragdoll on, pushes the first body part and
 * starts a sequence that ends by handing the character to RagdollRetirement.
 */
#include "game/CharacterCtrl.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/RagdollRetirement.hpp"
#include "platform/log/Log.hpp"

void CharacterCtrl::fields(engine::FieldVisitor& v) {
  v.field("bodyparts", bodyparts);
  v.field("anim", anim);
}

void CharacterCtrl::start() { activateRagdoll(false); }

// While animated, the parts are kinematic triggers without gravity; as a ragdoll they are solid
// and the animator is off, so that it does not pose the parts against the physics.
void CharacterCtrl::activateRagdoll(bool activate) {
  for (auto& part : bodyparts) {
    engine::Collider* collider = part.get();
    if (!collider) continue;
    collider->setTrigger(!activate);
    if (engine::Rigidbody* body = collider->attachedRigidbody()) {
      body->setKinematic(!activate);
      body->setUseGravity(activate);
    }
  }
  if (engine::Animator* a = anim.get()) a->setEnabled(!activate);
}

void CharacterCtrl::throwoff(bool hard) {
  // The ragdoll must come first: a kinematic body does not respond to an impulse.
  activateRagdoll(true);
  engine::Collider* first = bodyparts.empty() ? nullptr : bodyparts.front().get();
  engine::Rigidbody* body = first ? first->attachedRigidbody() : nullptr;
  if (!body) {
    platform::log::warning("{}: CharacterCtrl has no body part with a rigid body to throw off", gameObject().path());
    return;
  }
  // The hard throw goes backwards from the character's facing and up, and is not normalised: with
  // a level forward its strength is about 1.41 times kHardThrow. The soft throw follows world -Z
  // whatever the facing.
  const glm::vec3 impulse = hard ? (-transform().forward() + glm::vec3(0, 1, 0)) * kHardThrow : glm::vec3(0, 0, -1) * kSoftThrow;
  body->addForce(impulse, engine::ForceMode::Impulse);
  RagdollRetirement::thrown(*this);
  startSequence(lieUntilRetired());
}

engine::Sequence CharacterCtrl::lieUntilRetired() {
  // The near band is tested every frame, but due() only after each kCheckSeconds of accumulated
  // time. Leaving the loop by either test, or because live() turned false, leads to the same
  // retire() call.
  for (float waited = 0; RagdollRetirement::live(*this);) {
    co_await engine::nextFrame();
    if (RagdollRetirement::inNearBand(*this)) break;
    waited += engine::Time::deltaTime();
    if (waited < RagdollRetirement::kCheckSeconds) continue;
    waited = 0;
    if (RagdollRetirement::due(*this)) break;
  }
  RagdollRetirement::retire(*this);
}

void CharacterCtrl::hang() { fire("idle"); }
void CharacterCtrl::lift() { fire("lift"); }
void CharacterCtrl::climb() { fire("climb"); }
void CharacterCtrl::attack() { fire("attack"); }
void CharacterCtrl::win() { fire("win"); }

// Without an animator the trigger is silently dropped.
void CharacterCtrl::fire(std::string_view trigger) {
  if (engine::Animator* a = anim.get()) a->setTrigger(trigger);
}
