#include "engine/core/Object.hpp"

#include <memory>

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

constexpr std::size_t kGrain = 16;
constexpr std::size_t kPooledMax = 1024;
constexpr std::size_t kBlockBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  FreeBlock* free[kPooledMax / kGrain + 1] = {};
  std::vector<std::unique_ptr<char[]>> chunks;
  char* cursor = nullptr;
  std::size_t left = 0;

  void* take(std::size_t size) {
    const std::size_t cls = (size + kGrain - 1) / kGrain;
    if (FreeBlock* b = free[cls]) {
      free[cls] = b->next;
      return b;
    }
    const std::size_t bytes = cls * kGrain;
    if (left < bytes) {
      chunks.push_back(std::unique_ptr<char[]>(new char[kBlockBytes]));  // no need to zero it
      cursor = chunks.back().get();
      left = kBlockBytes;
    }
    void* p = cursor;
    cursor += bytes;
    left -= bytes;
    return p;
  }
  void give(void* p, std::size_t size) {
    const std::size_t cls = (size + kGrain - 1) / kGrain;
    auto* b = static_cast<FreeBlock*>(p);
    b->next = free[cls];
    free[cls] = b;
  }
};

Pool& pool() {
  static Pool* p = new Pool;  // never freed: objects may outlive static destruction order
  return *p;
}

}  // namespace

// Under AddressSanitizer every object takes the general heap, so that a use after free is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif

void* Object::operator new(std::size_t size) {
  if (!kPooling || size > kPooledMax) return ::operator new(size);
  return pool().take(size);
}

void Object::operator delete(void* p, std::size_t size) {
  if (!p) return;
  if (!kPooling || size > kPooledMax)
    ::operator delete(p);
  else
    pool().give(p, size);
}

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
