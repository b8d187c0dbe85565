#pragma once
// The tutorial overlay: shown until the player first presses on the screen, then never again on
// this device (the flag "TUTORIAL_SHOWN" is kept in the preference store).
#include "engine/core/Behaviour.hpp"
#include "flow/HardData.hpp"

#include <memory>

class TutCtrl : public engine::Behaviour {
  SWARM_COMPONENT(TutCtrl)

  std::unique_ptr<VELD::HardData<bool>> tutshown;  // made before the first frame

  void start() override;
  void update() override;
};
