#include "game/InputController.hpp"

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"

using engine::Input;

void InputController::fields(engine::FieldVisitor& v) {
  v.field("yrot", yrot);
  v.field("ydelrot", ydelrot);
  v.field("shouldmove", shouldmove);
}

void InputController::update() {
  const glm::vec2 pointer = Input::pointerPosition();
  if (Input::pointerDown()) {
    initclickpos = {pointer, 0.0f};
    yrot = 0;
    pending_ = 0;
    shouldmove = true;
    // A tap inside one frame: its release ends the hold it began.
    if (!Input::pointerHeld() && Input::pointerUp()) release();
  } else if (Input::pointerHeld()) {
    // yrot + the press position is where the pointer was in the previous held frame.
    const int width = Input::screenWidth();
    ydelrot = width > 0 ? (pointer.x - (yrot + initclickpos.x)) / static_cast<float>(width) : 0.0f;
    yrot = pointer.x - initclickpos.x;
    pending_ += ydelrot;
  } else if (Input::pointerUp()) {
    release();
  }
}

void InputController::release() {
  yrot = 0;
  ydelrot = 0;
  shouldmove = false;
}

float InputController::stepdrag() {
  const std::uint64_t step = world().clock().fixedSteps;
  if (step != step_) {
    step_ = step;
    stepDrag_ = pending_;
    pending_ = 0;
  }
  return stepDrag_;
}
