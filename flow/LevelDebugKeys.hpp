#pragma once
// Developer shortcut, added to each level only by the program's --debug-keys option: W wins and
// L loses the level at once, through the roster's own win and lose. The level then ends as a
// played one does (the screens follow after their delay) and is decided once: a real loss after
// a W win, or a second key, changes nothing.
#include "engine/core/Behaviour.hpp"

class LevelDebugKeys : public engine::Behaviour {
  SWARM_COMPONENT(LevelDebugKeys)

  void update() override;
};
