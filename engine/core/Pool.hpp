#pragma once
// Small blocks kept in free lists per size instead of going back to the general heap: objects,
// their component and child lists and the physics records come and go by the thousand (crowds,
// copies). Single-threaded, like the engine. Under AddressSanitizer every block takes the
// general heap, so that a use after free is caught.
#include <cstddef>

namespace engine::pool {

// Blocks are aligned to 16 bytes; larger requests than a kilobyte go to the general heap.
void* take(std::size_t size);
void give(void* block, std::size_t size);

// Bytes taken from the general heap for blocks, and bytes in blocks handed out now: what the
// objects hold is `used`, whatever the heap shows (freed blocks stay with the pool).
struct Usage {
  std::size_t reserved = 0, used = 0;
};
Usage usage();

// For standard containers.
template <class T>
struct Allocator {
  using value_type = T;
  static_assert(alignof(T) <= 16);
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(take(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { give(p, n * sizeof(T)); }
  template <class U>
  friend bool operator==(const Allocator&, const Allocator<U>&) {
    return true;
  }
};

}  // namespace engine::pool
