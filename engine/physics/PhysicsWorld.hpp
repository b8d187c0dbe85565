#pragma once
// The physics system: keeps Bullet's world in step with the bodies, colliders and joints of the
// engine world, steps it after every fixedUpdate and then delivers the contacts.
//
// A body's life. A Rigidbody that joins is only noted (shapeDirty): at the next step, or when
// one of its methods is used, it is put together from its colliders (rebuild). If it takes part
// (it has solid colliders, is simulated, is held by a joint, or carries a trigger volume whose
// layer meets another) it gets its Bullet objects, and enters Bullet's world (inWorld) unless it
// is kinematic with nothing solid and not held. A kinematic body outside Bullet's world with no
// trigger volume there and no joint is inert: a body part that meets nothing, whose pose Bullet
// does not follow step by step (poseStale). A target move, a joint that forms (held) or a field
// edit brings it in, and it catches up with its transform's pose without a sweep. A body moved
// by movePosition/moveRotation is movedByTarget for that step; it and every simulated body are
// written back to their transforms after the step. A collider joining or leaving, a scale
// change or new layers make a body shapeDirty again, and a change of its kinematic flag or
// layer puts it together again. As it leaves, its joints drop, it leaves Bullet's world, its
// Bullet body's storage is kept for the next one, and its colliders attach to the next body up
// the tree or stand alone as static colliders.
//
// What a step visits. Components tell the world when their settings change (their setters, the
// field visitor, a movePosition or moveRotation, their object's layer or components), and the
// record is noted for the next step. A step visits the noted records and those that change on
// their own: bodies that take part (written back, moved, sweeping their triggers) and colliders
// that follow transforms between them and their body; every joint only after a body came, went
// or changed its kinematic flag. A crowd's inert body parts, which are animated but meet
// nothing, and their idle joints are not looked at until something about them changes.
//
// The work is split by concern: PhysicsWorld.cpp sets up the world and its settings,
// PhysicsLifecycle.cpp takes bodies, colliders and joints in and out, PhysicsShapes.cpp builds
// the shapes (shared through ShapeCache), PhysicsStep.cpp is the step with its catch-up and
// write-back.
#include "engine/core/System.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/CollisionLayers.hpp"
#include "engine/physics/ContactTracker.hpp"
#include "engine/physics/ShapeCache.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class btTransform;

namespace engine {

class Collider;
class GameObject;
class Joint;
class Rigidbody;
class World;

namespace detail {
struct BodyRecord;
struct ColliderRecord;
struct JointRecord;
}  // namespace detail

class PhysicsWorld final : public System {
public:
  // The world's physics system, added on first use.
  static PhysicsWorld& install(World& world);

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  void fixedStep(float dt) override;

  glm::vec3 gravity() const { return gravity_; }
  void setGravity(glm::vec3 g);
  const CollisionLayers& layers() const { return layers_; }
  void setLayers(const CollisionLayers& layers);  // pairs already found are filtered again

  std::size_t bodyCount() const { return bodies_.size(); }
  std::size_t colliderCount() const { return colliders_.size(); }

  // What Bullet's world holds now, for benchmarks and run statistics: the step's cost follows
  // these rather than the engine's records.
  struct Load {
    int bodies = 0;     // moving (simulated or kinematic) bodies in Bullet's world
    int simulated = 0;  // of them, neither kinematic nor asleep
    int joints = 0;
    int pairs = 0;      // overlapping pairs the broadphase keeps
    int manifolds = 0;  // contact manifolds holding a point
    int contacts = 0;
  };
  Load load() const;

private:
  friend class Rigidbody;
  friend class Collider;
  friend class Joint;
  struct Bullet;

  // Settings (PhysicsWorld.cpp).
  void applySettings(detail::BodyRecord& b);  // mass, drag, gravity, kinematic flag and constraints
  void applySettingsToAll();

  // Joining and leaving (PhysicsLifecycle.cpp).
  void add(Rigidbody& rb);
  void remove(Rigidbody& rb);
  void add(Collider& c);
  void remove(Collider& c);
  void add(Joint& j);
  void remove(Joint& j);
  void purgeDestroyed();
  void eraseBody(detail::BodyRecord& b);
  // The nearest body up the chain that is in the physics world.
  static detail::BodyRecord* bodyAbove(const Collider& c);
  static void setBody(detail::ColliderRecord& c, detail::BodyRecord* b);
  void attach(detail::ColliderRecord& c);
  void attach(detail::ColliderRecord& c, detail::BodyRecord* b);  // b: bodyAbove, as found already
  void detach(detail::ColliderRecord& c);
  void reattachBelow(const Transform& t);
  void rebuild(detail::BodyRecord& b);
  void makeBullet(detail::BodyRecord& b);
  bool triggerMeets(const detail::BodyRecord& b) const;
  void enterWorld(detail::BodyRecord& b);
  void removeBody(detail::BodyRecord& b);
  void addObject(detail::ColliderRecord& c, const btTransform& pose);
  void removeObject(detail::ColliderRecord& c);
  void placeStatic(detail::ColliderRecord& c);
  void removeConstraint(detail::JointRecord& j);
  void dropJoints(detail::BodyRecord& b);

  // Shapes (PhysicsShapes.cpp).
  void buildShape(detail::ColliderRecord& c);
  void shapeBullet(detail::BodyRecord& b, const btTransform& pose);
  static bool bodyListens(const detail::BodyRecord& b);

  // Change notices (PhysicsStep.cpp): what the next step is to visit.
  void note(detail::BodyRecord& b);
  void noteEdit(detail::BodyRecord& b);          // its settings may have changed
  void noteObjectChange(detail::BodyRecord& b);  // its object's layer or components changed
  void note(detail::ColliderRecord& c);
  void note(detail::JointRecord& j);
  void noteWatchers(detail::BodyRecord& b);
  static void watch(detail::JointRecord& j, detail::BodyRecord* a, detail::BodyRecord* b);
  static bool followsTransforms(const detail::ColliderRecord& c);

  // The step (PhysicsStep.cpp).
  // Applies setting changes made since the last step.
  void refresh(detail::BodyRecord& b);
  void prepareColliders();
  void prepareCollider(detail::ColliderRecord& c);
  void prepareBodies();
  void prepareBody(detail::BodyRecord& b);
  static bool inert(const detail::BodyRecord& b);
  static btTransform transformPose(const detail::BodyRecord& b);
  void catchUp(detail::BodyRecord& b);
  static btTransform takeTarget(detail::BodyRecord& b);
  void placeTriggers(detail::BodyRecord& b);
  void prepareJoints();
  void prepareJoint(detail::JointRecord& j);
  void writeBack();
  // For a kinematic body outside Bullet's world: the speed of its last step's move; none for an
  // inert one.
  struct Motion {
    glm::vec3 linear, angular;
  };
  Motion kinematicVelocity(const detail::BodyRecord& b) const;

  detail::ShapeCache shapes_;
  World& world_;
  std::uint64_t destroysSeen_ = 0;  // the world's destroy requests when destroyed parts were last purged
  std::unique_ptr<Bullet> bt_;
  CollisionLayers layers_;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  float dt_ = 0.02f;
  std::uint32_t nextSeq_ = 1;
  // Counts bodies joining: a joint may find one on its own object or as its connected body again.
  std::uint64_t bodiesJoined_ = 0;
  bool orderDirty_ = false;
  // Bodies from this index on may stand lower than their slot says (bodies left since the last
  // step); their slots are put right at the next one.
  std::size_t renumberFrom_ = SIZE_MAX;
  std::vector<std::unique_ptr<detail::BodyRecord>> bodies_;  // parents before children
  // The step's simulated and target-moved bodies, in the order of bodies_: those written back
  // to their transforms after it (a crowd's thousands of kinematic body parts are not).
  std::vector<detail::BodyRecord*> moved_;
  // What the coming step visits (see the top of this file), each sorted by slot before it does.
  std::vector<detail::BodyRecord*> stepBodies_;
  bool stepBodiesSorted_ = true;
  std::vector<detail::ColliderRecord*> stepColliders_;
  bool stepCollidersSorted_ = true;
  // purgeDestroyed's records of the components the world has marked, sorted; kept for its room.
  std::vector<const void*> goingRecords_;
  // Storage of removed bodies' Bullet objects, for the next ones: crowds come and go by the
  // thousand, and Bullet clears every block it hands out.
  std::vector<void*> spareBodies_;
  std::vector<std::unique_ptr<detail::ColliderRecord>> colliders_;
  std::vector<std::unique_ptr<detail::JointRecord>> joints_;
  // What a joint forms from changes only with its settings and with its bodies: a body leaving or
  // changing its kinematic flag notes the joints that watch it, and a step after a body joined
  // looks at every joint; any other only at those noted since the last. A crowd's thousands of
  // idle ragdoll joints are mostly left alone.
  std::vector<detail::JointRecord*> stepJoints_;
  bool stepJointsSorted_ = true;
  std::uint64_t jointsSeenAt_ = ~std::uint64_t(0);  // bodiesJoined_ when every joint was last looked at
  ContactTracker contacts_;
};

}  // namespace engine
