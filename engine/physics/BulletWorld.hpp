#pragma once
// Bullet's side of the physics world (inside engine/physics only): its world, with the pair
// filter and broadphase the engine's bodies need.
#include "engine/physics/PhysicsWorld.hpp"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

namespace engine {

namespace detail {

// Beyond the layer matrix: a body never meets its own parts, and pairs that can neither push
// nor report anything (static-static, kinematic-kinematic without a trigger) stay out.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// A body on a layer that meets no layer (a thrown-off climber's falling parts) can have no pair,
// so its bounds are only noted: keeping it in the tree would cost a tree query every step.
struct Broadphase final : btDbvtBroadphase {
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax, btDispatcher* dispatcher) override;
};

}  // namespace detail

struct PhysicsWorld::Bullet {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  detail::Broadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  detail::PairFilter filter;
  btEmptyShape empty;  // the shape of every body without solid colliders
};

}  // namespace engine
