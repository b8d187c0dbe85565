#include "engine/core/Pool.hpp"

#include <memory>
#include <new>
#include <vector>

namespace engine::pool {
namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kPooledMax = 1024;
constexpr std::size_t kChunkBytes = 64 * 1024;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  FreeBlock* free[kPooledMax / kGrain + 1] = {};
  std::vector<std::unique_ptr<char[]>> chunks;
  char* cursor = nullptr;
  std::size_t left = 0;
  Usage usage;
};

// Never destroyed: objects may outlive the static destruction order. Constant-initialised, so
// taking a block needs no first-use guard.
union Immortal {
  Pool pool;
  constexpr Immortal() : pool() {}
  ~Immortal() {}
};
constinit Immortal storage;

}  // namespace

void* take(std::size_t size) {
  if (!kPooling || size > kPooledMax) return ::operator new(size);
  Pool& p = storage.pool;
  const std::size_t cls = (size + kGrain - 1) / kGrain;
  p.usage.used += cls * kGrain;
  if (FreeBlock* b = p.free[cls]) {
    p.free[cls] = b->next;
    // The list runs through freed memory gone cold; fetch the next block while this one is
    // filled, so a burst of copies does not wait on each link in turn.
    __builtin_prefetch(b->next, 1);
    return b;
  }
  const std::size_t bytes = cls * kGrain;
  if (p.left < bytes) {
    p.chunks.push_back(std::unique_ptr<char[]>(new char[kChunkBytes]));  // no need to zero it
    p.cursor = p.chunks.back().get();
    p.left = kChunkBytes;
    p.usage.reserved += kChunkBytes;
  }
  void* block = p.cursor;
  p.cursor += bytes;
  p.left -= bytes;
  return block;
}

void give(void* block, std::size_t size) {
  if (!block) return;
  if (!kPooling || size > kPooledMax) return ::operator delete(block);
  Pool& p = storage.pool;
  const std::size_t cls = (size + kGrain - 1) / kGrain;
  p.usage.used -= cls * kGrain;
  auto* b = static_cast<FreeBlock*>(block);
  b->next = p.free[cls];
  p.free[cls] = b;
}

Usage usage() { return storage.pool.usage; }

}  // namespace engine::pool
