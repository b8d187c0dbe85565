#pragma once
// Position, rotation and scale in a parent/child hierarchy. Every game object has exactly one.
#include "engine/core/Component.hpp"
#include "engine/core/Pool.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace engine {

class PhysicsWorld;
namespace detail {
struct ColliderRecord;
}

class Transform final : public Component {
  SWARM_COMPONENT(Transform)

  using ChildList = std::vector<Transform*, pool::Allocator<Transform*>>;

  void fields(FieldVisitor& v) override;

  Transform* parent() const { return parent_; }
  const ChildList& children() const { return children_; }
  void reserveChildren(std::size_t n) { children_.reserve(n); }
  // Keeps the world pose unless worldPositionStays is false.
  void setParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();

  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localScale() const { return localScale_; }
  void setLocalPosition(glm::vec3 p);
  void setLocalRotation(glm::quat r);
  void setLocalScale(glm::vec3 s);

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void setPosition(glm::vec3 p);
  void setRotation(glm::quat r);
  void setPositionAndRotation(glm::vec3 p, glm::quat r);

  glm::vec3 forward() const;  // +Z of the object
  glm::vec3 right() const;    // +X
  glm::vec3 up() const;       // +Y

  glm::mat4 localMatrix() const;  // the local pose and scale, relative to the parent
  glm::mat4 localToWorld() const;
  glm::vec3 transformPoint(glm::vec3 local) const;
  glm::vec3 inverseTransformPoint(glm::vec3 world) const;

  // Counts every change of this transform's local pose; physics uses it to notice hand moves.
  std::uint32_t version() const { return version_; }

private:
  friend class World;
  friend class PhysicsWorld;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  std::uint32_t version_ = 0;
  Transform* parent_ = nullptr;
  ChildList children_;
  // The physics world's records of the colliders on this object, in registration order: a new
  // body finds the colliders below it without asking every component of its tree for its type.
  // Kept here, where it takes no room of its own (the block the pool hands out has it spare).
  detail::ColliderRecord* colliders_ = nullptr;
};

// a * b for two matrices whose last row is 0 0 0 1 (every transform's), at under half the cost
// of a full 4x4 product and with the same result.
glm::mat4 affineProduct(const glm::mat4& a, const glm::mat4& b);

// Euler angles in degrees, applied about Z, then X, then Y (the usual editor convention).
glm::quat eulerDegrees(glm::vec3 degrees);
glm::vec3 toEulerDegrees(glm::quat q);

}  // namespace engine
