#pragma once
// Runs game code at chosen points of an animation state. Each entry fires once per visit of the
// state, on the first update whose normalised time lies strictly beyond its point; a looping
// state does not re-arm it (1.5 is not 0.5 again), only entering the state anew does.
//
// A controller file gives entries by their point, and may mark one as already passed:
//   "timelines": [{"normalizedtime": 0.5}, {"normalizedtime": 0.9, "passed": true}]
// They are in `timelines` as soon as the behaviour exists, so code can add listeners to them or
// append entries of its own before the state is first entered:
//   cb->timelines.emplace_back(0.5f, [this] { Hit(); });
#include "engine/anim/StateMachineBehaviour.hpp"
#include "engine/core/Event.hpp"

#include <functional>
#include <vector>

class NormalisedTimeCallback : public engine::StateMachineBehaviour {
  SWARM_STATE_BEHAVIOUR(NormalisedTimeCallback)

  struct TimelineHolder {
    // Armed, at `normaltime`, with `action` (if any) as the event's first listener.
    TimelineHolder(float normaltime = 0, std::function<void()> action = {});
    void fields(engine::FieldVisitor& v);

    bool passed = false;
    float normalizedtime = 0;
    engine::Event callback;
  };

  // In firing-check order: the file's entries first, then those added by code.
  std::vector<TimelineHolder> timelines;

  void fields(engine::FieldVisitor& v) override;
  void onStateEnter(engine::Animator&, const engine::StateInfo&, int layer) override;
  void onStateUpdate(engine::Animator&, const engine::StateInfo& state, int layer) override;
};
