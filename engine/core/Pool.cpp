#include "engine/core/Pool.hpp"

#include "engine/core/StdCompat.hpp"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace engine::pool {
namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kPooledMax = 1024;
constexpr std::size_t kChunkBytes = 16 * 1024;
constexpr std::size_t kChunkBlocks = 32;  // at least this many blocks a chunk

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif

// Sizes in grains; an empty request still gets a block of its own.
std::size_t sizeClass(std::size_t size) { return size == 0 ? 1 : (size + kGrain - 1) / kGrain; }

// A free block's first words hold the blocks after it in its size's list, word i the one i + 1
// places further on, as many as it has room for up to kLinks: taking a block fetches the one that
// many takes ahead, so that a burst of copies neither waits on each link in turn nor fills
// memory gone cold.
constexpr std::size_t kLinks = 8;
std::size_t linksOf(std::size_t cls) { return std::min(cls * kGrain / sizeof(void*), kLinks); }
void** links(void* block) { return static_cast<void**>(block); }

// Each size has chunks of its own, so that blocks of one size lie side by side: taken again
// after a burst of frees, they come in a steady stride that the hardware can fetch ahead.
struct Size {
  void* free = nullptr;
  char* cursor = nullptr;
  std::size_t left = 0;
};

// Aligned by hand: not every heap aligns to 16 bytes (wasm32's aligns to 8).
constexpr std::align_val_t kAlign{kGrain};
struct AlignedDelete {
  void operator()(char* p) const { ::operator delete[](p, kAlign); }
};

struct Pool {
  Size sizes[kPooledMax / kGrain + 1];
  std::vector<std::unique_ptr<char[], AlignedDelete>> chunks;
  Usage usage;
};

// Never destroyed: objects may outlive the static destruction order. Constant-initialised, so
// taking a block needs no first-use guard.
union Immortal {
  Pool pool;
  ENGINE_CONSTEXPR_VECTOR Immortal() : pool() {}
  ~Immortal() {}
};
ENGINE_CONSTINIT Immortal storage;

// A new block from the size's current chunk, or from a new chunk. Kept out of take(), whose
// common case then needs no registers saved.
[[gnu::noinline]] void* carve(Size& s, std::size_t bytes) {
  Pool& p = storage.pool;
  if (s.left < bytes) {
    const std::size_t chunk = std::max(kChunkBytes, bytes * kChunkBlocks);
    p.chunks.emplace_back(static_cast<char*>(::operator new[](chunk, kAlign)));  // no need to zero it
    s.cursor = p.chunks.back().get();
    s.left = chunk;
    p.usage.reserved += chunk;
  }
  void* block = s.cursor;
  s.cursor += bytes;
  s.left -= bytes;
  return block;
}

}  // namespace

void* take(std::size_t size) {
  if (!kPooling || size > kPooledMax) return ::operator new(size, kAlign);
  Pool& p = storage.pool;
  const std::size_t cls = sizeClass(size);
  const std::size_t bytes = cls * kGrain;
  Size& s = p.sizes[cls];
  p.usage.used += bytes;
  if (void* b = s.free) {
    void** next = links(b);
    s.free = next[0];
    // The blocks before the one fetched now were fetched by the takes before.
    if (const char* ahead = static_cast<const char*>(next[linksOf(cls) - 1]))
      for (std::size_t line = 0; line < bytes; line += 64) __builtin_prefetch(ahead + line, 1);
    return b;
  }
  return carve(s, bytes);
}

void give(void* block, std::size_t size) {
  if (!block) return;
  if (!kPooling || size > kPooledMax) return ::operator delete(block, kAlign);
  Pool& p = storage.pool;
  const std::size_t cls = sizeClass(size);
  p.usage.used -= cls * kGrain;
  Size& s = p.sizes[cls];
  void** next = links(block);
  void** after = s.free ? links(s.free) : nullptr;  // freed a moment ago, as a rule: still at hand
  next[0] = s.free;
  for (std::size_t i = 1, n = linksOf(cls); i < n; ++i) next[i] = after ? after[i - 1] : nullptr;
  s.free = block;
}

Usage usage() { return storage.pool.usage; }

}  // namespace engine::pool
