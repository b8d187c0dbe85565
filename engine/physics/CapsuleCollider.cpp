/*
 * Turns a radius, an end-to-end height and an axis into a Bullet capsule and its volume. Both
 * makeShape and volume go through scaled, so they describe the same capsule at a given scale, and
 * the setters report each edit through changed.
 */
#include "engine/physics/CapsuleCollider.hpp"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <glm/common.hpp>

namespace engine {

void CapsuleCollider::fields(FieldVisitor& v) {
  Collider::fields(v);
  v.field("radius", radius_);
  v.field("height", height_);
  v.field("direction", direction_);
}

void CapsuleCollider::setRadius(float radius) { radius_ = radius, changed(); }
void CapsuleCollider::setHeight(float height) { height_ = height, changed(); }
void CapsuleCollider::setDirection(int axis) { direction_ = axis, changed(); }

CapsuleCollider::Scaled CapsuleCollider::scaled(glm::vec3 scale) const {
  const glm::vec3 s = glm::abs(scale);
  const int axis = direction_ >= 0 && direction_ <= 2 ? direction_ : 1;  // a bad value falls back to Y
  const float across = axis == 0 ? glm::max(s.y, s.z) : axis == 1 ? glm::max(s.x, s.z) : glm::max(s.x, s.y);
  const float r = radius_ * across;
  // With the default sizes (radius 0.5, height 2, axis Y) and scale (1, 2, 3), the radius becomes
  // 0.5 * 3 = 1.5 and the cylinder 2 * 2 - 3 = 1. A height below the diameter gives 0, which
  // leaves a sphere.
  return {axis, r, glm::max(0.0f, height_ * s[axis] - 2.0f * r)};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(glm::vec3 scale) const {
  const Scaled c = scaled(scale);
  if (c.axis == 0) return std::make_unique<btCapsuleShapeX>(c.radius, c.cylinder);
  if (c.axis == 2) return std::make_unique<btCapsuleShapeZ>(c.radius, c.cylinder);
  return std::make_unique<btCapsuleShape>(c.radius, c.cylinder);
}

float CapsuleCollider::volume(glm::vec3 scale) const {
  const Scaled c = scaled(scale);
  return 3.14159265f * c.radius * c.radius * (c.cylinder + 4.0f / 3.0f * c.radius);
}

}  // namespace engine
