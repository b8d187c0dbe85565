#pragma once
#include "engine/physics/Collider.hpp"

namespace engine {

class BoxCollider final : public Collider {
  SWARM_COMPONENT(BoxCollider)

  glm::vec3 size{1.0f};  // full edge lengths

  void fields(FieldVisitor& v) override;
  ShapeParams shapeParams() const override { return {size.x, size.y, size.z, 0.0f}; }
  std::unique_ptr<btCollisionShape> makeShape(glm::vec3 scale) const override;
  float volume(glm::vec3 scale) const override;
};

}  // namespace engine
