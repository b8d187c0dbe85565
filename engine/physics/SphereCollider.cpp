/*
 * Turns the radius and a scale into Bullet's sphere and its volume, both through scaledRadius so
 * that they agree on the size.
 */
#include "engine/physics/SphereCollider.hpp"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <glm/common.hpp>

namespace engine {

void SphereCollider::fields(FieldVisitor& v) {
  Collider::fields(v);
  v.field("radius", radius_);
}

void SphereCollider::setRadius(float radius) { radius_ = radius, changed(); }

// A sphere stays round: the largest axis of the scale wins.
float SphereCollider::scaledRadius(glm::vec3 scale) const {
  const glm::vec3 s = glm::abs(scale);
  return radius_ * glm::max(s.x, glm::max(s.y, s.z));
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(glm::vec3 scale) const {
  return std::make_unique<btSphereShape>(scaledRadius(scale));
}

float SphereCollider::volume(glm::vec3 scale) const {
  const float r = scaledRadius(scale);
  // 4.18879 is 4/3 pi: radius 0.5 at scale (1, -2, 1) gives r = 1 and a volume of 4.18879.
  return 4.18879f * r * r * r;
}

}  // namespace engine
