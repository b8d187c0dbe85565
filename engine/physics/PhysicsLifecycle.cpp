#include "engine/physics/PhysicsWorld.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/BulletHeap.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/BulletWorld.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/PhysicsRecords.hpp"
#include "engine/physics/Rigidbody.hpp"

#include <algorithm>
#include <cstring>
#include <new>

namespace engine {

using bullet::toBt;
using detail::BodyRecord;
using detail::ColliderRecord;
using detail::chainOf;
using detail::Handle;
using detail::JointRecord;
using detail::settingsOf;
namespace tag = detail::tag;

namespace {

std::int32_t groupOf(int layer) { return CollisionLayers::valid(layer) ? std::int32_t(1u << layer) : 0; }

template <class T>
void eraseSlot(std::vector<std::unique_ptr<T>>& list, T* record) {
  const std::size_t slot = record->slot;
  std::swap(list[slot], list.back());
  list[slot]->slot = slot;
  list.pop_back();
}

// The object's first Rigidbody not being destroyed. This runs for every collider that joins, on
// each object up its chain, so it compares type names (unique: they key the component registry)
// rather than type_info, whose compare runs a string compare for every other type.
// The first component is always the object's transform.
Rigidbody* rigidbodyOn(const GameObject& go) {
  const auto& list = go.components();
  for (std::size_t i = 1; i < list.size(); ++i)
    if (Component& comp = *list[i]; !comp.destroyed() && comp.typeName() == Rigidbody::kTypeName) return static_cast<Rigidbody*>(&comp);
  return nullptr;
}

}  // namespace

// ---- joining and leaving ----

void PhysicsWorld::add(Rigidbody& rb) {
  if (rb.record_) return;
  auto rec = std::make_unique<BodyRecord>();
  BodyRecord& b = *rec;
  b.rigidbody = &rb;
  b.transform = &rb.transform();
  b.seq = nextSeq_++;
  b.slot = std::uint32_t(bodies_.size());
  bodies_.push_back(std::move(rec));
  rb.record_ = &b;
  rb.physics_ = this;
  ++bodiesJoined_;
  b.chain = chainOf(&rb.transform(), nullptr, &b.depth);  // the depth orders the coming step
  orderDirty_ = true;
  note(b);
  reattachBelow(rb.transform());
  // Joins Bullet's world whole at the next step or use (shapeDirty): a body whose colliders
  // arrive one by one enters once, and leaving Bullet's world costs a walk over all its pairs.
  // Its Bullet objects are made then too, and only if it takes part (makeBullet).
}

// The body's Bullet objects, put together from its record, at its transform's pose (as catchUp
// would place it).
void PhysicsWorld::makeBullet(BodyRecord& b) {
  if (b.bullet) return;
  b.bullet = std::make_unique<detail::BulletBody>();
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &bt_->empty);
  if (spareBodies_.empty()) {
    b.bullet->body = std::make_unique<btRigidBody>(info);
  } else {
    // Cleared as Bullet's allocator clears a new one, so a reused body starts exactly alike.
    void* storage = spareBodies_.back();
    spareBodies_.pop_back();
    std::memset(storage, 0, sizeof(btRigidBody));
    b.bullet->body.reset(new (storage) btRigidBody(info));
  }
  b.body().setUserPointer(static_cast<Handle*>(&b));
  b.poseStale = false;
  shapeBullet(b, transformPose(b));
}

void PhysicsWorld::remove(Rigidbody& rb) {
  BodyRecord* b = rb.record_;
  if (!b) return;
  dropJoints(*b);
  removeBody(*b);
  rb.record_ = nullptr;
  rb.physics_ = nullptr;
  ColliderRecord* attached = b->colliders;
  b->colliders = nullptr;
  b->solidCount = b->triggerCount = 0;
  if (BulletHeap::kPooled && b->bullet) {
    b->body().~btRigidBody();
    spareBodies_.push_back(b->bullet->body.release());
  }
  noteWatchers(*b);
  for (JointRecord* j : b->watchers)
    for (BodyRecord*& side : j->seen)
      if (side == b) side = nullptr;
  eraseBody(*b);
  while (ColliderRecord* c = attached) {
    attached = c->nextOnBody;
    c->nextOnBody = nullptr;
    removeObject(*c);
    setBody(*c, nullptr);
    if (!c->collider->destroyed()) attach(*c);  // one going too is removed before the next step
  }
}

// Keeps the others in order, so that a ragdoll's parts leaving do not cost a sort of every body
// at the next step. A body's index is at most its slot: only bodies before it have left since
// the slots were last set.
void PhysicsWorld::eraseBody(BodyRecord& b) {
  if (b.listed) std::erase(stepBodies_, &b);
  std::size_t i = std::min<std::size_t>(b.slot, bodies_.size() - 1);
  while (bodies_[i].get() != &b) --i;
  bodies_.erase(bodies_.begin() + std::ptrdiff_t(i));
  renumberFrom_ = std::min(renumberFrom_, i);
}

void PhysicsWorld::add(Collider& collider) {
  if (collider.record_) return;
  auto rec = std::make_unique<ColliderRecord>();
  ColliderRecord& c = *rec;
  c.collider = &collider;
  c.transform = &collider.transform();
  c.seq = nextSeq_++;
  c.applied = settingsOf(collider);
  c.slot = std::uint32_t(colliders_.size());
  colliders_.push_back(std::move(rec));
  collider.record_ = &c;
  ColliderRecord** tail = &c.transform->colliders_;
  while (*tail) tail = &(*tail)->nextOnObject;
  *tail = &c;
  buildShape(c);
  attach(c);
}

void PhysicsWorld::remove(Collider& collider) {
  ColliderRecord* c = collider.record_;
  if (!c) return;
  detach(*c);
  collider.record_ = nullptr;
  ColliderRecord** link = &c->transform->colliders_;
  while (*link != c) link = &(*link)->nextOnObject;
  *link = c->nextOnObject;
  if (c->listed) std::erase(stepColliders_, c);
  stepCollidersSorted_ = false;  // the last collider takes its slot
  eraseSlot(colliders_, c);
}

void PhysicsWorld::add(Joint& joint) {
  if (joint.record_) return;
  auto rec = std::make_unique<JointRecord>();
  rec->joint = &joint;
  rec->slot = std::uint32_t(joints_.size());
  joint.record_ = rec.get();
  joints_.push_back(std::move(rec));
  note(*joint.record_);
  // Forms at the next step, once both bodies stand where they belong: a prefab's bodies are
  // still at Bullet's origin while it wakes.
}

void PhysicsWorld::remove(Joint& joint) {
  JointRecord* j = joint.record_;
  if (!j) return;
  removeConstraint(*j);
  watch(*j, nullptr, nullptr);
  joint.record_ = nullptr;
  if (j->listed) std::erase(stepJoints_, j);
  stepJointsSorted_ = false;  // the last joint takes its slot
  eraseSlot(joints_, j);
}

// Only the components the world has marked are looked at; the lists are then walked from the
// back, as ever, so that what leaves Bullet's world leaves in the same order.
void PhysicsWorld::purgeDestroyed() {
  if (world_.destroyRequests() == destroysSeen_) return;
  destroysSeen_ = world_.destroyRequests();
  std::vector<const void*>& going = goingRecords_;
  going.clear();
  for (ObjectId id : world_.componentsGoing()) {
    auto* c = static_cast<Component*>(Object::find(id));
    if (auto* collider = dynamic_cast<Collider*>(c); collider && collider->record_) going.push_back(collider->record_);
    else if (auto* body = dynamic_cast<Rigidbody*>(c); body && body->record_) going.push_back(body->record_);
    else if (auto* joint = dynamic_cast<Joint*>(c); joint && joint->record_) going.push_back(joint->record_);
  }
  if (going.empty()) return;
  std::sort(going.begin(), going.end());
  const auto isGoing = [&](const void* record) { return std::binary_search(going.begin(), going.end(), record); };
  for (std::size_t i = colliders_.size(); i-- > 0;)
    if (i < colliders_.size() && isGoing(colliders_[i].get())) remove(*colliders_[i]->collider);
  for (std::size_t i = bodies_.size(); i-- > 0;)
    if (i < bodies_.size() && isGoing(bodies_[i].get())) remove(*bodies_[i]->rigidbody);
  for (std::size_t i = joints_.size(); i-- > 0;)
    if (i < joints_.size() && isGoing(joints_[i].get())) remove(*joints_[i]->joint);
}

// ---- attachment ----

BodyRecord* PhysicsWorld::bodyAbove(const Collider& c) {
  for (Transform* t = &c.transform(); t; t = t->parent())
    if (auto* rb = rigidbodyOn(t->gameObject()); rb && rb->record_) return rb->record_;
  return nullptr;
}

void PhysicsWorld::setBody(ColliderRecord& c, BodyRecord* b) {
  c.body = b;
  c.bodyTransform = b ? b->transform : nullptr;
  c.bodyObject = b ? &b->transform->gameObject() : nullptr;
  c.collider->attached_ = b ? b->rigidbody : nullptr;
}

void PhysicsWorld::attach(ColliderRecord& c) { attach(c, bodyAbove(*c.collider)); }

void PhysicsWorld::attach(ColliderRecord& c, BodyRecord* b) {
  setBody(c, b);
  note(c);
  c.listenKey = 0;  // another body's object may or may not listen
  c.chain = chainOf(&c.collider->transform(), b ? &b->rigidbody->transform() : nullptr);
  if (b) {
    ColliderRecord** tail = &b->colliders;
    while (*tail) tail = &(*tail)->nextOnBody;
    *tail = &c;
    ++(c.applied.isTrigger ? b->triggerCount : b->solidCount);
    b->shapeDirty = true;
    note(*b);
  }
  // A collider left without a body enters Bullet's world at the next step (prepareCollider): in
  // a prefab the collider often wakes just before the body it belongs to.
}

void PhysicsWorld::detach(ColliderRecord& c) {
  removeObject(c);
  if (BodyRecord* b = c.body) {
    ColliderRecord** link = &b->colliders;
    while (*link != &c) link = &(*link)->nextOnBody;
    *link = c.nextOnBody;
    c.nextOnBody = nullptr;
    --(c.applied.isTrigger ? b->triggerCount : b->solidCount);
    setBody(c, nullptr);
    // A body going too (destroyed, or on an object just made inactive, whose Rigidbody leaves in
    // the same pass: a retired ragdoll's every part) is not put together again.
    const bool going = b->rigidbody->destroyed() || !b->rigidbody->gameObject().activeInHierarchy();
    if (b->inWorld && !going)
      rebuild(*b);  // the compound must not keep a shape that is about to go
    else
      removeBody(*b), b->shapeDirty = true;
    note(*b);
  }
}

void PhysicsWorld::reattachBelow(const Transform& t) {
  for (ColliderRecord* c = t.colliders_; c;) {
    ColliderRecord* next = c->nextOnObject;
    if (BodyRecord* b = bodyAbove(*c->collider); b != c->body) {
      detach(*c);
      attach(*c, b);
    }
    c = next;
  }
  for (const Transform* child : t.children()) reattachBelow(*child);
}

// ---- Bullet objects ----

// Puts the whole body together again from its colliders and fields, at its transform's pose.
void PhysicsWorld::rebuild(BodyRecord& b) {
  removeBody(b);
  const Rigidbody& rb = *b.rigidbody;
  const Transform& t = rb.transform();
  const glm::vec3 pos = t.position();
  const glm::quat rot = t.rotation();
  const glm::quat inv = glm::inverse(rot);
  b.scale = t.lossyScale();

  // The centre of mass counts trigger colliders too, so that switching a part between trigger
  // and solid (ragdolls) leaves the body where it was.
  float total = 0.0f;
  glm::vec3 weighted{0.0f};
  auto place = [&](ColliderRecord& c) {
    const Transform& ct = c.collider->transform();
    c.offset = inv * (ct.transformPoint(c.applied.center) - pos);
    c.offsetRotation = inv * ct.rotation();
    c.chain = chainOf(&ct, &t);
    const float v = std::max(c.collider->volume(c.shape->scale), 1e-9f);
    weighted += c.offset * v;
    total += v;
  };
  forSolids(b, place);
  forTriggers(b, place);
  const glm::vec3 com = total > 0.0f ? weighted / total : glm::vec3(0.0f);
  if (com != b.com) {
    b.com = com;
    dropJoints(b);  // their frames were taken about the old centre; they form again next step
  }
  const bool wasKinematic = b.applied.isKinematic;
  b.applied = settingsOf(rb);
  if (b.applied.isKinematic != wasKinematic) noteWatchers(b);
  b.chain = chainOf(&t, nullptr, &b.depth);
  b.shapeDirty = false;

  // A kinematic body with nothing solid only carries trigger volumes: it stays out of Bullet's
  // world (and its broadphase) until a joint needs it there.
  const bool enters = b.solidCount > 0 || !b.applied.isKinematic || b.held();
  if (!b.bullet && !enters && !triggerMeets(b)) {
    // Takes no part: no Bullet objects yet. It comes in at its transform's pose (catchUp).
    b.poseStale = true;
    return;
  }
  const btTransform pose = toBt(pos + rot * com, rot);
  if (!b.bullet) {
    makeBullet(b);
  } else {
    b.poseStale = false;
    shapeBullet(b, pose);
  }
  if (enters) enterWorld(b);
  forTriggers(b, [&](ColliderRecord& c) { addObject(c, pose * localPose(c)); });
}

// One of the body's trigger volumes would enter Bullet's world (its layer meets a layer).
bool PhysicsWorld::triggerMeets(const BodyRecord& b) const {
  bool meets = false;
  forTriggers(b, [&](const ColliderRecord& c) { meets = meets || layers_.mask(c.applied.layer) != 0; });
  return meets;
}

void PhysicsWorld::enterWorld(BodyRecord& b) {
  if (b.inWorld) return;
  bt_->world.addRigidBody(&b.body(), groupOf(b.applied.layer), std::int32_t(layers_.mask(b.applied.layer)));
  b.inWorld = true;
  note(b);
}

void PhysicsWorld::removeConstraint(JointRecord& j) {
  if (!j.formed) return;
  detail::FormedJoint& f = *j.formed;
  bt_->world.removeConstraint(f.constraint.get());
  for (BodyRecord* b : {f.a, f.b}) std::erase(b->bullet->joints, &j);
  j.formed.reset();
}

// They form again at the next step, if they still hold.
void PhysicsWorld::dropJoints(BodyRecord& b) {
  while (b.held()) {
    JointRecord& j = *b.bullet->joints.back();
    removeConstraint(j);
    note(j);
  }
}

void PhysicsWorld::removeBody(BodyRecord& b) {
  if (b.inWorld) bt_->world.removeRigidBody(&b.body());
  b.inWorld = false;
  forTriggers(b, [this](ColliderRecord& c) { removeObject(c); });
}

// ---- static colliders and trigger volumes ----

// Enters at its pose, so the broadphase sorts it in where it is and not at the origin.
void PhysicsWorld::addObject(ColliderRecord& c, const btTransform& pose) {
  const int layer = c.applied.layer;
  // A volume whose layer meets no layer can touch nothing: it stays out of the broadphase, which
  // would otherwise still walk its overlaps (a crowd's trigger body parts) only to drop them, and
  // needs no Bullet object.
  if (layers_.mask(layer) == 0) return;
  if (!c.object) {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setUserPointer(static_cast<Handle*>(&c));
  }
  c.object->setCollisionShape(c.shape.get());
  c.object->setWorldTransform(pose);
  int flags = c.applied.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  // A body's trigger volume moves with the body; a static collider moves only by hand.
  flags |= c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  c.object->setCollisionFlags(flags);
  c.object->setUserIndex((c.body ? tag::kBody : 0) | (c.applied.isTrigger ? tag::kTrigger : 0) | (c.listens ? tag::kListens : 0));
  c.object->setUserIndex2(c.body ? int(c.body->seq) : 0);
  c.object->forceActivationState(c.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  bt_->world.addCollisionObject(c.object.get(), groupOf(layer), std::int32_t(layers_.mask(layer)));
  c.inWorld = true;
  if (c.body) ++c.body->triggersInWorld, note(*c.body);
}

void PhysicsWorld::removeObject(ColliderRecord& c) {
  if (!c.inWorld) return;
  bt_->world.removeCollisionObject(c.object.get());
  c.inWorld = false;
  if (c.body) --c.body->triggersInWorld;
}

void PhysicsWorld::placeStatic(ColliderRecord& c) {
  const Transform& t = c.collider->transform();
  const btTransform pose = toBt(t.transformPoint(c.applied.center), t.rotation());
  if (!c.inWorld) return addObject(c, pose);
  c.object->setWorldTransform(pose);
  bt_->world.updateSingleAabb(c.object.get());
}

}  // namespace engine
