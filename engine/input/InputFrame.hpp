#pragma once
// The input of one frame. Screen positions are in pixels from the bottom-left corner,
// X to the right, Y up.
#include "engine/input/Key.hpp"

#include <glm/vec2.hpp>

#include <bitset>

namespace engine {

struct InputFrame {
  bool down = false;  // the primary pointer went down in this frame
  bool held = false;  // it is pressed at the end of this frame
  bool up = false;    // it went up in this frame (a tap inside one frame: down and up, not held)
  glm::vec2 position{0.0f};
  int width = 540;  // screen size in pixels
  int height = 960;
  std::bitset<static_cast<std::size_t>(Key::Count)> keys;  // keys that went down in this frame
  bool focusLost = false;  // the window stopped being the one the player uses, in this frame

  bool keyDown(Key k) const { return keys.test(static_cast<std::size_t>(k)); }
  void pressKey(Key k) { keys.set(static_cast<std::size_t>(k)); }

  // What the next frame looks like when nothing new happens: edges clear, the rest carries.
  InputFrame carried() const {
    InputFrame next = *this;
    next.down = next.up = next.focusLost = false;
    next.keys.reset();
    return next;
  }
  friend bool operator==(const InputFrame&, const InputFrame&) = default;
};

}  // namespace engine
