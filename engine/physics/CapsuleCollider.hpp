#pragma once
#include "engine/physics/Collider.hpp"

namespace engine {

class CapsuleCollider final : public Collider {
  SWARM_COMPONENT(CapsuleCollider)

  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included; never shorter than the diameter
  int direction = 1;    // axis: 0 = X, 1 = Y, 2 = Z

  void fields(FieldVisitor& v) override;
  ShapeParams shapeParams() const override { return {radius, height, float(direction), 0.0f}; }
  std::unique_ptr<btCollisionShape> makeShape(glm::vec3 scale) const override;
  float volume(glm::vec3 scale) const override;

private:
  struct Scaled {
    int axis;
    float radius;
    float cylinder;  // length between the cap centres
  };
  Scaled scaled(glm::vec3 scale) const;
};

}  // namespace engine
