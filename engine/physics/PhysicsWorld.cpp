#include "engine/physics/PhysicsWorld.hpp"

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Prefetch.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/PhysicsRecords.hpp"
#include "engine/physics/Rigidbody.hpp"

#include <LinearMath/btAlignedAllocator.h>
#include <LinearMath/btTransformUtil.h>
#include <btBulletDynamicsCommon.h>

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <typeinfo>

namespace engine {

using bullet::toBt;
using bullet::toGlm;
using detail::BodyRecord;
using detail::ColliderRecord;
using detail::Handle;
using detail::JointRecord;
namespace tag = detail::tag;

namespace {

// Under AddressSanitizer every Bullet body takes the general heap, so that a use after free is
// caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kReuseBodies = false;
#else
constexpr bool kReuseBodies = true;
#endif

// Beyond the layer matrix: a body never meets its own parts, and pairs that can neither push
// nor report anything (static-static, kinematic-kinematic without a trigger) stay out.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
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
};

void setTag(btCollisionObject& o, int bit, bool on) { o.setUserIndex(on ? o.getUserIndex() | bit : o.getUserIndex() & ~bit); }

// Sum of the transform versions from t up to (not including) stop: changes whenever any local
// pose on the way changes, without computing a world pose.
std::uint32_t chainOf(const Transform* t, const Transform* stop, std::uint16_t* depth = nullptr) {
  std::uint32_t sum = 0;
  int d = 0;
  for (; t && t != stop; t = t->parent(), ++d) sum += t->version();
  if (depth) *depth = std::uint16_t(d);  // deeper trees only sort less well
  return sum;
}

detail::BodySettings settingsOf(const Rigidbody& rb) {
  return {rb.mass, rb.drag, rb.angularDrag, rb.useGravity, rb.isKinematic, rb.constraints, rb.gameObject().layer};
}

detail::ColliderSettings settingsOf(const Collider& c) {
  return {c.center, c.shapeParams(), c.isTrigger, c.gameObject().layer};
}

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

std::int32_t groupOf(int layer) { return CollisionLayers::valid(layer) ? std::int32_t(1u << layer) : 0; }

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

const Component* componentOf(const BodyRecord& b) { return b.rigidbody; }
const Component* componentOf(const ColliderRecord& c) { return c.collider; }
const Component* componentOf(const JointRecord& j) { return j.joint; }

// The collider's pose in its body's frame.
btTransform localPose(const ColliderRecord& c) { return toBt(c.offset - c.body->com, c.offsetRotation); }

// Calls fn on every record in order. The records, their components and those components' objects
// lie all over the heap and a crowd has thousands of each, so each is fetched a few records
// ahead: the step waits on memory far less. fn may not add or remove records.
template <class Record, class Fn>
void sweep(const std::vector<std::unique_ptr<Record>>& list, Fn&& fn) {
  constexpr std::size_t kAhead = 4;
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i + 3 * kAhead < n) prefetch(list[i + 3 * kAhead].get()), prefetch(reinterpret_cast<const char*>(list[i + 3 * kAhead].get()) + 64);
    if (i + 2 * kAhead < n) prefetch(componentOf(*list[i + 2 * kAhead]));
    if (i + kAhead < n) prefetch(&componentOf(*list[i + kAhead])->gameObject());
    fn(*list[i]);
  }
}

template <class T>
void eraseSlot(std::vector<std::unique_ptr<T>>& list, T* record) {
  const std::size_t slot = record->slot;
  std::swap(list[slot], list.back());
  list[slot]->slot = slot;
  list.pop_back();
}

// A body on a layer that meets no layer (a thrown-off climber's falling parts) can have no pair,
// so its bounds are only noted: keeping it in the tree would cost a tree query every step.
struct Broadphase final : btDbvtBroadphase {
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax, btDispatcher* dispatcher) override {
    if (proxy->m_collisionFilterMask == 0) {
      proxy->m_aabbMin = aabbMin;
      proxy->m_aabbMax = aabbMax;
      return;
    }
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
  }
};

}  // namespace

struct PhysicsWorld::Bullet {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  Broadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
  btEmptyShape empty;  // the shape of every body without solid colliders
};

PhysicsWorld& PhysicsWorld::install(World& world) {
  if (auto* p = world.system<PhysicsWorld>()) return *p;
  return world.addSystem(std::make_unique<PhysicsWorld>(world));
}

PhysicsWorld::PhysicsWorld(World& world) : world_(world), bt_(std::make_unique<Bullet>()) {
  bt_->world.setGravity(toBt(gravity_));
  bt_->world.getPairCache()->setOverlapFilterCallback(&bt_->filter);
  // Static colliders only need their bounds updated when moved by hand (placeStatic does it).
  bt_->world.setForceUpdateAllAabbs(false);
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

void PhysicsWorld::setGravity(glm::vec3 g) {
  gravity_ = g;
  bt_->world.setGravity(toBt(g));
  applySettingsToAll();
}

void PhysicsWorld::setLayers(const CollisionLayers& layers) {
  layers_ = layers;
  for (auto& c : colliders_)
    if (!c->body) c->applied.layer = -1;  // rejoin with the new masks at the next step
  for (auto& b : bodies_) b->shapeDirty = true;
}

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
  b.chain = chainOf(&rb.transform(), nullptr, &b.depth);  // the depth orders the coming step
  orderDirty_ = true;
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

// Shape, settings, pose and tags of the body's Bullet object, from its record.
void PhysicsWorld::shapeBullet(BodyRecord& b, const btTransform& pose) {
  detail::BulletBody& bullet = *b.bullet;
  bullet.compound.reset();
  btCollisionShape* shape = &bt_->empty;
  if (b.solidCount == 1 && localPose(*solidAt(b, 0)) == btTransform::getIdentity()) {
    shape = solidAt(b, 0)->shape.get();
  } else if (b.solidCount > 0) {
    bullet.compound = std::make_unique<btCompoundShape>(true, int(b.solidCount));
    forSolids(b, [&](ColliderRecord& c) { bullet.compound->addChildShape(localPose(c), c.shape.get()); });
    shape = bullet.compound.get();
  }
  btRigidBody& body = *bullet.body;
  body.setCollisionShape(shape);
  applySettings(b);
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  body.setUserIndex(tag::kBody | (b.applied.isKinematic ? 0 : tag::kDynamic) | (b.solidCount == 0 ? tag::kHollow : 0) |
                    (bodyListens(b) ? tag::kListens : 0));
  body.setUserIndex2(int(b.seq));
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
  if (kReuseBodies && b->bullet) {
    b->body().~btRigidBody();
    spareBodies_.push_back(b->bullet->body.release());
  }
  eraseSlot(bodies_, b);
  orderDirty_ = true;
  while (ColliderRecord* c = attached) {
    attached = c->nextOnBody;
    c->nextOnBody = nullptr;
    removeObject(*c);
    setBody(*c, nullptr);
    if (!c->collider->destroyed()) attach(*c);  // one going too is removed before the next step
  }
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
  eraseSlot(colliders_, c);
}

void PhysicsWorld::add(Joint& joint) {
  if (joint.record_) return;
  auto rec = std::make_unique<JointRecord>();
  rec->joint = &joint;
  rec->slot = std::uint32_t(joints_.size());
  joint.record_ = rec.get();
  joints_.push_back(std::move(rec));
  // Forms at the next step, once both bodies stand where they belong: a prefab's bodies are
  // still at Bullet's origin while it wakes.
}

void PhysicsWorld::remove(Joint& joint) {
  JointRecord* j = joint.record_;
  if (!j) return;
  removeConstraint(*j);
  joint.record_ = nullptr;
  eraseSlot(joints_, j);
}

// ---- attachment ----

// The object's first Rigidbody not being destroyed. This runs for every collider that joins, on
// each object up its chain, so it compares type names (unique: they key the component registry)
// rather than type_info, whose compare runs a string compare for every other type.
// The first component is always the object's transform.
static Rigidbody* rigidbodyOn(const GameObject& go) {
  const auto& list = go.components();
  for (std::size_t i = 1; i < list.size(); ++i)
    if (Component& comp = *list[i]; !comp.destroyed() && comp.typeName() == Rigidbody::kTypeName) return static_cast<Rigidbody*>(&comp);
  return nullptr;
}

BodyRecord* PhysicsWorld::bodyAbove(const Collider& c) {
  for (Transform* t = &c.transform(); t; t = t->parent())
    if (auto* rb = rigidbodyOn(t->gameObject()); rb && rb->record_) return rb->record_;
  return nullptr;
}

void PhysicsWorld::setBody(ColliderRecord& c, BodyRecord* b) {
  c.body = b;
  c.collider->attached_ = b ? b->rigidbody : nullptr;
}

void PhysicsWorld::attach(ColliderRecord& c) { attach(c, bodyAbove(*c.collider)); }

void PhysicsWorld::attach(ColliderRecord& c, BodyRecord* b) {
  setBody(c, b);
  c.listenKey = 0;  // another body's object may or may not listen
  c.chain = chainOf(&c.collider->transform(), b ? &b->rigidbody->transform() : nullptr);
  if (b) {
    ColliderRecord** tail = &b->colliders;
    while (*tail) tail = &(*tail)->nextOnBody;
    *tail = &c;
    ++(c.applied.isTrigger ? b->triggerCount : b->solidCount);
    b->shapeDirty = true;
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
    if (b->inWorld && !b->rigidbody->destroyed())
      rebuild(*b);  // the compound must not keep a shape that is about to go
    else
      removeBody(*b), b->shapeDirty = true;  // a body going too is not put together again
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

void PhysicsWorld::buildShape(ColliderRecord& c) {
  c.shape = sharedShape(*c.collider, c.collider->transform().lossyScale());
  if (c.object) c.object->setCollisionShape(c.shape.get());
}

// The type takes part in equality only: its hash_code hashes the type's name on every call.
std::size_t PhysicsWorld::ShapeKeyHash::operator()(const ShapeKey& k) const {
  std::size_t h = 0xcbf29ce484222325ull;
  auto mix = [&](float f) {
    f += 0.0f;  // -0 hashes as 0
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    h = (h ^ bits) * 0x100000001b3ull;
  };
  for (float f : k.params) mix(f);
  for (int i = 0; i < 3; ++i) mix(k.scale[i]);
  return h;
}

detail::ShapeRef PhysicsWorld::sharedShape(const Collider& collider, glm::vec3 scale) {
  const ShapeKey key{typeid(collider), collider.shapeParams(), scale};
  // Sizes first: comparing two different types compares their names.
  // Copies of a prefab ask in the same order each time: the one after the last found comes first.
  const std::size_t recent = recentShapes_.size();
  for (std::size_t k = 0; k < recent; ++k) {
    std::size_t i = lastRecent_ + 1 + k;
    if (i >= recent) i -= recent;
    const RecentShape& r = recentShapes_[i];
    if (r.key.params == key.params && r.key.scale == key.scale && r.key.type == key.type) {
      lastRecent_ = i;
      return r.shape;
    }
  }
  std::unique_ptr<detail::SharedShape>& slot = shapes_[key];
  if (!slot) {
    slot = std::make_unique<detail::SharedShape>();
    slot->bt = collider.makeShape(scale);
    slot->scale = scale;
    slot->owner = this;
    slot->unused = [](detail::SharedShape& unused) {
      auto& shapes = static_cast<PhysicsWorld*>(unused.owner)->shapes_;
      std::erase_if(shapes, [&](auto& entry) { return entry.second.get() == &unused; });
    };
  }
  detail::ShapeRef shape(slot.get());
  if (recentShapes_.size() < kRecentShapes)
    recentShapes_.push_back({key, shape});
  else
    recentShapes_[nextRecent_++ % kRecentShapes] = {key, shape};
  return shape;
}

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
  if (c.body) ++c.body->triggersInWorld;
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

void PhysicsWorld::removeBody(BodyRecord& b) {
  if (b.inWorld) bt_->world.removeRigidBody(&b.body());
  b.inWorld = false;
  forTriggers(b, [this](ColliderRecord& c) { removeObject(c); });
}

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
  b.applied = settingsOf(rb);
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
}

void PhysicsWorld::removeConstraint(JointRecord& j) {
  if (!j.formed) return;
  detail::FormedJoint& f = *j.formed;
  bt_->world.removeConstraint(f.constraint.get());
  for (BodyRecord* b : {f.a, f.b}) std::erase(b->bullet->joints, &j);
  j.formed.reset();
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

void PhysicsWorld::placeTriggers(BodyRecord& b) {
  if (!b.triggersInWorld) return;
  const btTransform& pose = b.body().getWorldTransform();
  forTriggers(b, [&](ColliderRecord& c) {
    if (c.inWorld) c.object->setWorldTransform(pose * localPose(c));
  });
}

void PhysicsWorld::dropJoints(BodyRecord& b) {
  while (b.held()) removeConstraint(*b.bullet->joints.back());
}

bool PhysicsWorld::bodyListens(const BodyRecord& b) {
  bool listens = false;
  forSolids(b, [&](const ColliderRecord& c) { listens = listens || c.listens; });
  return listens;
}

PhysicsWorld::Motion PhysicsWorld::kinematicVelocity(const BodyRecord& b) const {
  if (b.poseStale) return {glm::vec3(0.0f), glm::vec3(0.0f)};  // inert: no part in the physics
  btVector3 linear, angular;
  btTransformUtil::calculateVelocity(b.body().getInterpolationWorldTransform(), b.body().getWorldTransform(), dt_, linear,
                                     angular);
  return {toGlm(linear), toGlm(angular)};
}

// ---- the step ----

void PhysicsWorld::refresh(BodyRecord& b) {
  const detail::BodySettings now = settingsOf(*b.rigidbody);
  if (b.shapeDirty || now.isKinematic != b.applied.isKinematic || now.layer != b.applied.layer) {
    rebuild(b);  // kinematic and layer changes re-enter Bullet's world so its pairs are filtered again
  } else if (!(now == b.applied)) {
    b.applied = now;
    if (b.bullet) applySettings(b);  // one made later takes them then
  }
}

void PhysicsWorld::purgeDestroyed() {
  if (world_.destroyRequests() == destroysSeen_) return;
  destroysSeen_ = world_.destroyRequests();
  for (std::size_t i = colliders_.size(); i-- > 0;)
    if (i < colliders_.size() && colliders_[i]->collider->destroyed()) remove(*colliders_[i]->collider);
  for (std::size_t i = bodies_.size(); i-- > 0;)
    if (i < bodies_.size() && bodies_[i]->rigidbody->destroyed()) remove(*bodies_[i]->rigidbody);
  for (std::size_t i = joints_.size(); i-- > 0;)
    if (i < joints_.size() && joints_[i]->joint->destroyed()) remove(*joints_[i]->joint);
}

void PhysicsWorld::prepareCollider(ColliderRecord& c) {
  Collider& collider = *c.collider;
  const detail::ColliderSettings now = settingsOf(collider);
  const Transform* stop = c.body ? c.body->transform : nullptr;
  const std::uint32_t chain = chainOf(c.transform, stop);
  // Pairs where neither side has a behaviour with a contact callback are not tracked at all
  // (dense crowds).
  const std::uint64_t key = componentsKey(collider.gameObject(), stop ? &stop->gameObject() : nullptr);
  if (key != c.listenKey) {
    c.listenKey = key;
    c.listens = hearsContacts(collider.gameObject()) || (stop && hearsContacts(stop->gameObject()));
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

// The body pose that movePosition/moveRotation asked for; the part not asked for stays.
btTransform PhysicsWorld::takeTarget(BodyRecord& b) {
  Rigidbody& rb = *b.rigidbody;
  const btTransform& now = b.body().getWorldTransform();
  const glm::quat rot = rb.hasTargetRotation_ ? rb.targetRotation_ : toGlm(now.getRotation());
  const glm::vec3 pos = rb.hasTargetPosition_ ? rb.targetPosition_ : toGlm(now.getOrigin()) - toGlm(now.getRotation()) * b.com;
  rb.hasTargetPosition_ = rb.hasTargetRotation_ = false;
  return toBt(pos + rot * b.com, rot);
}

void PhysicsWorld::prepareJoint(JointRecord& j) {
  Joint& joint = *j.joint;
  if (j.ownSeen != joint.gameObject().componentsVersion()) {
    j.ownSeen = joint.gameObject().componentsVersion();
    j.own = joint.getComponent<Rigidbody>();
  }
  BodyRecord* a = j.own && !j.own->destroyed() ? j.own->record_ : nullptr;
  Rigidbody* other = joint.connectedBody.get();
  BodyRecord* b = other && !other->destroyed() ? other->record_ : nullptr;
  const detail::FormedJoint* f = j.formed.get();
  const bool same = f && f->a == a && f->b == b && f->connected == joint.connectedBody.id() && f->anchor == joint.anchor &&
                    f->axis == joint.axis && f->swing == joint.swingLimit && f->twist == joint.twistLimit;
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
  const glm::vec3 axis = glm::length(joint.axis) > 1e-6f ? glm::normalize(joint.axis) : glm::vec3(1, 0, 0);
  // Bullet twists about the frame's X axis.
  const btTransform frame = toBt(t.transformPoint(joint.anchor), t.rotation() * glm::rotation(glm::vec3(1, 0, 0), axis));
  const btTransform frameA = a->body().getWorldTransform().inverse() * frame;
  const btTransform frameB = b->body().getWorldTransform().inverse() * frame;
  auto formed = std::make_unique<detail::FormedJoint>();
  formed->constraint = std::make_unique<btConeTwistConstraint>(a->body(), b->body(), frameA, frameB);
  const float swing = glm::radians(std::clamp(joint.swingLimit, 0.0f, 180.0f));
  formed->constraint->setLimit(swing, swing, glm::radians(std::clamp(joint.twistLimit, 0.0f, 180.0f)));
  enterWorld(*a);
  enterWorld(*b);
  bt_->world.addConstraint(formed->constraint.get(), true);
  a->bullet->joints.push_back(&j);
  b->bullet->joints.push_back(&j);
  formed->a = a;
  formed->b = b;
  formed->connected = joint.connectedBody.id();
  formed->anchor = joint.anchor;
  formed->axis = joint.axis;
  formed->swing = joint.swingLimit;
  formed->twist = joint.twistLimit;
  j.formed = std::move(formed);
}

void PhysicsWorld::writeBack() {
  for (auto& rec : bodies_) {
    BodyRecord& b = *rec;
    const bool simulated = !b.applied.isKinematic;
    if (!simulated && !b.movedByTarget) continue;
    b.movedByTarget = false;
    const btTransform& pose = b.body().getWorldTransform();
    const glm::quat rot = toGlm(pose.getRotation());
    Transform& t = *b.transform;
    t.setPositionAndRotation(toGlm(pose.getOrigin()) - rot * b.com, rot);
    // Parents come first in the list, so this already counts a parent body's write.
    b.chain = chainOf(&t, nullptr);
  }
}

void PhysicsWorld::fixedStep(float dt) {
  if (dt != dt_) {
    dt_ = dt;
    applySettingsToAll();
  }
  purgeDestroyed();
  sweep(colliders_, [this](ColliderRecord& c) { prepareCollider(c); });
  if (orderDirty_) {
    std::sort(bodies_.begin(), bodies_.end(), [](auto& x, auto& y) { return x->depth != y->depth ? x->depth < y->depth : x->seq < y->seq; });
    for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->slot = i;
    orderDirty_ = false;
  }
  sweep(bodies_, [this](BodyRecord& b) { prepareBody(b); });
  sweep(joints_, [this](JointRecord& j) { prepareJoint(j); });

  bt_->world.stepSimulation(dt, 0, dt);  // exactly one step of dt

  writeBack();
  contacts_.gather(bt_->dispatcher);
  contacts_.dispatch();
}

}  // namespace engine
