#pragma once
// Developer shortcut: decide the level from the keyboard, W to win and L to lose, through the
// same screen calls the crowd roster makes (bar hidden, then the pass or fail screen). Lets the
// level flow be played and replayed from recorded input without playing the level itself.
#include "engine/core/Behaviour.hpp"
#include "flow/UICtrl.hpp"

class LevelDebugKeys : public engine::Behaviour {
  SWARM_COMPONENT(LevelDebugKeys)

  engine::Ref<UICtrl> ui;

  void fields(engine::FieldVisitor& v) override { v.field("ui", ui); }
  void update() override;

private:
  bool decided = false;  // a level is decided once
};
