#pragma once
// Every engine object (game objects and their components) has a slot in one object table.
// An id is the slot index plus the slot's generation, so an id of a destroyed object
// never resolves again, even after its slot is reused.
#include <cstdint>
#include <vector>

namespace engine {

struct ObjectId {
  std::uint32_t index = 0;  // 0 is never used: the null id
  std::uint32_t generation = 0;

  explicit operator bool() const { return index != 0; }
  friend bool operator==(ObjectId, ObjectId) = default;
};

class Object;

namespace detail {
struct ObjectSlot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};
// The object table's slots as Object.cpp keeps them, where find() can read them inline: every
// reference is a lookup, thousands of times a frame.
struct ObjectSlots {
  const ObjectSlot* data = nullptr;
  std::uint32_t size = 0;
};
inline ObjectSlots objectSlots;
}  // namespace detail

class Object {
public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }

  // Objects come and go by the thousand (crowds, copies): their memory comes from the pool.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size);

  // The live object for an id, or null once it is destroyed.
  static Object* find(ObjectId id) {
    const detail::ObjectSlots& t = detail::objectSlots;
    if (id.index == 0 || id.index >= t.size) return nullptr;
    const detail::ObjectSlot& slot = t.data[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  // Number of live objects (for leak checks).
  static std::size_t liveCount();

private:
  ObjectId id_;
};

}  // namespace engine
