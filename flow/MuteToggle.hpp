#pragma once
// The start panel's sound switch: a button whose caption says whether sound is on. The choice
// is kept in the preference store under "SOUND_MUTED" and applied to the world's audio. Every
// level's panel has one, reading the choice when its level starts.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "flow/HardData.hpp"

#include <memory>

class MuteToggle : public engine::Behaviour {
  SWARM_COMPONENT(MuteToggle)

  static constexpr const char* kKey = "SOUND_MUTED";

  engine::Ref<engine::Button> button;
  engine::Ref<engine::Label> caption;

  void fields(engine::FieldVisitor& v) override;
  void start() override;

private:
  std::unique_ptr<VELD::HardData<bool>> muted;  // made before the first frame
  void apply();
};
