#pragma once
// A hint to start fetching memory that is about to be read, for loops over objects that lie
// apart on the heap. Does nothing where the compiler has no such hint.

namespace engine {

inline void prefetch(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}

}  // namespace engine
