#pragma once
// A short notice on a screen, shown when asked and hidden again a few seconds later: the pass
// panel's answer to WATCH AD, since this game shows no adverts of its own (the request is still
// reported). Asked again while up, it stays up for the full time from then.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Sequence.hpp"

class TimedNotice : public engine::Behaviour {
  SWARM_COMPONENT(TimedNotice)

  engine::Ref<engine::GameObject> notice;  // inactive in the scene until show()
  float seconds = 2.5f;                    // how long it stays up

  void fields(engine::FieldVisitor& v) override;
  void methods(engine::MethodVisitor& v) override;

  void show();

private:
  engine::Sequence hideLater(int showing);
  int shown_ = 0;  // show() calls so far; only the latest one hides the notice
};
