#include "track/NormalisedTimeCallback.hpp"

NormalisedTimeCallback::TimelineHolder::TimelineHolder(float normaltime, std::function<void()> action)
    : normalizedtime(normaltime) {
  if (action) callback.addListener(std::move(action));
}

// The event's listeners come from code: a controller file cannot name scene objects.
void NormalisedTimeCallback::TimelineHolder::fields(engine::FieldVisitor& v) {
  v.field("passed", passed);
  v.field("normalizedtime", normalizedtime);
}

void NormalisedTimeCallback::fields(engine::FieldVisitor& v) { v.field("timelines", timelines); }

void NormalisedTimeCallback::onStateEnter(engine::Animator&, const engine::StateInfo&, int) {
  for (auto& e : timelines) e.passed = false;
}

void NormalisedTimeCallback::onStateUpdate(engine::Animator&, const engine::StateInfo& state, int) {
  // By index, raising a copy: a listener that appends an entry must not leave us walking or
  // running freed memory.
  for (std::size_t i = 0; i < timelines.size(); ++i) {
    if (!(state.normalizedTime > timelines[i].normalizedtime) || timelines[i].passed) continue;
    timelines[i].passed = true;
    engine::Event raised = timelines[i].callback;
    raised.invoke();
  }
}
