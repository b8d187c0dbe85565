/*
 * A ball collider described by a single radius, from which its shape, volume and cache parameters
 * follow.
 */
#pragma once
#include "engine/physics/Collider.hpp"

namespace engine {

class SphereCollider final : public Collider {
  SWARM_COMPONENT(SphereCollider)

  float radius() const { return radius_; }
  void setRadius(float radius);

  void fields(FieldVisitor& v) override;
  // Part of ShapeCache's key: spheres of equal radius and scale share one shape.
  ShapeParams shapeParams() const override { return {radius_, 0.0f, 0.0f, 0.0f}; }
  std::unique_ptr<btCollisionShape> makeShape(glm::vec3 scale) const override;
  float volume(glm::vec3 scale) const override;

private:
  float radius_ = 0.5f;
  float scaledRadius(glm::vec3 scale) const;
};

}  // namespace engine
