#pragma once
// A ball joint with limits between this object's Rigidbody and connectedBody, for ragdolls.
// The pose both bodies have when the joint forms is its rest pose.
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

  Ref<Rigidbody> connectedBody;
  glm::vec3 anchor{0.0f};        // in this object's local space
  glm::vec3 axis{1.0f, 0.0f, 0.0f};  // twist axis, in this object's local space
  float swingLimit = 45.0f;      // degrees away from the axis, any direction
  float twistLimit = 20.0f;      // degrees about the axis, either way
  // Solver passes over the joint each step; 0 takes the world's. A ragdoll flying free holds
  // together with fewer than a packed crowd's contacts need.
  int solverIterations = 0;

  void fields(FieldVisitor& v) override;

  bool connected() const;  // the joint is acting in the physics world

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

private:
  friend class PhysicsWorld;
  detail::JointRecord* record_ = nullptr;
};

}  // namespace engine
