/*
 * Turns Bullet's contact manifolds into enter, stay and exit callbacks on behaviours. After a
 * step, gather reduces the manifolds to a sorted list of unique collider pairs and compares it
 * with the previous step's list to fill one event list per kind; dispatch then delivers those
 * lists and empties them. Pairs and events hold object ids rather than pointers, because callbacks
 * may destroy what they refer to.
 */
#include "engine/physics/ContactTracker.hpp"

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/PhysicsRecords.hpp"
#include "engine/physics/Rigidbody.hpp"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

namespace engine {
namespace {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::Handle;

// The collider behind one side of a manifold; `child` is the compound child index Bullet reports.
const ColliderRecord* colliderOf(const btCollisionObject* object, int child) {
  auto* handle = static_cast<const Handle*>(object->getUserPointer());
  if (!handle) return nullptr;
  if (handle->kind == Handle::Kind::Collider) return static_cast<const ColliderRecord*>(handle);
  auto* body = static_cast<const BodyRecord*>(handle);
  // A body carrying nothing but trigger volumes has no solid to name, and solidAt needs at least
  // one.
  if (body->solidCount == 0) return nullptr;
  // The child index counts only when the body's shape is a compound; otherwise, or when the index
  // is out of range, the first solid stands for the body.
  if (body->bullet->compound && child >= 0 && child < int(body->solidCount)) return detail::solidAt(*body, child);
  return detail::solidAt(*body, 0);
}

// Still in the physics world and allowed callbacks.
Collider* alive(ObjectId id) {
  auto* c = static_cast<Collider*>(Object::find(id));
  return c && !c->destroyed() && c->isActiveAndEnabled() ? c : nullptr;
}

}  // namespace

void ContactTracker::add(const ColliderRecord* a, const ColliderRecord* b, bool trigger) {
  // Bullet may report the two sides in either order; sorting by seq gives a pair one key.
  // Registrations 7 and 3 become 3 in the high half and 7 in the low half both ways round.
  if (a->seq > b->seq) std::swap(a, b);
  current_.push_back({std::uint64_t(a->seq) << 32 | b->seq, trigger, a->collider->id(), b->collider->id()});
}

void ContactTracker::gather(btCollisionDispatcher& dispatcher) {
  current_.clear();
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    // A cheap test on the flags of the Bullet objects, made before any record is looked up. A body
    // can carry the flag for one of several colliders, so the two found are tested again below.
    if (points == 0 || !((m->getBody0()->getUserIndex() | m->getBody1()->getUserIndex()) & detail::tag::kListens)) continue;
    const btManifoldPoint& first = m->getContactPoint(0);
    const ColliderRecord* a = colliderOf(m->getBody0(), first.m_index0);
    const ColliderRecord* b = colliderOf(m->getBody1(), first.m_index1);
    if (!a || !b || !(a->listens || b->listens)) continue;
    const bool trigger = a->applied.isTrigger || b->applied.isTrigger;
    if (trigger) {
      // Bullet keeps points a little apart too; a trigger needs a real overlap.
      bool overlap = false;
      for (int p = 0; p < points && !overlap; ++p) overlap = m->getContactPoint(p).getDistance() <= 0.0f;
      if (!overlap) continue;
    }
    add(a, b, trigger);
  }
  std::sort(current_.begin(), current_.end());
  // Two colliders can share more than one manifold; without this a single touch would raise its
  // events several times.
  current_.erase(std::unique(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.same(y); }),
                 current_.end());

  // Both lists are sorted: one merge walk finds what began, went on and ended.
  for (auto& list : events_) list.clear();
  auto begin = [&](const Pair& p) {
    events_[int(p.trigger ? Kind::TriggerEnter : Kind::CollisionEnter)].push_back({Kind(), p.a, p.b});
  };
  auto end = [&](const Pair& p) {
    events_[int(p.trigger ? Kind::TriggerExit : Kind::CollisionExit)].push_back({Kind(), p.a, p.b});
  };
  std::size_t i = 0, j = 0;
  while (i < previous_.size() || j < current_.size()) {
    // With previous keys 2, 5 and current keys 5, 9, the walk ends 2, continues 5 and begins 9. A
    // pair that switches from solid to trigger differs in the flag, so it gets a CollisionExit and
    // a TriggerEnter.
    if (j == current_.size() || (i < previous_.size() && previous_[i] < current_[j])) {
      end(previous_[i++]);
    } else if (i == previous_.size() || current_[j] < previous_[i]) {
      begin(current_[j++]);
    } else {
      // A solid pair that goes on touching raises nothing, as there is no stay kind for
      // collisions.
      if (current_[j].trigger) events_[int(Kind::TriggerStay)].push_back({Kind(), current_[j].a, current_[j].b});
      ++i, ++j;
    }
  }
  // Events are pushed with a placeholder kind; the index of the list holding them is the real one,
  // so events_ must follow the order of Kind.
  for (int k = 0; k < 5; ++k)
    for (auto& e : events_[k]) e.kind = Kind(k);
  // This step's pairs become the next comparison's baseline, and the old buffer is reused once
  // gather clears it.
  std::swap(previous_, current_);
}

void ContactTracker::dispatch() {
  for (auto& list : events_) {
    // Callbacks may destroy or create objects: each side is looked up again before each call.
    for (const Event& e : list) {
      // Both colliders must still be alive for either side to be told, so an exit caused by
      // disabling or destroying one of them is dropped.
      if (Collider* a = alive(e.a); a && alive(e.b)) deliver(e.kind, *a, *alive(e.b));
      if (Collider* b = alive(e.b); b && alive(e.a)) deliver(e.kind, *b, *alive(e.a));
    }
    list.clear();
  }
}

void ContactTracker::clear() {
  // Forgetting the old pairs raises no exits, and pairs still touching count as new at the next
  // gather.
  previous_.clear();
  current_.clear();
  for (auto& list : events_) list.clear();
}

// To every active behaviour on the collider's object and on its body's object (once if the same).
void ContactTracker::deliver(Kind kind, Collider& self, Collider& other) {
  // Ids are taken before the first callback, since self, other and body may be gone after it.
  const ObjectId selfId = self.id(), otherId = other.id();
  Rigidbody* body = self.attachedRigidbody();
  const ObjectId targets[2] = {self.gameObject().id(),
                               body && &body->gameObject() != &self.gameObject() ? body->gameObject().id() : ObjectId{}};
  for (ObjectId targetId : targets) {
    auto* target = static_cast<GameObject*>(Object::find(targetId));
    if (!target) continue;
    // The size is read again on each pass because a callback may add or remove components.
    for (std::size_t i = 0; i < target->components().size(); ++i) {
      Component& c = *target->components()[i];
      Behaviour* b = c.callbacks() & callback::kContacts ? c.asBehaviour() : nullptr;
      if (!b || !b->isActiveAndEnabled()) continue;
      Collider* s = alive(selfId);
      Collider* o = alive(otherId);
      if (!s || !o) return;
      switch (kind) {
        case Kind::TriggerEnter: b->onTriggerEnter(*o); break;
        case Kind::TriggerStay: b->onTriggerStay(*o); break;
        case Kind::TriggerExit: b->onTriggerExit(*o); break;
        case Kind::CollisionEnter: b->onCollisionEnter(*o); break;
        case Kind::CollisionExit: b->onCollisionExit(*o); break;
      }
      if (!Object::find(targetId)) return;  // destroyed at once by the callback
    }
  }
}

}  // namespace engine
