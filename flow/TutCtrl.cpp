#include "flow/TutCtrl.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"

void TutCtrl::start() {
  tutshown = std::make_unique<VELD::HardData<bool>>("TUTORIAL_SHOWN", false);
  if (tutshown->value()) gameObject().setActive(false);
}

void TutCtrl::update() {
  // Held, not just went down: a press that began before the overlay appeared dismisses it too.
  if (!engine::Input::pointerHeld() || tutshown->value()) return;
  tutshown->setValue(true);
  gameObject().setActive(false);
}
