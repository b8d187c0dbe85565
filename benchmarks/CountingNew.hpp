#pragma once
// Our own heap use, counted: every operator new of the program that includes this (in one file
// only: it replaces the global operator new). Bullet allocates through its own malloc-based
// allocator, which countBulletAllocations() counts apart.
#include "engine/physics/BulletHeap.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

// Kept out of line: inlined into a caller, GCC pairs the malloc and free below with that
// caller's new and delete and reports a mismatch, and reads the size word in front of the block
// as an out-of-bounds subscript of the caller's object.

inline std::atomic<long long> gLiveBytes{0};
inline std::atomic<long long> gNewCalls{0};
inline std::atomic<long long> gBulletAllocations{0};

[[gnu::noinline]] void* operator new(std::size_t n) {
  void* p = std::malloc(n + 16);
  if (!p) throw std::bad_alloc();
  *static_cast<std::size_t*>(p) = n;
  gLiveBytes += static_cast<long long>(n);
  ++gNewCalls;
  return static_cast<char*>(p) + 16;
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  if (!p) return;
  char* base = static_cast<char*>(p) - 16;
  gLiveBytes -= static_cast<long long>(*reinterpret_cast<std::size_t*>(base));
  std::free(base);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

// From now on every allocation Bullet makes adds to gBulletAllocations (it still takes the
// blocks from the engine's heap for Bullet).
inline void countBulletAllocations() {
  engine::BulletHeap::observe([](std::size_t) { ++gBulletAllocations; });
}
