#include "engine/core/Object.hpp"

#include "engine/core/Pool.hpp"
#include "engine/core/Prefetch.hpp"
#include "engine/core/StdCompat.hpp"

namespace engine {
namespace {

using detail::ObjectSlot;

struct Table {
  std::vector<ObjectSlot> slots;  // slot 0, the null id, is made with the first object
  std::vector<std::uint32_t> freeSlots;
  std::size_t live = 0;
};

// Never destroyed: objects may outlive the static destruction order. Constant-initialised, so
// the hot paths (every Ref lookup, every new object) need no first-use guard.
union Immortal {
  Table table;
  ENGINE_CONSTEXPR_VECTOR Immortal() : table() {}
  ~Immortal() {}
};
ENGINE_CONSTINIT Immortal storage;

}  // namespace

void* Object::operator new(std::size_t size) { return pool::take(size); }

void Object::operator delete(void* p, std::size_t size) { pool::give(p, size); }

Object::Object() {
  Table& t = storage.table;
  std::uint32_t index;
  if (!t.freeSlots.empty()) {
    index = t.freeSlots.back();
    t.freeSlots.pop_back();
    // Freed slots lie all over the table: the next object's is fetched while this one is made.
    if (!t.freeSlots.empty()) prefetch(&t.slots[t.freeSlots.back()]);
  } else {
    if (t.slots.empty()) t.slots.emplace_back();
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.emplace_back();
    detail::objectSlots = {t.slots.data(), static_cast<std::uint32_t>(t.slots.size())};
  }
  t.slots[index].object = this;
  id_ = {index, t.slots[index].generation};
  ++t.live;
}

Object::~Object() {
  Table& t = storage.table;
  auto& slot = t.slots[id_.index];
  slot.object = nullptr;
  ++slot.generation;
  t.freeSlots.push_back(id_.index);
  --t.live;
}

std::size_t Object::liveCount() { return storage.table.live; }

}  // namespace engine
