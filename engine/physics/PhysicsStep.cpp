#include "engine/physics/PhysicsWorld.hpp"

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Prefetch.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/BulletWorld.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/PhysicsRecords.hpp"
#include "engine/physics/Rigidbody.hpp"

#include <LinearMath/btTransformUtil.h>

#include <glm/gtx/quaternion.hpp>

#include <algorithm>

namespace engine {

using bullet::toBt;
using bullet::toGlm;
using detail::BodyRecord;
using detail::ColliderRecord;
using detail::chainOf;
using detail::JointRecord;
using detail::settingsOf;
namespace tag = detail::tag;

namespace {

void setTag(btCollisionObject& o, int bit, bool on) { o.setUserIndex(on ? o.getUserIndex() | bit : o.getUserIndex() & ~bit); }

// A behaviour on the object overrides a contact callback.
bool hearsContacts(const GameObject& go) {
  for (auto& c : go.components())
    if (c->callbacks() & callback::kContacts) return true;
  return false;
}

// Changes whenever a component joins or leaves either object.
std::uint64_t componentsKey(const GameObject& go, const GameObject* body) {
  return std::uint64_t(go.componentsVersion()) << 32 | (body ? body->componentsVersion() + 1u : 0u);
}

// Adds the record to one of the step's lists, unless it is there already.
template <class Record>
void listOnce(Record& r, std::vector<Record*>& list, bool& sorted) {
  if (r.listed) return;
  r.listed = true;
  list.push_back(&r);
  sorted = false;
}

// Puts a step's list in the order of the records' slots (the order of bodies_, colliders_ or
// joints_), the order in which a pass over all would meet them, so that Bullet's world changes alike.
template <class Record>
void sortBySlot(std::vector<Record*>& list, bool& sorted) {
  if (sorted) return;
  std::sort(list.begin(), list.end(), [](const Record* x, const Record* y) { return x->slot < y->slot; });
  sorted = true;
}

}  // namespace

// ---- change notices ----

void PhysicsWorld::note(BodyRecord& b) { listOnce(b, stepBodies_, stepBodiesSorted_); }

void PhysicsWorld::noteEdit(BodyRecord& b) {
  b.edited = true;
  note(b);
}

void PhysicsWorld::noteObjectChange(BodyRecord& b) {
  noteEdit(b);
  for (ColliderRecord* c = b.colliders; c; c = c->nextOnBody) note(*c);
}

void PhysicsWorld::note(JointRecord& j) { listOnce(j, stepJoints_, stepJointsSorted_); }

void PhysicsWorld::noteWatchers(BodyRecord& b) {
  for (JointRecord* j : b.watchers) note(*j);
}

// Moves the joint to the watchers of the bodies it found now.
void PhysicsWorld::watch(JointRecord& j, BodyRecord* a, BodyRecord* b) {
  if (j.seen[0] == a && j.seen[1] == b) return;
  for (BodyRecord* side : j.seen)
    if (side) std::erase(side->watchers, &j);
  j.seen[0] = a;
  j.seen[1] = b;
  for (BodyRecord* side : j.seen)
    if (side && std::find(side->watchers.begin(), side->watchers.end(), &j) == side->watchers.end()) side->watchers.push_back(&j);
}

void PhysicsWorld::note(ColliderRecord& c) { listOnce(c, stepColliders_, stepCollidersSorted_); }

// A static collider follows its transforms up to the root, one on a child of its body those up to
// the body: a move by hand anywhere on the way shows only in their versions. One on its body's
// own object has nothing to follow.
bool PhysicsWorld::followsTransforms(const ColliderRecord& c) { return c.transform != c.bodyTransform; }

// ---- the step ----

void PhysicsWorld::refresh(BodyRecord& b) {
  if (!b.edited && !b.shapeDirty) return;
  b.edited = false;
  const detail::BodySettings now = settingsOf(*b.rigidbody);
  if (b.shapeDirty || now.isKinematic != b.applied.isKinematic || now.layer != b.applied.layer) {
    rebuild(b);  // kinematic and layer changes re-enter Bullet's world so its pairs are filtered again
  } else if (!(now == b.applied)) {
    b.applied = now;
    if (b.bullet) applySettings(b);  // one made later takes them then
  }
}

void PhysicsWorld::prepareCollider(ColliderRecord& c) {
  Collider& collider = *c.collider;
  const detail::ColliderSettings now = settingsOf(collider);
  const Transform* stop = c.bodyTransform;
  const std::uint32_t chain = chainOf(c.transform, stop);
  // Pairs where neither side has a behaviour with a contact callback are not tracked at all
  // (dense crowds).
  const std::uint64_t key = componentsKey(collider.gameObject(), c.bodyObject);
  if (key != c.listenKey) {
    c.listenKey = key;
    c.listens = hearsContacts(collider.gameObject()) || (c.bodyObject && hearsContacts(*c.bodyObject));
    if (c.object) setTag(*c.object, tag::kListens, c.listens);
    if (c.body && c.body->bullet && !c.applied.isTrigger) setTag(c.body->body(), tag::kListens, bodyListens(*c.body));
  }
  if (now == c.applied && chain == c.chain) {
    if (!c.body && !c.inWorld) placeStatic(c);
    return;
  }

  if (BodyRecord* above = chain != c.chain ? bodyAbove(collider) : c.body; above != c.body) {
    detach(c);  // moved under another body, or away from one
    c.applied = now;
    buildShape(c);
    attach(c, above);
    if (!c.body) placeStatic(c);
    return;
  }
  const bool reshape = now.shape != c.applied.shape || collider.transform().lossyScale() != c.shape->scale;
  const bool rejoin = now.isTrigger != c.applied.isTrigger || now.layer != c.applied.layer;
  if (BodyRecord* b = c.body) {
    if (now.isTrigger != c.applied.isTrigger) {
      detach(c);
      c.applied = now;
      if (reshape) buildShape(c);
      attach(c);
      return;
    }
    c.applied = now;
    if (reshape) buildShape(c);
    b->shapeDirty = true;
    note(*b);
    return;
  }
  if (rejoin) removeObject(c);
  c.applied = now;
  if (reshape) buildShape(c);
  c.chain = chain;
  placeStatic(c);
}

// A kinematic body outside Bullet's world, with no trigger volume and no joint there, takes no part
// in the physics: its pose is not followed step by step (an animated crowd has thousands of these
// body parts), only its fields, so that it joins in as soon as it may.
bool PhysicsWorld::inert(const BodyRecord& b) {
  if (b.inWorld || b.triggersInWorld || b.held() || !b.applied.isKinematic || b.shapeDirty) return false;
  return !b.rigidbody->hasTargetPosition_ && !b.rigidbody->hasTargetRotation_;
}

// Bullet's pose for the body where its transform stands.
btTransform PhysicsWorld::transformPose(const BodyRecord& b) {
  const glm::quat rot = b.transform->rotation();
  return toBt(b.transform->position() + rot * b.com, rot);
}

// Takes up the pose of a body that was inert, with no sweep from where it was last followed; one
// that has no Bullet objects yet gets them there. Its chain stays as it was, so a scale change
// meanwhile is still seen as a move by hand.
void PhysicsWorld::catchUp(BodyRecord& b) {
  if (!b.bullet) return makeBullet(b);
  if (!b.poseStale) return;
  b.poseStale = false;
  const btTransform pose = transformPose(b);
  b.body().setWorldTransform(pose);
  b.body().setInterpolationWorldTransform(pose);
}

void PhysicsWorld::prepareBody(BodyRecord& b) {
  Rigidbody& rb = *b.rigidbody;
  Transform& t = *b.transform;
  if (inert(b)) {
    b.poseStale = true;
    refresh(b);  // a field edit may bring it in (rebuild places it at its transform)
    return;
  }
  // One without Bullet objects that is to be put together anyway is made then, if it takes part.
  const bool made = b.bullet || !b.shapeDirty;
  if (made) catchUp(b);
  // Bullet works out a kinematic body's velocity from its last two poses, for those in its
  // world; the others keep the pose before this step's move so velocity() can do the same.
  if (made && !b.inWorld) b.body().setInterpolationWorldTransform(b.body().getWorldTransform());
  std::uint16_t depth = 0;
  const std::uint32_t chain = chainOf(&t, nullptr, &depth);
  if (depth != b.depth) orderDirty_ = true;
  if (chain != b.chain) {
    if (t.lossyScale() != b.scale) {
      b.shapeDirty = true;
      forSolids(b, [this](ColliderRecord& c) { buildShape(c); });
      forTriggers(b, [this](ColliderRecord& c) { buildShape(c); });
    }
    if (!b.shapeDirty) {
      // Moved by hand: a kinematic body sweeps there (Bullet derives its velocity from the move),
      // a simulated one is put there and keeps its velocity.
      const btTransform pose = transformPose(b);
      b.body().setWorldTransform(pose);
      if (!b.applied.isKinematic) b.body().setInterpolationWorldTransform(pose);
      b.chain = chain;
    }
  }
  refresh(b);
  if (rb.hasTargetPosition_ || rb.hasTargetRotation_) {
    // A kinematic body sweeps to its target (Bullet derives its velocity from the move). A
    // simulated one is put there before the step, so that the step's forces and contacts still
    // act on it: a crowd moved this way is pulled together and pushed apart by the physics.
    catchUp(b);  // a target brings in one still without Bullet objects
    const btTransform target = takeTarget(b);
    b.body().setWorldTransform(target);
    if (!b.applied.isKinematic) b.body().setInterpolationWorldTransform(target);
    b.movedByTarget = true;
  }
  placeTriggers(b);
}

// The colliders noted since the last step and those that follow transforms; only the latter stay
// listed.
void PhysicsWorld::prepareColliders() {
  sortBySlot(stepColliders_, stepCollidersSorted_);
  for (std::size_t i = 0; i < stepColliders_.size(); ++i) prepareCollider(*stepColliders_[i]);
  std::size_t kept = 0;
  for (ColliderRecord* c : stepColliders_) {
    c->listed = followsTransforms(*c);
    if (c->listed) stepColliders_[kept++] = c;
  }
  stepColliders_.resize(kept);
}

// The bodies noted since the last step and those that take part; a body stays listed while it
// takes part (one that turns inert is visited once more, and left until it is noted).
void PhysicsWorld::prepareBodies() {
  sortBySlot(stepBodies_, stepBodiesSorted_);
  const std::size_t n = stepBodies_.size();
  for (std::size_t i = 0; i < n; ++i) {
    BodyRecord& b = *stepBodies_[i];
    prepareBody(b);
    if (!b.applied.isKinematic || b.movedByTarget) moved_.push_back(&b);
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < stepBodies_.size(); ++i) {
    BodyRecord* b = stepBodies_[i];
    b->listed = i >= n || !inert(*b);  // those noted meanwhile stay for the next step
    if (b->listed) stepBodies_[kept++] = b;
  }
  stepBodies_.resize(kept);
}

// The body pose that movePosition/moveRotation asked for; the part not asked for stays.
btTransform PhysicsWorld::takeTarget(BodyRecord& b) {
  Rigidbody& rb = *b.rigidbody;
  const btTransform& now = b.body().getWorldTransform();
  const glm::quat rot = rb.hasTargetRotation_ ? rb.targetRotation_ : toGlm(now.getRotation());
  const glm::vec3 pos = rb.hasTargetPosition_ ? rb.targetPosition_ : toGlm(now.getOrigin()) - toGlm(now.getRotation()) * b.com;
  rb.hasTargetPosition_ = rb.hasTargetRotation_ = false;
  return toBt(pos + rot * b.com, rot);
}

void PhysicsWorld::placeTriggers(BodyRecord& b) {
  if (!b.triggersInWorld) return;
  const btTransform& pose = b.body().getWorldTransform();
  forTriggers(b, [&](ColliderRecord& c) {
    if (c.inWorld) c.object->setWorldTransform(pose * localPose(c));
  });
}

// Every joint after a body joined; otherwise only the noted ones.
void PhysicsWorld::prepareJoints() {
  if (jointsSeenAt_ != bodiesJoined_) {
    jointsSeenAt_ = bodiesJoined_;
    for (auto& j : joints_) prepareJoint(*j);
  } else {
    sortBySlot(stepJoints_, stepJointsSorted_);
    for (JointRecord* j : stepJoints_) prepareJoint(*j);
  }
  for (JointRecord* j : stepJoints_) j->listed = false;
  stepJoints_.clear();
}

void PhysicsWorld::prepareJoint(JointRecord& j) {
  Joint& joint = *j.joint;
  if (j.ownSeen != joint.gameObject().componentsVersion()) {
    j.ownSeen = joint.gameObject().componentsVersion();
    j.own = joint.getComponent<Rigidbody>();
  }
  BodyRecord* a = j.own && !j.own->destroyed() ? j.own->record_ : nullptr;
  Rigidbody* other = joint.connectedBody();
  BodyRecord* b = other && !other->destroyed() ? other->record_ : nullptr;
  watch(j, a, b);
  const detail::FormedJoint* f = j.formed.get();
  const bool same = f && f->a == a && f->b == b && f->connected == joint.connectedBody_.id() && f->anchor == joint.anchor_ &&
                    f->axis == joint.axis_ && f->swing == joint.swingLimit_ && f->twist == joint.twistLimit_ &&
                    f->iterations == joint.solverIterations_;
  // Between two kinematic bodies a joint holds nothing (each goes where it is moved), so it is
  // only formed once one side is simulated: an animated character's parts, all kinematic
  // triggers, then stay out of Bullet's broadphase until the character turns into a ragdoll.
  const bool holds = a && b && a != b && !(a->applied.isKinematic && b->applied.isKinematic);
  if (same && holds) return;
  removeConstraint(j);
  if (!holds) return;

  catchUp(*a);
  catchUp(*b);
  const Transform& t = joint.transform();
  const glm::vec3 axis = glm::length(joint.axis_) > 1e-6f ? glm::normalize(joint.axis_) : glm::vec3(1, 0, 0);
  // Bullet twists about the frame's X axis.
  const btTransform frame = toBt(t.transformPoint(joint.anchor_), t.rotation() * glm::rotation(glm::vec3(1, 0, 0), axis));
  const btTransform frameA = a->body().getWorldTransform().inverse() * frame;
  const btTransform frameB = b->body().getWorldTransform().inverse() * frame;
  auto formed = std::make_unique<detail::FormedJoint>();
  formed->constraint = std::make_unique<btConeTwistConstraint>(a->body(), b->body(), frameA, frameB);
  const float swing = glm::radians(std::clamp(joint.swingLimit_, 0.0f, 180.0f));
  formed->constraint->setLimit(swing, swing, glm::radians(std::clamp(joint.twistLimit_, 0.0f, 180.0f)));
  formed->constraint->setOverrideNumSolverIterations(joint.solverIterations_ > 0 ? joint.solverIterations_ : -1);
  enterWorld(*a);
  enterWorld(*b);
  bt_->world.addConstraint(formed->constraint.get(), true);
  a->bullet->joints.push_back(&j);
  b->bullet->joints.push_back(&j);
  formed->a = a;
  formed->b = b;
  formed->connected = joint.connectedBody_.id();
  formed->anchor = joint.anchor_;
  formed->axis = joint.axis_;
  formed->swing = joint.swingLimit_;
  formed->twist = joint.twistLimit_;
  formed->iterations = joint.solverIterations_;
  j.formed = std::move(formed);
}

void PhysicsWorld::writeBack() {
  if constexpr (!kHasPrefetch)
    for (BodyRecord* rec : moved_) touch(rec->transform);
  for (BodyRecord* rec : moved_) {
    BodyRecord& b = *rec;
    b.movedByTarget = false;
    const btTransform& pose = b.body().getWorldTransform();
    const glm::quat rot = toGlm(pose.getRotation());
    Transform& t = *b.transform;
    t.setPositionAndRotation(toGlm(pose.getOrigin()) - rot * b.com, rot);
    // Parents come first in the list, so this already counts a parent body's write.
    b.chain = chainOf(&t, nullptr);
  }
  moved_.clear();
}

void PhysicsWorld::fixedStep(float dt) {
  if (dt != dt_) {
    dt_ = dt;
    applySettingsToAll();
  }
  purgeDestroyed();
  prepareColliders();
  if (orderDirty_) {
    std::sort(bodies_.begin(), bodies_.end(), [](auto& x, auto& y) { return x->depth != y->depth ? x->depth < y->depth : x->seq < y->seq; });
    renumberFrom_ = 0;
    orderDirty_ = false;
    stepBodiesSorted_ = false;
  }
  for (std::size_t i = renumberFrom_; i < bodies_.size(); ++i) bodies_[i]->slot = std::uint32_t(i);
  renumberFrom_ = SIZE_MAX;
  prepareBodies();
  prepareJoints();

  bt_->world.stepSimulation(dt, 0, dt);  // exactly one step of dt

  writeBack();
  contacts_.gather(bt_->dispatcher);
  contacts_.dispatch();
}

PhysicsWorld::Motion PhysicsWorld::kinematicVelocity(const BodyRecord& b) const {
  if (b.poseStale) return {glm::vec3(0.0f), glm::vec3(0.0f)};  // inert: no part in the physics
  btVector3 linear, angular;
  btTransformUtil::calculateVelocity(b.body().getInterpolationWorldTransform(), b.body().getWorldTransform(), dt_, linear,
                                     angular);
  return {toGlm(linear), toGlm(angular)};
}

}  // namespace engine
