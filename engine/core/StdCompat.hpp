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
