#pragma once
// The physics system: keeps Bullet's world in step with the bodies, colliders and joints of the
// engine world, steps it after every fixedUpdate and then delivers the contacts.
#include "engine/core/System.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/CollisionLayers.hpp"
#include "engine/physics/ContactTracker.hpp"
#include "engine/physics/SharedShape.hpp"

#include <glm/vec3.hpp>

#include <memory>
#include <typeindex>
#include <unordered_map>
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

private:
  friend class Rigidbody;
  friend class Collider;
  friend class Joint;
  struct Bullet;

  void add(Rigidbody& rb);
  void remove(Rigidbody& rb);
  void add(Collider& c);
  void remove(Collider& c);
  void add(Joint& j);
  void remove(Joint& j);
  // Applies field edits made since the last step.
  void refresh(detail::BodyRecord& b);
  // For a kinematic body outside Bullet's world: the speed of its last step's move; none for an
  // inert one.
  struct Motion {
    glm::vec3 linear, angular;
  };
  Motion kinematicVelocity(const detail::BodyRecord& b) const;

  void purgeDestroyed();
  void prepareCollider(detail::ColliderRecord& c);
  void prepareBody(detail::BodyRecord& b);
  static bool inert(const detail::BodyRecord& b);
  static btTransform transformPose(const detail::BodyRecord& b);
  void catchUp(detail::BodyRecord& b);
  void makeBullet(detail::BodyRecord& b);
  void shapeBullet(detail::BodyRecord& b, const btTransform& pose);
  bool triggerMeets(const detail::BodyRecord& b) const;
  void prepareJoint(detail::JointRecord& j);
  void writeBack();
  static btTransform takeTarget(detail::BodyRecord& b);

  // The nearest body up the chain that is in the physics world.
  static detail::BodyRecord* bodyAbove(const Collider& c);
  static void setBody(detail::ColliderRecord& c, detail::BodyRecord* b);
  void attach(detail::ColliderRecord& c);
  void attach(detail::ColliderRecord& c, detail::BodyRecord* b);  // b: bodyAbove, as found already
  void detach(detail::ColliderRecord& c);
  void reattachBelow(const Transform& t);
  void rebuild(detail::BodyRecord& b);
  void applySettings(detail::BodyRecord& b);
  void applySettingsToAll();
  void buildShape(detail::ColliderRecord& c);
  void placeStatic(detail::ColliderRecord& c);
  void addObject(detail::ColliderRecord& c, const btTransform& pose);
  void removeObject(detail::ColliderRecord& c);
  void removeBody(detail::BodyRecord& b);
  void enterWorld(detail::BodyRecord& b);
  void removeConstraint(detail::JointRecord& j);
  void dropJoints(detail::BodyRecord& b);
  void placeTriggers(detail::BodyRecord& b);
  static bool bodyListens(const detail::BodyRecord& b);

  // Identical colliders (a crowd of one prefab) share one Bullet shape: less memory, and the
  // narrow phase finds it in cache.
  struct ShapeKey {
    std::type_index type;
    Collider::ShapeParams params;
    glm::vec3 scale;
    friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
  };
  struct ShapeKeyHash {
    std::size_t operator()(const ShapeKey& k) const;
  };
  detail::ShapeRef sharedShape(const Collider& collider, glm::vec3 scale);
  // Each goes as its last user lets go.
  std::unordered_map<ShapeKey, std::unique_ptr<detail::SharedShape>, ShapeKeyHash> shapes_;
  // A crowd of one prefab asks for the same few shapes in turn: the last ones handed out are
  // looked at before the map (and kept alive while they are among them).
  struct RecentShape {
    ShapeKey key;
    detail::ShapeRef shape;
  };
  static constexpr std::size_t kRecentShapes = 8;
  std::vector<RecentShape> recentShapes_;
  std::size_t nextRecent_ = 0;  // the oldest, replaced next
  std::size_t lastRecent_ = 0;  // the last one found

  World& world_;
  std::uint64_t destroysSeen_ = 0;  // the world's destroy requests when destroyed parts were last purged
  std::unique_ptr<Bullet> bt_;
  CollisionLayers layers_;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  float dt_ = 0.02f;
  std::uint32_t nextSeq_ = 1;
  bool orderDirty_ = false;
  std::vector<std::unique_ptr<detail::BodyRecord>> bodies_;  // parents before children
  // Storage of removed bodies' Bullet objects, for the next ones: crowds come and go by the
  // thousand, and Bullet's allocator takes the general heap and clears every body it hands out.
  std::vector<void*> spareBodies_;
  std::vector<std::unique_ptr<detail::ColliderRecord>> colliders_;
  std::vector<std::unique_ptr<detail::JointRecord>> joints_;
  ContactTracker contacts_;
};

}  // namespace engine
