#pragma once
// A hint to start fetching memory that is about to be read, for loops over objects that lie
// apart on the heap.

namespace engine {

inline void prefetch(const void* address) {
#if defined(__wasm__)
  // WebAssembly has no prefetch instruction (the compiler drops the hint), but a load that
  // nothing waits for starts the fetch all the same, so the misses of a sweep still overlap.
  // Every address below the memory's size can be read there.
  (void)*static_cast<const volatile char*>(address);
#elif defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}

}  // namespace engine
