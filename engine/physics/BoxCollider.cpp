/*
 * Gives Collider a box, whose shape and volume both come from the absolute value of size times
 * scale.
 */
#include "engine/physics/BoxCollider.hpp"

#include "engine/physics/BulletMath.hpp"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

namespace engine {

void BoxCollider::fields(FieldVisitor& v) {
  Collider::fields(v);
  v.field("size", size_);
}

void BoxCollider::setSize(glm::vec3 size) { size_ = size, changed(); }

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(glm::vec3 scale) const {
  // Bullet takes half extents: an edge of 2 at scale -3 gives 3.
  return std::make_unique<btBoxShape>(bullet::toBt(glm::abs(size_ * scale) * 0.5f));
}

float BoxCollider::volume(glm::vec3 scale) const {
  const glm::vec3 s = glm::abs(size_ * scale);
  return s.x * s.y * s.z;
}

}  // namespace engine
