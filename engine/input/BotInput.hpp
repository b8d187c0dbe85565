#pragma once
// An input source that code drives: the bot (or a test) says where the pointer is and whether
// it is pressed; the edges (down, up) follow from the changes between frames.
#include "engine/input/InputSource.hpp"

namespace engine {

class BotInput final : public InputSource {
public:
  void press(glm::vec2 position);  // press (or keep pressing) at a position
  void moveTo(glm::vec2 position);
  void release();
  void tap(glm::vec2 position);  // down and up inside the next frame
  void pressKey(Key key);        // goes down in the next frame
  void loseFocus();              // the window loses focus in the next frame
  void setScreenSize(int width, int height);

  InputFrame next(int frame) override;

private:
  InputFrame pending_;  // the next frame as built so far
  bool wasHeld_ = false;
  bool tap_ = false;
};

}  // namespace engine
