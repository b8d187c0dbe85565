#pragma once
// A ball joint with limits between this object's Rigidbody and connectedBody, for ragdolls.
// The pose both bodies have when the joint forms is its rest pose. Settings take effect at the
// next physics step; their setters tell the physics world.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

#include <glm/vec3.hpp>

namespace engine {

namespace detail {
struct JointRecord;
}
class PhysicsWorld;
class Rigidbody;

class Joint final : public Component {
  SWARM_COMPONENT(Joint)

  Rigidbody* connectedBody() const { return connectedBody_.get(); }
  void setConnectedBody(Rigidbody* body);
  glm::vec3 anchor() const { return anchor_; }  // in this object's local space
  void setAnchor(glm::vec3 anchor);
  glm::vec3 axis() const { return axis_; }  // twist axis, in this object's local space
  void setAxis(glm::vec3 axis);
  float swingLimit() const { return swingLimit_; }  // degrees away from the axis, any direction
  void setSwingLimit(float degrees);
  float twistLimit() const { return twistLimit_; }  // degrees about the axis, either way
  void setTwistLimit(float degrees);
  // Solver passes over the joint each step; 0 takes the world's. A ragdoll flying free holds
  // together with fewer than a packed crowd's contacts need.
  int solverIterations() const { return solverIterations_; }
  void setSolverIterations(int passes);

  void fields(FieldVisitor& v) override;

  bool connected() const;  // the joint is acting in the physics world

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

private:
  friend class PhysicsWorld;
  void changed();  // tells the physics world, if the joint is in one

  Ref<Rigidbody> connectedBody_;
  glm::vec3 anchor_{0.0f};
  glm::vec3 axis_{1.0f, 0.0f, 0.0f};
  float swingLimit_ = 45.0f;
  float twistLimit_ = 20.0f;
  int solverIterations_ = 0;
  detail::JointRecord* record_ = nullptr;
};

}  // namespace engine
