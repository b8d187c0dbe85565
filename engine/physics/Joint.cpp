#include "engine/physics/Joint.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/PhysicsRecords.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

void Joint::fields(FieldVisitor& v) {
  v.field("connectedBody", connectedBody);
  v.field("anchor", anchor);
  v.field("axis", axis);
  v.field("swingLimit", swingLimit);
  v.field("twistLimit", twistLimit);
  v.field("solverIterations", solverIterations);
}

bool Joint::connected() const { return record_ && record_->formed; }

void Joint::onEnable() { PhysicsWorld::install(world()).add(*this); }

void Joint::onDisable() {
  // A record is only ever made by this world's physics, which clears it when it goes first.
  if (record_) world().system<PhysicsWorld>()->remove(*this);
}

void Joint::onDestroy() { onDisable(); }

}  // namespace engine
