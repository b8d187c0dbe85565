#pragma once
// The start panel's sound switch: a button whose caption says whether sound is on. The choice
// is kept in the preference store under "SOUND_MUTED" and applied to the world's audio. Every
// level's panel has one, reading the choice when its level starts. It is a setting, not a saved
// game value: it talks to the store directly, so that a panel made again on every level load is
// not a second holder of a game value's key.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"

class MuteToggle : public engine::Behaviour {
  SWARM_COMPONENT(MuteToggle)

  static constexpr const char* kKey = "SOUND_MUTED";

  engine::Ref<engine::Button> button;
  engine::Ref<engine::Label> caption;

  void fields(engine::FieldVisitor& v) override;
  void start() override;

private:
  bool muted = false;
  void apply();
};
