#include "engine/physics/BulletWorld.hpp"

#include "engine/physics/PhysicsRecords.hpp"

namespace engine::detail {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
  auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
  const int a = o0->getUserIndex(), b = o1->getUserIndex();
  if ((a | b) & tag::kHollow) return false;
  if (!((a | b) & tag::kBody)) return false;
  if (a & b & tag::kBody && o0->getUserIndex2() == o1->getUserIndex2()) return false;
  return (a | b) & (tag::kTrigger | tag::kDynamic);
}

namespace {

// PairFilter turns down every pair of such a proxy.
bool neverPaired(const btBroadphaseProxy* proxy) {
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
    if (proxy && proxy->m_collisionFilterMask == 0 && proxy->stage == btDbvtBroadphase::STAGECOUNT) continue;
    updateSingleAabb(o);
  }
}

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody& body = *m_nonStaticRigidBodies[i];
    if (body.getCcdSquareMotionThreshold() != 0) return btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
    body.setHitFraction(1);
  }
  releasePredictiveContacts();
}

}  // namespace engine::detail
