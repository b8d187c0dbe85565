#include "engine/physics/BulletHeap.hpp"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace engine {

namespace {

// Every block starts with its size class, kept a whole alignment unit ahead of what Bullet gets.
constexpr std::size_t kHeader = 16;
constexpr std::uint32_t kLarge = UINT32_MAX;
constexpr std::size_t kSlab = 256 * 1024;

// 16-byte steps up to 512 bytes (most of Bullet's blocks: nodes, proxies, algorithms, small
// arrays), then powers of two up to kLargest.
constexpr std::size_t kFine = 512, kStep = 16;
constexpr std::uint32_t kFineClasses = kFine / kStep;
constexpr std::uint32_t kClasses = kFineClasses + 6;  // 1, 2, 4, 8, 16 and 32 KiB
static_assert(kFine << (kClasses - kFineClasses) == BulletHeap::kLargest);

std::uint32_t classOf(std::size_t bytes) {
  if (bytes <= kFine) return bytes == 0 ? 0 : std::uint32_t((bytes - 1) / kStep);
  std::uint32_t c = kFineClasses;
  for (std::size_t size = kFine * 2; size < bytes; size *= 2) ++c;
  return c;
}

std::size_t sizeOf(std::uint32_t c) { return c < kFineClasses ? (c + 1) * kStep : kFine << (c - kFineClasses + 1); }

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  FreeBlock* free[kClasses] = {};
  char* slab = nullptr;  // the rest of the newest slab
  std::size_t slabLeft = 0;
  std::size_t slabBytes = 0;

  char* carve(std::size_t bytes) {
    if (bytes > slabLeft) {
      // The newest slab's tail stays unused: at most one block of the largest class.
      slab = static_cast<char*>(std::malloc(kSlab));
      if (!slab) return nullptr;
      slabLeft = kSlab;
      slabBytes += kSlab;
    }
    char* block = slab;
    slab += bytes;
    slabLeft -= bytes;
    return block;
  }
};

// Never destroyed: Bullet's statics may give blocks back after every other object has gone.
Pool& pool() {
  static Pool* const p = new Pool;
  return *p;
}

void (*gObserver)(std::size_t) = nullptr;

char* headerOf(void* block) { return static_cast<char*>(block) - kHeader; }

}  // namespace

void* BulletHeap::allocate(std::size_t bytes) {
  if (gObserver) gObserver(bytes);
  if (!BulletHeap::kPooled) return std::malloc(bytes);
  char* header;
  std::uint32_t c = kLarge;
  if (bytes > kLargest) {
    header = static_cast<char*>(std::malloc(kHeader + bytes));
  } else {
    c = classOf(bytes);
    Pool& p = pool();
    if (FreeBlock* f = p.free[c]) {
      p.free[c] = f->next;
      header = headerOf(f);
    } else {
      header = p.carve(kHeader + sizeOf(c));
    }
  }
  if (!header) return nullptr;  // Bullet reports it
  *reinterpret_cast<std::uint32_t*>(header) = c;
  return header + kHeader;
}

void BulletHeap::release(void* block) {
  if (!block) return;
  if (!BulletHeap::kPooled) return std::free(block);
  char* header = headerOf(block);
  const std::uint32_t c = *reinterpret_cast<const std::uint32_t*>(header);
  if (c == kLarge) return std::free(header);
  Pool& p = pool();
  auto* f = new (block) FreeBlock{p.free[c]};
  p.free[c] = f;
}

void BulletHeap::observe(void (*observer)(std::size_t)) { gObserver = observer; }

std::size_t BulletHeap::slabBytes() { return pool().slabBytes; }

}  // namespace engine
