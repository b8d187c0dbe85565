#pragma once
// A hint to start fetching memory that is about to be read, for loops over objects that lie
// apart on the heap. Does nothing where the compiler has no such hint.
//
// WebAssembly has none: there a loop warms what it is about to read with tight passes of plain
// loads ahead of it (touch), one hop of pointers at a time, so that many misses are under way at
// once instead of each waiting on the one before.

namespace engine {

#if defined(__wasm__)
constexpr bool kHasPrefetch = false;
#else
constexpr bool kHasPrefetch = true;
#endif

inline void prefetch(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}

// The second cache line of an object, or its last byte for one that may just straddle two: a
// sweep that reads past an object's first line fetches this too.
template <class T>
const void* secondLine(const T* object) {
  return reinterpret_cast<const char*>(object) + (sizeof(T) > 64 ? 64 : sizeof(T) - 1);
}

// Reads one byte and drops it. Only for memory that may be read (every address below the size of
// a WebAssembly memory may).
inline void touch(const void* address) { (void)*static_cast<const volatile char*>(address); }

}  // namespace engine
