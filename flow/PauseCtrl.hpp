#pragma once
// Pausing: Escape, or the window losing focus (the phone's home button, another window), stops
// the level where it is (physics, timed sequences and the clock) and shows the paused panel;
// its Resume button, or Escape again, goes on. A level not under way, still on its start screen
// or already won or lost, does not pause. The headless program never pauses: nobody is there to
// resume it.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Button.hpp"

class PauseCtrl : public engine::Behaviour {
  SWARM_COMPONENT(PauseCtrl)

  static inline bool allowed = true;  // the program turns it off when it runs without a window

  engine::Ref<engine::GameObject> pausepanel;
  engine::Ref<engine::Button> resumebutton;

  void fields(engine::FieldVisitor& v) override;
  void start() override;
  void update() override;
  void onDestroy() override;  // a level left while paused does not leave the world paused

  void pause();
  void resume();
};
