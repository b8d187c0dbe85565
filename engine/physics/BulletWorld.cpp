/*
 * Cuts Bullet's step down to the pairs, bounds and joints that matter. PairFilter decides which
 * proxies may pair, and the pair cache, the broadphase and updateAabbs take shortcuts for proxies
 * it turns down whatever the partner, so a change to the filter must keep those shortcuts true.
 * For the solve, the joints are sorted by island first, Bullet's island manager then hands over
 * islands to be batched, and a last call solves what is left.
 */
#include "engine/physics/BulletWorld.hpp"

#include "engine/physics/PhysicsRecords.hpp"

namespace engine::detail {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  // Both sides must agree: each proxy's group has to be in the other's mask.
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
  auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
  const int a = o0->getUserIndex(), b = o1->getUserIndex();
  if ((a | b) & tag::kHollow) return false;
  if (!((a | b) & tag::kBody)) return false;
  // Two objects tagged as bodies that share the second index belong to the same body.
  if (a & b & tag::kBody && o0->getUserIndex2() == o1->getUserIndex2()) return false;
  // One trigger or one dynamic object is enough; without either, the pair is dropped.
  return (a | b) & (tag::kTrigger | tag::kDynamic);
}

namespace {

// PairFilter turns down every pair of such a proxy.
bool neverPaired(const btBroadphaseProxy* proxy) {
  // A zero mask fails the filter's group test against any partner, and the hollow tag is refused
  // there whatever the other object is.
  return proxy->m_collisionFilterMask == 0 || static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex() & tag::kHollow;
}

}  // namespace

// Bullet's own two walks, in the same order, without a virtual call for every pair.
void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  if (neverPaired(proxy)) return;
  btBroadphasePairArray& pairs = getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i)
    if (btBroadphasePair& pair = pairs[i]; pair.m_pProxy0 == proxy || pair.m_pProxy1 == proxy)
      cleanOverlappingPair(pair, dispatcher);
}

void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  if (neverPaired(proxy)) return;
  btBroadphasePairArray& pairs = getOverlappingPairArray();
  // The index advances only when nothing was removed; otherwise the pair moved into this slot
  // would be skipped.
  for (int i = 0; i < pairs.size();) {
    const btBroadphasePair& pair = pairs[i];
    if (pair.m_pProxy0 == proxy || pair.m_pProxy1 == proxy)
      removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);  // the last pair moves into its place
    else
      ++i;
  }
}

void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax, btDispatcher* dispatcher) {
  if (proxy->m_collisionFilterMask == 0) {
    // The proxy's own bounds stay current although its leaf in the tree does not move.
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    return;
  }
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void DynamicsWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* o = m_collisionObjects[i];
    if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
    const auto* proxy = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
    // STAGECOUNT marks a proxy in the fixed tree. Until it gets there its bounds must be kept up,
    // since Bullet inserts it with them.
    if (proxy && proxy->m_collisionFilterMask == 0 && proxy->stage == btDbvtBroadphase::STAGECOUNT) continue;
    updateSingleAabb(o);
  }
}

namespace {

// Bullet's own island of a joint: that of its first body, or of its second where the first is
// static or kinematic.
int islandOf(const btTypedConstraint* c) {
  const int a = c->getRigidBodyA().getIslandTag();
  return a >= 0 ? a : c->getRigidBodyB().getIslandTag();
}

}  // namespace

void IslandBatcher::setup(btConstraintSolver& solver, const btContactSolverInfo& info, btDispatcher& dispatcher, btIDebugDraw* draw,
                          const btAlignedObjectArray<btTypedConstraint*>& joints, int objects) {
  // These are borrowed from the caller and used only until the step's last batch is solved.
  solver_ = &solver;
  info_ = &info;
  dispatcher_ = &dispatcher;
  draw_ = draw;
  sorted_.resize(joints.size());
  for (int i = 0; i < joints.size(); ++i) sorted_[i] = {islandOf(joints[i]), joints[i]};
  // Bullet's own sort on the same keys: the same compares, so the same order.
  sorted_.quickSort([](const Keyed& a, const Keyed& b) { return a.island < b.island; });
  // Emptying first makes the second resize fill every entry with a fresh Range; otherwise counts
  // from the step before would remain.
  ranges_.resize(0);
  ranges_.resize(objects);
  // Joints sorted to islands -1, 2, 2, 5 give island 2 the range first 1, count 2, and island 5
  // first 3, count 1.
  for (int i = 0; i < sorted_.size(); ++i) {
    const int island = sorted_[i].island;
    if (island < 0 || island >= objects) continue;  // never handed an island
    Range& r = ranges_[island];
    if (r.first < 0) r.first = i;
    ++r.count;
  }
  bodies_.resize(0);
  manifolds_.resize(0);
  constraints_.resize(0);
}

void IslandBatcher::processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                                  int islandId) {
  const Range r = islandId >= 0 && islandId < ranges_.size() ? ranges_[islandId] : Range{};
  // Islands share no body, so a batch solves each as it would be solved alone.
  for (int i = 0; i < numBodies; ++i) bodies_.push_back(bodies[i]);
  for (int i = 0; i < numManifolds; ++i) manifolds_.push_back(manifolds[i]);
  // An island without joints has count 0, so its first of -1 is never used as an index.
  for (int i = 0; i < r.count; ++i) constraints_.push_back(sorted_[r.first + i].joint);
  // Bodies do not count towards the batch. With a minimum of 128, 100 contact manifolds and 28
  // joints still wait, and one more joint sets off the solve.
  if (constraints_.size() + manifolds_.size() > info_->m_minimumSolverBatchSize) solveRest();
}

void IslandBatcher::solveRest() {
  solver_->solveGroup(bodies_.size() ? &bodies_[0] : nullptr, bodies_.size(), manifolds_.size() ? &manifolds_[0] : nullptr,
                      manifolds_.size(), constraints_.size() ? &constraints_[0] : nullptr, constraints_.size(), *info_, draw_,
                      dispatcher_);
  // Resizing to 0 keeps the memory, so the next batch fills the same arrays.
  bodies_.resize(0);
  manifolds_.resize(0);
  constraints_.resize(0);
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo) {
  // This reads the island tags Bullet set earlier in the step, and must come before the island
  // manager starts calling processIsland.
  islands_.setup(*m_constraintSolver, solverInfo, *getDispatcher(), getDebugDrawer(), m_constraints, getNumCollisionObjects());
  m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
  m_islandManager->buildAndProcessIslands(getDispatcher(), this, &islands_);
  islands_.solveRest();
  m_constraintSolver->allSolved(solverInfo, m_debugDrawer);
}

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody& body = *m_nonStaticRigidBodies[i];
    // A single body with a motion threshold hands the whole job to Bullet, which goes over all the
    // bodies itself.
    if (body.getCcdSquareMotionThreshold() != 0) return btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
    body.setHitFraction(1);
  }
  // Contacts left from an earlier step still have to go, even when no new ones form.
  releasePredictiveContacts();
}

}  // namespace engine::detail
