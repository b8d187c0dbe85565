#include "engine/physics/Collider.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsRecords.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

void Collider::fields(FieldVisitor& v) {
  v.field("center", center_);
  v.field("isTrigger", isTrigger_);
  changed();  // the visitor may write these and the shape's fields
}

void Collider::changed() {
  if (record_) world().system<PhysicsWorld>()->note(*record_);
}

void Collider::setCenter(glm::vec3 center) { center_ = center, changed(); }
void Collider::setTrigger(bool on) { isTrigger_ = on, changed(); }

// The layer is one of its settings; the behaviours on its object decide whether it listens.
void Collider::onObjectChanged() { changed(); }

Rigidbody* Collider::attachedRigidbody() const {
  if (record_) return attached_;
  // Not in a physics world (disabled or not yet awake): the body it would join.
  for (Transform* t = &transform(); t; t = t->parent())
    if (auto* rb = t->gameObject().getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

void Collider::onEnable() { PhysicsWorld::install(world()).add(*this); }

void Collider::onDisable() {
  // A record is only ever made by this world's physics, which clears it when it goes first.
  if (record_) world().system<PhysicsWorld>()->remove(*this);
}

void Collider::onDestroy() { onDisable(); }

}  // namespace engine
