/*
 * Gathers events into frame_, which endFrame hands out and then carries on with its edges cleared.
 * The mouse and finger handlers clear their own mark before they call released, which lifts the
 * pointer only when neither still presses.
 */
#include "engine/input/PrimaryPointer.hpp"

namespace engine {

void PrimaryPointer::pressed(glm::vec2 position) {
  frame_.position = position;
  // The edge is set only when the pointer was up, so a mouse button joining a finger adds no
  // second press.
  if (!frame_.held) frame_.down = true;
  frame_.held = true;
}

void PrimaryPointer::released(glm::vec2 position) {
  frame_.position = position;
  if (mouse_ || finger_) return;  // the other one still presses
  if (frame_.held) frame_.up = true;
  frame_.held = false;
}

void PrimaryPointer::mouseDown(glm::vec2 position) {
  if (mouse_) return;
  mouse_ = true;
  // While a finger drives, the current position is passed back in, so the mouse button cannot move
  // the pointer.
  pressed(finger_ ? frame_.position : position);
}

void PrimaryPointer::mouseUp(glm::vec2 position) {
  if (!mouse_) return;
  mouse_ = false;
  released(finger_ ? frame_.position : position);
}

void PrimaryPointer::mouseMove(glm::vec2 position) {
  if (!finger_) frame_.position = position;
}

void PrimaryPointer::fingerDown(std::int64_t finger, glm::vec2 position) {
  fingers_.emplace_back(finger, position);
  if (finger_) return;
  finger_ = finger;
  pressed(position);
}

void PrimaryPointer::fingerUp(std::int64_t finger, glm::vec2 position) {
  std::erase_if(fingers_, [&](const auto& f) { return f.first == finger; });
  if (finger_ != finger) return;
  finger_.reset();
  if (fingers_.empty() || mouse_) {
    released(position);
    return;
  }
  const auto& [next, where] = fingers_.front();
  finger_ = next;
  // held stays true here, which tells this handover from a tap inside one frame.
  frame_.up = frame_.down = true;
  frame_.position = where;
}

void PrimaryPointer::fingerMove(std::int64_t finger, glm::vec2 position) {
  for (auto& f : fingers_)
    if (f.first == finger) f.second = position;
  if (finger_ == finger) frame_.position = position;
}

void PrimaryPointer::keyDown(Key key) { frame_.pressKey(key); }

void PrimaryPointer::setScreenSize(int width, int height) {
  frame_.width = width;
  frame_.height = height;
}

InputFrame PrimaryPointer::endFrame() {
  InputFrame out = frame_;
  frame_ = frame_.carried();
  return out;
}

}  // namespace engine
