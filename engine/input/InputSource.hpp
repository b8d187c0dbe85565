#pragma once
// Where a frame's input comes from: the window (SDL), a recorded file, or the bot.
#include "engine/input/InputFrame.hpp"

namespace engine {

class InputSource {
public:
  virtual ~InputSource() = default;
  // Called once per frame, before update(), with the index of the frame.
  virtual InputFrame next(int frame) = 0;
};

}  // namespace engine
