#pragma once
// Timed sequences as C++20 coroutines:
//   Sequence levelend(bool win, float delay) { co_await seconds(delay); ... }
// started with Behaviour::startSequence. They are owned by the world's scheduler.
#include "engine/core/Pool.hpp"
#include "engine/core/StdCompat.hpp"

#include <cstddef>
#include <utility>

namespace engine {

struct SequenceWait {
  enum class Kind { None, Seconds, NextFrame, NextFixedStep } kind = Kind::None;
  double until = 0;  // game time, for Seconds
};

class Sequence {
public:
  struct promise_type {
    // Games start them by the hundred (one for every body thrown off): frames come from the pool.
    static void* operator new(std::size_t size) { return pool::take(size); }
    static void operator delete(void* frame, std::size_t size) { pool::give(frame, size); }

    SequenceWait wait;
    Sequence get_return_object() { return Sequence(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = co::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Sequence() { reset(); }

  bool done() const { return !handle_ || handle_.done(); }
  const SequenceWait& wait() const { return handle_.promise().wait; }
  void resume() {
    handle_.promise().wait = {};
    handle_.resume();
  }

private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Awaitables. They record what the sequence waits for and suspend it.
struct WaitAwaiter {
  SequenceWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept { h.promise().wait = wait; }
  void await_resume() const noexcept {}
};

WaitAwaiter seconds(float duration);  // game time
WaitAwaiter nextFrame();
WaitAwaiter nextFixedStep();  // after the next physics step

}  // namespace engine
