#pragma once
#include "engine/physics/Collider.hpp"

namespace engine {

class CapsuleCollider final : public Collider {
  SWARM_COMPONENT(CapsuleCollider)

  float radius() const { return radius_; }
  void setRadius(float radius);
  float height() const { return height_; }  // end to end, caps included; never shorter than the diameter
  void setHeight(float height);
  int direction() const { return direction_; }  // axis: 0 = X, 1 = Y, 2 = Z
  void setDirection(int axis);

  void fields(FieldVisitor& v) override;
  ShapeParams shapeParams() const override { return {radius_, height_, float(direction_), 0.0f}; }
  std::unique_ptr<btCollisionShape> makeShape(glm::vec3 scale) const override;
  float volume(glm::vec3 scale) const override;

private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
  struct Scaled {
    int axis;
    float radius;
    float cylinder;  // length between the cap centres
  };
  Scaled scaled(glm::vec3 scale) const;
};

}  // namespace engine
