#pragma once
// Where Bullet's memory comes from. A throw-off turns a climber's parts into a ragdoll in one
// step: Bullet then takes over a thousand small blocks for a crowd's worth of bodies, proxies,
// tree nodes and joints, and gives most back as the ragdolls are retired. Taken from the general
// heap, each costs a trip through the allocator and lands anywhere in memory; here they come
// from free lists by size, filled from slabs the heap keeps. Freed blocks are handed out again
// (last freed, first out: the same run takes the same blocks), so the heap grows only to the
// most Bullet ever held at once. Blocks too large for a size class come from the general heap.
//
// Bullet's allocator is one setting for the whole program: every program with a physics world
// hands it to the heap before main (PhysicsWorld.cpp), so that no block Bullet frees came from
// elsewhere. Bullet runs on one thread at a time.
#include <cstddef>

namespace engine {

class BulletHeap {
public:
  static constexpr std::size_t kLargest = 32 * 1024;  // bytes; larger blocks take the general heap

  static void* allocate(std::size_t bytes);
  static void release(void* block);

  // Called with the size of every block Bullet takes from now on (benchmarks count them); null
  // stops it.
  static void observe(void (*observer)(std::size_t bytes));

  // Bytes taken from the general heap for slabs so far: the heap's whole footprint but for the
  // large blocks.
  static std::size_t slabBytes();

  // Whether Bullet's memory is kept for reuse, here and as whole bodies (PhysicsWorld): not under
  // AddressSanitizer, which is to catch a use of a block Bullet freed.
#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool kPooled = false;
#else
  static constexpr bool kPooled = true;
#endif
};

}  // namespace engine
