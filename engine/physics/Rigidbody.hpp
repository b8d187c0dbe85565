#pragma once
// A body moved by the physics world: the colliders on its object and on children without a body
// of their own make up its shape. Settings take effect at the next physics step, or at once when
// the body is used through one of its methods. They are set through setters, which tell the
// physics world, so that a step looks only at the bodies that changed or take part.
#include "engine/core/Component.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>


namespace engine {

namespace detail {
struct BodyRecord;
}
class PhysicsWorld;

enum class ForceMode {
  Force,           // newtons, over the coming step
  Acceleration,    // like Force, ignoring mass
  Impulse,         // newton-seconds, at once: the velocity changes by J / mass
  VelocityChange,  // at once, ignoring mass
};

// Bits of Rigidbody::constraints (world axes).
namespace freeze {
constexpr int kPositionX = 2, kPositionY = 4, kPositionZ = 8;
constexpr int kRotationX = 16, kRotationY = 32, kRotationZ = 64;
constexpr int kPosition = kPositionX | kPositionY | kPositionZ;
constexpr int kRotation = kRotationX | kRotationY | kRotationZ;
}  // namespace freeze

class Rigidbody final : public Component {
  SWARM_COMPONENT(Rigidbody)

  float mass() const { return mass_; }
  void setMass(float mass);
  float drag() const { return drag_; }  // each step v <- v / (1 + drag * dt)
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  bool isKinematic() const { return isKinematic_; }  // moved only by its transform and movePosition/moveRotation
  void setKinematic(bool on);
  int constraints() const { return constraints_; }  // freeze:: bits
  void setConstraints(int constraints);

  void fields(FieldVisitor& v) override;

  // A kinematic body has the speed of its last step's move, except one that takes no part in
  // the physics (outside Bullet's world with no trigger volume or joint there): that has none.
  glm::vec3 velocity() const;
  void setVelocity(glm::vec3 v);
  glm::vec3 angularVelocity() const;  // radians per second
  void setAngularVelocity(glm::vec3 w);
  // Ignored by kinematic bodies.
  void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);

  // Targets for the next physics step: the body is there at the end of that step.
  void movePosition(glm::vec3 position);
  void moveRotation(glm::quat rotation);

  glm::vec3 worldCenterOfMass() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void onObjectChanged() override;

private:
  friend class PhysicsWorld;
  detail::BodyRecord* record() const;  // with pending changes applied; null outside a world
  void changed();  // tells the physics world, if the body is in one

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  int constraints_ = 0;
  PhysicsWorld* physics_ = nullptr;
  detail::BodyRecord* record_ = nullptr;
  // The targets of movePosition/moveRotation, each there when its flag is set.
  glm::vec3 targetPosition_{0.0f};
  glm::quat targetRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool hasTargetPosition_ = false;
  bool hasTargetRotation_ = false;
};

}  // namespace engine
