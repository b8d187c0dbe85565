#pragma once
// The game's own trace lines, written while this object lives: every app event sent through
// the social SDK (from the outbox) and every pass or fail screen shown.
#include "app/Trace.hpp"
#include "platform/outbox/Outbox.hpp"

namespace app {

class GameTrace {
public:
  GameTrace(Trace& trace, platform::outbox::Outbox& outbox);
  ~GameTrace();
  GameTrace(const GameTrace&) = delete;
  GameTrace& operator=(const GameTrace&) = delete;

private:
  platform::outbox::Outbox& outbox_;
  int listener_;
};

}  // namespace app
