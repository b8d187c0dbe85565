#pragma once
// Marks an attack state in animator controllers; it changes nothing about how the state plays.
#include "engine/anim/StateMachineBehaviour.hpp"

class attackbehavior : public engine::StateMachineBehaviour {
  SWARM_STATE_BEHAVIOUR(attackbehavior)
};
