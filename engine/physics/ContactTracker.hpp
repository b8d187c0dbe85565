#pragma once
// Finds which collider pairs touch after a physics step, compares with the step before and hands
// the begin/stay/end events to the behaviours once the step is over, in pair order.
#include "engine/core/Object.hpp"

#include <cstdint>
#include <vector>

class btCollisionDispatcher;

namespace engine {

class Collider;

namespace detail {
struct ColliderRecord;
}

class ContactTracker {
public:
  void gather(btCollisionDispatcher& dispatcher);
  void dispatch();
  void clear();

private:
  struct Pair {
    std::uint64_t key;  // lower registration number in the high half
    bool trigger;
    ObjectId a, b;
    friend bool operator<(const Pair& x, const Pair& y) { return x.key != y.key ? x.key < y.key : x.trigger < y.trigger; }
    bool same(const Pair& o) const { return key == o.key && trigger == o.trigger; }
  };
  enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };
  struct Event {
    Kind kind;
    ObjectId a, b;
  };

  void add(const detail::ColliderRecord* a, const detail::ColliderRecord* b, bool trigger);
  static void deliver(Kind kind, Collider& self, Collider& other);

  std::vector<Pair> previous_, current_;
  std::vector<Event> events_[5];
};

}  // namespace engine
