/*
 * Keeps a body's settings and move targets on the component and reaches the physics world through
 * the record held while the body is in one. Setters store the value and post a notice. Methods
 * that read or drive the motion go through record(), which has the world refresh the record first,
 * so addForce right after setMass works with the new mass. Without a record, velocities read as
 * zero, and velocities or forces given are dropped.
 */
#include "engine/physics/Rigidbody.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/PhysicsRecords.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

using bullet::toBt;
using bullet::toGlm;

void Rigidbody::fields(FieldVisitor& v) {
  v.field("mass", mass_);
  v.field("drag", drag_);
  v.field("angularDrag", angularDrag_);
  v.field("useGravity", useGravity_);
  v.field("isKinematic", isKinematic_);
  v.field("constraints", constraints_);
  changed();  // the visitor may have written them
}

void Rigidbody::changed() {
  if (record_) physics_->noteEdit(*record_);
}

void Rigidbody::setMass(float mass) { mass_ = mass, changed(); }
void Rigidbody::setDrag(float drag) { drag_ = drag, changed(); }
void Rigidbody::setAngularDrag(float drag) { angularDrag_ = drag, changed(); }
void Rigidbody::setUseGravity(bool on) { useGravity_ = on, changed(); }
void Rigidbody::setKinematic(bool on) { isKinematic_ = on, changed(); }
void Rigidbody::setConstraints(int constraints) { constraints_ = constraints, changed(); }

// The layer is one of its settings, and the colliders attached to it listen for contacts for
// the behaviours on its object too.
void Rigidbody::onObjectChanged() {
  if (record_) physics_->noteObjectChange(*record_);
}

detail::BodyRecord* Rigidbody::record() const {
  if (!record_) return nullptr;
  physics_->refresh(*record_);
  return record_;
}

glm::vec3 Rigidbody::velocity() const {
  auto* b = record();
  if (!b) return glm::vec3(0.0f);
  if (!b->inWorld && b->applied.isKinematic) return physics_->kinematicVelocity(*b).linear;
  return toGlm(b->body().getLinearVelocity());
}

void Rigidbody::setVelocity(glm::vec3 v) {
  auto* b = record();
  // Bullet's setter does not apply the freeze factors itself, so they are multiplied in: with X
  // frozen the factor is (0, 1, 1), and (3, 4, 0) becomes (0, 4, 0).
  if (b && !b->applied.isKinematic) b->body().setLinearVelocity(toBt(v) * b->body().getLinearFactor());
}

glm::vec3 Rigidbody::angularVelocity() const {
  auto* b = record();
  if (!b) return glm::vec3(0.0f);
  if (!b->inWorld && b->applied.isKinematic) return physics_->kinematicVelocity(*b).angular;
  return toGlm(b->body().getAngularVelocity());
}

void Rigidbody::setAngularVelocity(glm::vec3 w) {
  auto* b = record();
  if (b && !b->applied.isKinematic) b->body().setAngularVelocity(toBt(w) * b->body().getAngularFactor());
}

void Rigidbody::addForce(glm::vec3 force, ForceMode mode) {
  auto* b = record();
  if (!b || b->applied.isKinematic) return;
  btRigidBody& body = b->body();
  switch (mode) {
    case ForceMode::Force: body.applyCentralForce(toBt(force)); break;
    // Dividing by the inverse mass multiplies by the mass: at mass 2 an acceleration of 3 becomes
    // a force of 6. Kinematic bodies, whose inverse mass is 0, have returned above.
    case ForceMode::Acceleration: body.applyCentralForce(toBt(force) / body.getInvMass()); break;
    case ForceMode::Impulse: body.applyCentralImpulse(toBt(force)); break;
    case ForceMode::VelocityChange:
      body.setLinearVelocity(body.getLinearVelocity() + toBt(force) * body.getLinearFactor());
      break;
  }
}

// A second call before the step replaces the first target; the pose itself does not change here.
void Rigidbody::movePosition(glm::vec3 position) {
  targetPosition_ = position;
  hasTargetPosition_ = true;
  if (record_) physics_->note(*record_);
}

void Rigidbody::moveRotation(glm::quat rotation) {
  targetRotation_ = glm::normalize(rotation);
  hasTargetRotation_ = true;
  if (record_) physics_->note(*record_);
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
  auto* b = record();
  if (!b) return transform().position();
  // Bullet's pose may lag behind for such a body, so the centre comes from the transform: com is
  // turned by the rotation, then added to the position.
  if (b->poseStale) return transform().position() + transform().rotation() * b->com;
  return toGlm(b->body().getWorldTransform().getOrigin());
}

void Rigidbody::onEnable() { PhysicsWorld::install(world()).add(*this); }

void Rigidbody::onDisable() {
  if (physics_) physics_->remove(*this);
}

void Rigidbody::onDestroy() { onDisable(); }

}  // namespace engine
