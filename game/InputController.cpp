#include "game/InputController.hpp"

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
    shouldmove = true;
  } else if (Input::pointerHeld()) {
    // yrot + the press position is where the pointer was in the previous held frame.
    const int width = Input::screenWidth();
    ydelrot = width > 0 ? (pointer.x - (yrot + initclickpos.x)) / static_cast<float>(width) : 0.0f;
    yrot = pointer.x - initclickpos.x;
  } else if (Input::pointerUp()) {
    yrot = 0;
    ydelrot = 0;
    shouldmove = false;
  }
}
