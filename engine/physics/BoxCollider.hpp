/*
 * A box-shaped Collider whose one size feeds its parameters, its Bullet shape and its volume.
 */
#pragma once
#include "engine/physics/Collider.hpp"

namespace engine {

class BoxCollider final : public Collider {
  SWARM_COMPONENT(BoxCollider)

  glm::vec3 size() const { return size_; }  // full edge lengths
  // Also calls changed(), which a bare write to size_ would leave out.
  void setSize(glm::vec3 size);

  void fields(FieldVisitor& v) override;
  ShapeParams shapeParams() const override { return {size_.x, size_.y, size_.z, 0.0f}; }
  std::unique_ptr<btCollisionShape> makeShape(glm::vec3 scale) const override;
  float volume(glm::vec3 scale) const override;

private:
  glm::vec3 size_{1.0f};
};

}  // namespace engine
