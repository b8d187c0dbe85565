#pragma once
// What older standard libraries lack, under one name (the web build's libc++ is version 13).
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::co {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::co
#else
#include <experimental/coroutine>
// Clang looks for the coroutine types in std, falls back to these and warns, at the first
// coroutine of each file, that the fallback is going away. With this library there is nothing
// else to use: the types are not ours to declare in std, and clang refuses a mix of the two.
#if defined(__clang__)
#if __has_warning("-Wdeprecated-experimental-coroutine")
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
#endif
namespace engine::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::co
#endif

// A vector made in a constant expression needs libc++ 15; before it, statics holding vectors
// are made at start-up instead.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
#define ENGINE_CONSTINIT
#define ENGINE_CONSTEXPR_VECTOR
#else
#define ENGINE_CONSTINIT constinit
#define ENGINE_CONSTEXPR_VECTOR constexpr
#endif
