#pragma once
// What the physics world keeps for each body, collider and joint (inside engine/physics only).
// A Bullet object's user pointer leads back here through Handle.
#include "engine/core/Object.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Pool.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SharedShape.hpp"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <vector>

namespace engine {
class Joint;
}  // namespace engine

namespace engine::detail {

struct BodyRecord;
struct JointRecord;

// Bits in each Bullet collision object's user index, so the pair filter and contact gathering
// decide from the object alone, without a trip to the records (they run per pair per step).
// The second user index holds the body's registration number (0 for a static collider).
namespace tag {
constexpr int kBody = 1;      // a body, or a trigger volume moving with one
constexpr int kTrigger = 2;
constexpr int kDynamic = 4;
constexpr int kHollow = 8;    // a body without solid colliders touches nothing itself
constexpr int kListens = 16;  // a behaviour may want this object's contacts
}  // namespace tag

struct Handle {
  enum class Kind : std::uint8_t { Body, Collider } kind;
};

// Records come and go with every copy of a prefab: their memory comes from the engine's pool.
struct Pooled {
  static void* operator new(std::size_t size) { return pool::take(size); }
  static void operator delete(void* p, std::size_t size) { pool::give(p, size); }
};

struct BodySettings {
  float mass, drag, angularDrag;
  bool useGravity, isKinematic;
  int constraints, layer;
  friend bool operator==(const BodySettings&, const BodySettings&) = default;
};

struct ColliderSettings {
  glm::vec3 center;
  Collider::ShapeParams shape;
  bool isTrigger;
  int layer;
  friend bool operator==(const ColliderSettings&, const ColliderSettings&) = default;
};

inline BodySettings settingsOf(const Rigidbody& rb) {
  return {rb.mass(), rb.drag(), rb.angularDrag(), rb.useGravity(), rb.isKinematic(), rb.constraints(), rb.gameObject().layer()};
}

inline ColliderSettings settingsOf(const Collider& c) {
  return {c.center(), c.shapeParams(), c.isTrigger(), c.gameObject().layer()};
}

// Sum of the transform versions from t up to (not including) stop: changes whenever any local
// pose on the way changes, without computing a world pose.
inline std::uint32_t chainOf(const Transform* t, const Transform* stop, std::uint16_t* depth = nullptr) {
  std::uint32_t sum = 0;
  int d = 0;
  for (; t && t != stop; t = t->parent(), ++d) sum += t->version();
  if (depth) *depth = std::uint16_t(d);  // deeper trees only sort less well
  return sum;
}

struct ColliderRecord : Handle, Pooled {
  ColliderRecord() : Handle{Kind::Collider} {}
  // What the step reads first, together at the front.
  bool inWorld = false;
  bool listed = false;  // in the coming step's list
  bool listens = true;  // a behaviour on its object or its body's object may want contacts
  std::uint32_t chain = 0;  // transform versions from this object up to the body (or the root)
  Collider* collider = nullptr;
  Transform* transform = nullptr;  // the collider's, kept to spare a lookup per step
  BodyRecord* body = nullptr;
  // The body's transform and object (null without a body), kept with body: the step reads them
  // for every collider, and the body's record and transform lie elsewhere.
  const Transform* bodyTransform = nullptr;
  const GameObject* bodyObject = nullptr;
  ColliderSettings applied{};
  std::uint32_t seq = 0;  // registration order: the stable order of contact callbacks
  std::uint64_t listenKey = 0;  // component versions of the two objects listens was worked out for

  std::uint32_t slot = 0;
  // Pose in the body object's axes, when attached (the pose in the body's frame is this less the
  // body's centre of mass: see localPose).
  glm::vec3 offset{0.0f};
  glm::quat offsetRotation{1.0f, 0.0f, 0.0f, 0.0f};
  ShapeRef shape;  // with the lossy scale it was built for
  // A static collider, or a trigger volume of a body: made when it first enters Bullet's world.
  std::unique_ptr<btCollisionObject> object;
  ColliderRecord* nextOnObject = nullptr;  // the object's colliders, in registration order
  ColliderRecord* nextOnBody = nullptr;    // the body's colliders, in attachment order
};

// What a body has once it takes part in the physics (it enters Bullet's world, carries a
// trigger volume there, is moved to a target or held by a joint). A kinematic body part that
// meets nothing never needs it.
struct BulletBody : Pooled {
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  // Constraints in Bullet's world that hold this body; from the pool, as a ragdoll's bodies and
  // their lists come and go with every throw.
  std::vector<JointRecord*, pool::Allocator<JointRecord*>> joints;
};

struct BodyRecord : Handle, Pooled {
  BodyRecord() : Handle{Kind::Body} {}
  // What the step reads first, together at the front.
  bool listed = false;  // in the coming step's list
  bool edited = true;   // its settings may differ from applied
  bool shapeDirty = true;
  bool inWorld = false;
  bool movedByTarget = false;  // a kinematic body moved by movePosition/moveRotation this step
  bool poseStale = false;      // inert: Bullet's pose is not kept up with the transform (or there is none yet)
  std::uint16_t depth = 0;     // transforms above it (only orders the bodies, parents first)
  std::uint32_t triggersInWorld = 0;  // trigger volumes of this body in Bullet's world
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;
  BodySettings applied{};
  std::unique_ptr<BulletBody> bullet;  // none until the body first takes part

  glm::vec3 com{0.0f};  // centre of mass in the object's axes, world units
  glm::vec3 scale{1.0f};
  std::uint32_t seq = 0;
  std::uint32_t chain = 0;
  std::uint32_t slot = 0;
  ColliderRecord* colliders = nullptr;  // attached colliders, solid and trigger, in attachment order
  std::uint32_t solidCount = 0, triggerCount = 0;
  // The joints that found this body on one side when they were last looked at: what it does
  // next (leave, change its kinematic flag) may change what they hold.
  std::vector<JointRecord*, pool::Allocator<JointRecord*>> watchers;

  btRigidBody& body() const { return *bullet->body; }
  bool held() const { return bullet && !bullet->joints.empty(); }  // a joint in Bullet's world holds it
};

// The collider's pose in its body's frame.
inline btTransform localPose(const ColliderRecord& c) { return bullet::toBt(c.offset - c.body->com, c.offsetRotation); }

// Calls fn on each solid (or trigger) collider attached to the body, in attachment order; fn may
// not attach or detach colliders.
template <class Fn>
void forSolids(const BodyRecord& b, Fn&& fn) {
  for (ColliderRecord* c = b.colliders; c; c = c->nextOnBody)
    if (!c->applied.isTrigger) fn(*c);
}
template <class Fn>
void forTriggers(const BodyRecord& b, Fn&& fn) {
  for (ColliderRecord* c = b.colliders; c; c = c->nextOnBody)
    if (c->applied.isTrigger) fn(*c);
}

// The solid collider that is child `index` of the body's compound (solids in attachment order).
inline ColliderRecord* solidAt(const BodyRecord& b, int index) {
  for (ColliderRecord* c = b.colliders; c; c = c->nextOnBody)
    if (!c->applied.isTrigger && index-- == 0) return c;
  return nullptr;
}

// What a formed joint holds, and the settings it was formed with.
struct FormedJoint : Pooled {
  BodyRecord* a = nullptr;
  BodyRecord* b = nullptr;
  std::unique_ptr<btConeTwistConstraint> constraint;
  ObjectId connected;
  glm::vec3 anchor{0.0f}, axis{0.0f};
  float swing = 0, twist = 0;
  int iterations = 0;
};

struct JointRecord : Pooled {
  bool listed = false;  // in the coming step's list
  Joint* joint = nullptr;
  Rigidbody* own = nullptr;  // the body on the joint's object, as found at ownSeen
  std::uint32_t ownSeen = ~0u;  // that object's component version when own was looked up
  std::uint32_t slot = 0;
  BodyRecord* seen[2] = {nullptr, nullptr};  // its two sides when it was last looked at, as watched
  std::unique_ptr<FormedJoint> formed;  // none while the joint holds nothing
};

}  // namespace engine::detail
