#pragma once
// Bullet's side of the physics world (inside engine/physics only): its world, with the pair
// filter and broadphase the engine's bodies need.
#include "engine/physics/PhysicsWorld.hpp"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

namespace engine {

namespace detail {

// Beyond the layer matrix: a body never meets its own parts, and pairs that can neither push
// nor report anything (static-static, kinematic-kinematic without a trigger) stay out.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// A proxy on a layer that meets no layer (a thrown-off climber's falling parts), or of a body with
// nothing solid (a thrown-off climber's own body as it leaves), never has a pair (PairFilter
// turns every one down), so its leaving skips the two walks over every pair Bullet makes to clear
// its pairs: such bodies leave by the dozen while a crowd keeps hundreds of pairs. The walks
// that remain (a crowd member thrown off) test each pair in place.
struct PairCache final : btHashedOverlappingPairCache {
  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
};

// Such a body's bounds are only noted: moving it in the tree would cost a tree query every step.
struct Broadphase final : btDbvtBroadphase {
  explicit Broadphase(PairCache* pairs) : btDbvtBroadphase(pairs) {}
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax, btDispatcher* dispatcher) override;
};

// Hands Bullet's solver the bodies, contacts and joints island by island, gathered into batches
// and ordered exactly as Bullet's own callback does, but reads each joint's island once a step:
// Bullet's sort reads it again at every compare, and for every island it walks every joint (and
// both its bodies), which with dozens of ragdolls and a crowd's many islands comes to thousands
// of scattered reads a step.
class IslandBatcher final : public btSimulationIslandManager::IslandCallback {
public:
  // objects: how many collision objects the world has (island ids are below it).
  void setup(btConstraintSolver& solver, const btContactSolverInfo& info, btDispatcher& dispatcher, btIDebugDraw* draw,
             const btAlignedObjectArray<btTypedConstraint*>& joints, int objects);
  void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                     int islandId) override;
  void solveRest();  // the last batch

private:
  struct Keyed {
    int island;
    btTypedConstraint* joint;
  };
  struct Range {
    int first = -1, count = 0;
  };
  btConstraintSolver* solver_ = nullptr;
  const btContactSolverInfo* info_ = nullptr;
  btDispatcher* dispatcher_ = nullptr;
  btIDebugDraw* draw_ = nullptr;
  btAlignedObjectArray<Keyed> sorted_;  // the joints by island
  btAlignedObjectArray<Range> ranges_;  // where each island's joints are in sorted_
  btAlignedObjectArray<btCollisionObject*> bodies_;
  btAlignedObjectArray<btPersistentManifold*> manifolds_;
  btAlignedObjectArray<btTypedConstraint*> constraints_;
};

// Two things Bullet does every step for nothing here:
//   - no body sweeps against tunnelling (none sets a motion threshold for it), so no predictive
//     contact forms, yet every body's next pose would be predicted for one;
//   - a body that meets nothing, once the broadphase has settled it in its fixed tree, keeps
//     bounds that nothing reads, yet they would be worked out again (a ragdoll's every part);
// and the solver is handed its islands by IslandBatcher.
struct DynamicsWorld final : btDiscreteDynamicsWorld {
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void updateAabbs() override;

protected:
  void createPredictiveContacts(btScalar timeStep) override;
  void solveConstraints(btContactSolverInfo& solverInfo) override;

private:
  IslandBatcher islands_;
};

}  // namespace detail

struct PhysicsWorld::Bullet {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  detail::PairCache pairs;
  detail::Broadphase broadphase{&pairs};
  btSequentialImpulseConstraintSolver solver;
  detail::DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  detail::PairFilter filter;
  btEmptyShape empty;  // the shape of every body without solid colliders
};

}  // namespace engine
