#include "engine/physics/PhysicsWorld.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/BulletHeap.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/BulletWorld.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/PhysicsRecords.hpp"
#include "engine/physics/Rigidbody.hpp"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cmath>

namespace engine {

using bullet::toBt;
using detail::BodyRecord;

namespace {

// Before main, so that every block Bullet ever frees came from the heap.
[[maybe_unused]] const bool gBulletHeapInstalled = [] {
  btAlignedAllocSetCustom(&BulletHeap::allocate, &BulletHeap::release);
  return true;
}();

// Bullet damps as v *= (1 - d)^dt each step. The linear-drag convention the game is tuned for is
// v <- v / (1 + drag * dt), so d = 1 - (1 + drag * dt)^(-1 / dt) makes the two agree for our step.
float dampingFor(float drag, float dt) {
  if (!(drag > 0.0f) || !(dt > 0.0f)) return 0.0f;
  return float(1.0 - std::pow(1.0 + double(drag) * dt, -1.0 / dt));
}

btVector3 factors(int constraints, int firstBit) {
  return {constraints & firstBit ? 0.0f : 1.0f, constraints & firstBit << 1 ? 0.0f : 1.0f,
          constraints & firstBit << 2 ? 0.0f : 1.0f};
}

}  // namespace

PhysicsWorld& PhysicsWorld::install(World& world) {
  if (auto* p = world.system<PhysicsWorld>()) return *p;
  return world.addSystem(std::make_unique<PhysicsWorld>(world));
}

PhysicsWorld::PhysicsWorld(World& world) : world_(world), bt_(std::make_unique<Bullet>()) {
  bt_->world.setGravity(toBt(gravity_));
  bt_->world.getPairCache()->setOverlapFilterCallback(&bt_->filter);
  // Static colliders only need their bounds updated when moved by hand (placeStatic does it).
  bt_->world.setForceUpdateAllAabbs(false);
  // Tuned on the game's crowds: moved bounds are paired up in one pass of the tree at the step
  // instead of one query per move, the tree's bounds are not fattened (Bullet's margin is one
  // setting for every world), and seven solver iterations still hold a packed crowd up (four let
  // it collapse). Together they save nearly a fifth of a dense crowd's step.
  bt_->broadphase.m_deferedcollide = true;
  gDbvtMargin = 0;
  bt_->world.getSolverInfo().m_numIterations = 7;
}

PhysicsWorld::~PhysicsWorld() {
  // Normally the components have left already (the world destroys objects before systems).
  for (auto& j : joints_) j->joint->record_ = nullptr;
  for (auto& c : colliders_) c->collider->record_ = nullptr, c->transform->colliders_ = nullptr;
  for (auto& b : bodies_) b->rigidbody->record_ = nullptr, b->rigidbody->physics_ = nullptr;
  for (auto& j : joints_)
    if (j->formed) bt_->world.removeConstraint(j->formed->constraint.get());
  for (auto& c : colliders_) removeObject(*c);
  for (auto& b : bodies_)
    if (b->inWorld) bt_->world.removeRigidBody(&b->body());
  for (void* storage : spareBodies_) btAlignedFree(storage);
}

PhysicsWorld::Load PhysicsWorld::load() const {
  Load n;
  const btDiscreteDynamicsWorld& w = bt_->world;
  const auto& bodies = w.getNonStaticRigidBodies();
  n.bodies = bodies.size();
  for (int i = 0; i < n.bodies; ++i) n.simulated += !bodies[i]->isStaticOrKinematicObject() && bodies[i]->isActive();
  n.joints = w.getNumConstraints();
  n.pairs = bt_->broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
  for (int i = 0; i < bt_->dispatcher.getNumManifolds(); ++i)
    if (const int points = bt_->dispatcher.getInternalManifoldPointer()[i]->getNumContacts()) ++n.manifolds, n.contacts += points;
  return n;
}

void PhysicsWorld::setGravity(glm::vec3 g) {
  gravity_ = g;
  bt_->world.setGravity(toBt(g));
  applySettingsToAll();
}

void PhysicsWorld::setLayers(const CollisionLayers& layers) {
  layers_ = layers;
  for (auto& c : colliders_)
    if (!c->body) c->applied.layer = -1;  // rejoin with the new masks at the next step
  for (auto& b : bodies_) b->shapeDirty = true, note(*b);
}

// After a world-wide setting changed (gravity, step length); a body made later takes them then.
void PhysicsWorld::applySettingsToAll() {
  for (auto& b : bodies_)
    if (b->bullet) applySettings(*b);
}

// Mass, drag, gravity, kinematic flag and constraints, in place.
void PhysicsWorld::applySettings(BodyRecord& b) {
  const detail::BodySettings& s = b.applied;
  btRigidBody& body = b.body();
  // Forces added earlier in this step still act on a simulated body after an edit.
  const btVector3 force = body.getTotalForce(), torque = body.getTotalTorque();
  body.setFlags(BT_DISABLE_WORLD_GRAVITY);  // gravity per body; no gyroscopic term, so frozen axes stay exact
  body.forceActivationState(DISABLE_DEACTIVATION);
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (s.isKinematic) {
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    body.setCollisionFlags(flags);
    const float mass = std::max(s.mass, 1e-6f);
    btVector3 inertia(0, 0, 0);
    if (b.solidCount == 0)
      inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a solid ball of radius 0.5
    else
      body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
  }
  body.updateInertiaTensor();
  body.setDamping(dampingFor(s.drag, dt_), dampingFor(s.angularDrag, dt_));
  body.setGravity(s.useGravity && !s.isKinematic ? toBt(gravity_) : btVector3(0, 0, 0));
  body.setLinearFactor(factors(s.constraints, freeze::kPositionX));
  body.setAngularFactor(factors(s.constraints, freeze::kRotationX));
  body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
  body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
  body.clearForces();
  if (!s.isKinematic) {
    body.applyCentralForce(force);
    body.applyTorque(torque);
  }
}

}  // namespace engine
