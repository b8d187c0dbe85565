/*
 * Keeps each transform's position, rotation and scale relative to its parent and derives world
 * values by walking the parent chain on each call, with no cached matrices. World setters convert
 * their input into the parent's space and store the local result. Each change raises the version
 * of the transform it is made on, not those of its children, although their world pose moves too.
 */
#include "engine/core/Transform.hpp"

#include "engine/core/GameObject.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>

namespace engine {

void Transform::fields(FieldVisitor& v) {
  v.field("localPosition", localPosition_);
  v.field("localRotation", localRotation_);
  v.field("localScale", localScale_);
  ++version_;  // the visitor may have written them
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // The world pose has to be read before the links change, since it is worked out through the old
  // parent.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  // Only position and rotation are restored; the local scale is left alone, so the world size can
  // change with the new parent. The setters raise the version themselves, hence the separate
  // increment in the other branch.
  if (worldPositionStays)
    setPositionAndRotation(worldPos, worldRot);
  else
    ++version_;
  // A transform without a parent counts as being under an active one.
  gameObject().refreshActive(parent_ ? parent_->gameObject().activeInHierarchy() : true);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::setLocalPosition(glm::vec3 p) {
  localPosition_ = p;
  ++version_;
}
void Transform::setLocalRotation(glm::quat r) {
  localRotation_ = r;
  ++version_;
}
void Transform::setLocalScale(glm::vec3 s) {
  localScale_ = s;
  ++version_;
}

glm::vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  return parent_->transformPoint(localPosition_);
}

glm::quat Transform::rotation() const {
  glm::quat r = localRotation_;
  // Parents multiply from the left, so the innermost rotation is applied first.
  for (Transform* p = parent_; p; p = p->parent_) r = p->localRotation_ * r;
  return r;
}

// Multiplies the scales axis by axis and ignores rotations in between, so it is exact only where
// those do not turn one axis into another under uneven scales.
glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

void Transform::setPosition(glm::vec3 p) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
  ++version_;
}

void Transform::setRotation(glm::quat r) {
  // World rotation is parent * local, so the parent's inverse on the left leaves the local part.
  localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * r : r;
  ++version_;
}

void Transform::setPositionAndRotation(glm::vec3 p, glm::quat r) {
  setPosition(p);
  setRotation(r);
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

// Built directly: the same numbers as translate * rotate * scale, without two 4x4 products.
glm::mat4 Transform::localMatrix() const {
  const glm::mat3 r = glm::mat3_cast(localRotation_);
  return glm::mat4(glm::vec4(r[0] * localScale_.x, 0.0f), glm::vec4(r[1] * localScale_.y, 0.0f), glm::vec4(r[2] * localScale_.z, 0.0f),
                   glm::vec4(localPosition_, 1.0f));
}

glm::mat4 Transform::localToWorld() const { return parent_ ? affineProduct(parent_->localToWorld(), localMatrix()) : localMatrix(); }

glm::mat4 affineProduct(const glm::mat4& a, const glm::mat4& b) {
  const glm::vec3 a0(a[0]), a1(a[1]), a2(a[2]), a3(a[3]);
  // Both matrices are taken to have 0, 0, 0, 1 as their bottom row, so it is never computed, and
  // a's translation enters the last column only.
  const auto column = [&](int j) { return a0 * b[j][0] + a1 * b[j][1] + a2 * b[j][2]; };
  return glm::mat4(glm::vec4(column(0), 0.0f), glm::vec4(column(1), 0.0f), glm::vec4(column(2), 0.0f), glm::vec4(column(3) + a3, 1.0f));
}

glm::vec3 Transform::transformPoint(glm::vec3 local) const {
  // Scale, then rotation, then translation: with scale 2, no rotation and position (10, 0, 0),
  // local (3, 0, 0) becomes (16, 0, 0) in the parent's space.
  glm::vec3 p = localRotation_ * (local * localScale_) + localPosition_;
  return parent_ ? parent_->transformPoint(p) : p;
}

glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const {
  // Undoes the outermost ancestor first, then this transform's own steps in reverse order:
  // translation, rotation, scale.
  glm::vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
  return (glm::inverse(localRotation_) * (p - localPosition_)) / localScale_;
}

// The rightmost factor acts first: a vector is turned about z, then x, then y. toEulerDegrees
// depends on this order.
glm::quat eulerDegrees(glm::vec3 d) {
  const glm::vec3 r = glm::radians(d);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 toEulerDegrees(glm::quat q) {
  // Inverse of eulerDegrees: R = Ry * Rx * Rz.
  float x, y, z;
  glm::extractEulerAngleYXZ(glm::toMat4(q), y, x, z);
  // Brings negative angles into the positive turn: -90 becomes 270.
  auto wrap = [](float deg) { return deg < 0 ? deg + 360.0f : deg; };
  return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

}  // namespace engine
