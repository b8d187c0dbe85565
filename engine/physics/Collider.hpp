#pragma once
// The shape of an object for contacts. Attached to the nearest enabled Rigidbody up the parent
// chain, or static when there is none. A trigger only reports overlaps, it never pushes.
// Settings take effect at the next physics step; their setters tell the physics world.
#include "engine/core/Component.hpp"

#include <glm/vec3.hpp>

#include <array>
#include <memory>

class btCollisionShape;

namespace engine {

namespace detail {
struct ColliderRecord;
}
class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
  glm::vec3 center() const { return center_; }  // in the object's local space
  void setCenter(glm::vec3 center);
  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool on);

  void fields(FieldVisitor& v) override;

  Rigidbody* attachedRigidbody() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void onObjectChanged() override;

  // What the shape is made of, so the physics world notices edits.
  using ShapeParams = std::array<float, 4>;
  virtual ShapeParams shapeParams() const = 0;
  // The shape at this world scale, centred on the shape's own origin.
  virtual std::unique_ptr<btCollisionShape> makeShape(glm::vec3 scale) const = 0;
  virtual float volume(glm::vec3 scale) const = 0;

protected:
  void changed();  // tells the physics world, if the collider is in one

private:
  friend class PhysicsWorld;
  glm::vec3 center_{0.0f};
  bool isTrigger_ = false;
  detail::ColliderRecord* record_ = nullptr;
  Rigidbody* attached_ = nullptr;  // the body its record is attached to, kept here for game code
};

}  // namespace engine
