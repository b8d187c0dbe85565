/*
 * Makes the waits that a sequence can co_await, and logs exceptions that escape one.
 */
#include "engine/core/Sequence.hpp"

#include "engine/core/World.hpp"
#include "platform/log/Log.hpp"

#include <exception>

namespace engine {

void Sequence::promise_type::unhandled_exception() {
  // A sequence that throws ends there; the game goes on.
  try {
    // Rethrown only to sort it by type; both handlers end it here.
    throw;
  } catch (const std::exception& e) {
    platform::log::error("timed sequence failed: {}", e.what());
  } catch (...) {
    platform::log::error("timed sequence failed");
  }
}

WaitAwaiter seconds(float duration) {
  // The deadline is fixed when seconds is called: 2 at game time 10 gives 12.
  return {{SequenceWait::Kind::Seconds, World::current().clock().time + static_cast<double>(duration)}};
}
WaitAwaiter nextFrame() { return {{SequenceWait::Kind::NextFrame, 0}}; }
WaitAwaiter nextFixedStep() { return {{SequenceWait::Kind::NextFixedStep, 0}}; }

}  // namespace engine
