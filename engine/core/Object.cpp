#include "engine/core/Object.hpp"

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

struct Table {
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is the null id
  std::vector<std::uint32_t> freeSlots;
  std::size_t live = 0;
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

Object::Object() {
  auto& t = table();
  std::uint32_t index;
  if (!t.freeSlots.empty()) {
    index = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  t.slots[index].object = this;
  id_ = {index, t.slots[index].generation};
  ++t.live;
}

Object::~Object() {
  auto& t = table();
  auto& slot = t.slots[id_.index];
  slot.object = nullptr;
  ++slot.generation;
  t.freeSlots.push_back(id_.index);
  --t.live;
}

Object* Object::find(ObjectId id) {
  auto& t = table();
  if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
  const auto& slot = t.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t Object::liveCount() { return table().live; }

}  // namespace engine
