/*
 * Collects the driver's calls in pending_, which next() hands out as a frame with its edges worked
 * out against the previous one.
 */
#include "engine/input/BotInput.hpp"

namespace engine {

void BotInput::press(glm::vec2 position) {
  pending_.held = true;
  pending_.position = position;
}

void BotInput::moveTo(glm::vec2 position) { pending_.position = position; }

void BotInput::release() { pending_.held = false; }

void BotInput::tap(glm::vec2 position) {
  pending_.position = position;
  tap_ = true;
}

void BotInput::pressKey(Key key) { pending_.pressKey(key); }

void BotInput::loseFocus() { pending_.focusLost = true; }

void BotInput::setScreenSize(int width, int height) {
  pending_.width = width;
  pending_.height = height;
}

InputFrame BotInput::next(int) {
  InputFrame frame = pending_;
  // A tap with nothing held sets down and up together and leaves held false; during a press that
  // goes on it adds neither.
  frame.down = (frame.held && !wasHeld_) || (tap_ && !wasHeld_);
  frame.up = (!frame.held && wasHeld_) || (tap_ && !frame.held);
  wasHeld_ = frame.held;
  tap_ = false;
  pending_ = frame.carried();
  return frame;
}

}  // namespace engine
