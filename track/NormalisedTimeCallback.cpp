#include "track/NormalisedTimeCallback.hpp"

NormalisedTimeCallback::TimelineHolder::TimelineHolder(float normaltime, std::function<void()> action)
    : normalizedtime(normaltime) {
  if (action) callback.addListener(std::move(action));
}

void NormalisedTimeCallback::fields(engine::FieldVisitor& v) { v.field("timelines", configured_); }

// The file's points become entries ahead of any that code appended before the first visit.
void NormalisedTimeCallback::adoptConfigured() {
  if (configured_.empty()) return;
  std::vector<TimelineHolder> entries;
  entries.reserve(configured_.size() + timelines.size());
  for (float t : configured_) entries.emplace_back(t);
  for (auto& e : timelines) entries.push_back(std::move(e));
  timelines = std::move(entries);
  configured_.clear();
}

void NormalisedTimeCallback::onStateEnter(engine::Animator&, const engine::StateInfo&, int) {
  adoptConfigured();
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
