#pragma once
// A trigger volume that knocks off every climber entering it. It is never used up.
#include "engine/core/Behaviour.hpp"

class ObstacleCtrl : public engine::Behaviour {
  SWARM_COMPONENT(ObstacleCtrl)

  void onTriggerEnter(engine::Collider& other) override;
};
