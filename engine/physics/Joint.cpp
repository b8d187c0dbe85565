/*
 * Holds a joint's settings and passes edits on to the physics world; the constraint itself is
 * built and dropped there. Enabling registers a record, each setter flags that record through
 * changed, and disabling removes it.
 */
#include "engine/physics/Joint.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/PhysicsRecords.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

void Joint::fields(FieldVisitor& v) {
  v.field("connectedBody", connectedBody_);
  v.field("anchor", anchor_);
  v.field("axis", axis_);
  v.field("swingLimit", swingLimit_);
  v.field("twistLimit", twistLimit_);
  v.field("solverIterations", solverIterations_);
  changed();  // the visitor may have written them
}

void Joint::changed() {
  if (record_) world().system<PhysicsWorld>()->note(*record_);
}

void Joint::setConnectedBody(Rigidbody* body) { connectedBody_ = body, changed(); }
void Joint::setAnchor(glm::vec3 anchor) { anchor_ = anchor, changed(); }
void Joint::setAxis(glm::vec3 axis) { axis_ = axis, changed(); }
void Joint::setSwingLimit(float degrees) { swingLimit_ = degrees, changed(); }
void Joint::setTwistLimit(float degrees) { twistLimit_ = degrees, changed(); }
void Joint::setSolverIterations(int passes) { solverIterations_ = passes, changed(); }

// A record alone is not enough: the constraint forms at a physics step, so this stays false right
// after enabling and whenever the constraint has been dropped to form again.
bool Joint::connected() const { return record_ && record_->formed; }

void Joint::onEnable() { PhysicsWorld::install(world()).add(*this); }

void Joint::onDisable() {
  // A record is only ever made by this world's physics, which clears it when it goes first.
  if (record_) world().system<PhysicsWorld>()->remove(*this);
}

// Harmless after an earlier onDisable, because removal resets record_ to null and the second call
// then does nothing.
void Joint::onDestroy() { onDisable(); }

}  // namespace engine
