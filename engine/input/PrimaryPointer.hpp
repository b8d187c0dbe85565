#pragma once
// Folds the mouse's left button and touch fingers into the one primary pointer. The first
// finger down drives it until it lifts (later fingers do not move it); if another finger is
// still down then, the earliest of them takes over as a lift and a new press in one frame, so
// the climb goes on and nothing steers by the jump between the two. The mouse drives the pointer
// when no finger does. The pointer is pressed while either the mouse or the driving finger is.
// The window source feeds it events (positions already in our bottom-left pixel frame) and
// takes one frame at the end of each frame's event pump.
#include "engine/input/InputFrame.hpp"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

class PrimaryPointer {
public:
  void mouseDown(glm::vec2 position);
  void mouseUp(glm::vec2 position);
  void mouseMove(glm::vec2 position);
  void fingerDown(std::int64_t finger, glm::vec2 position);
  void fingerUp(std::int64_t finger, glm::vec2 position);
  void fingerMove(std::int64_t finger, glm::vec2 position);
  void keyDown(Key key);
  void focusLost() { frame_.focusLost = true; }
  void setScreenSize(int width, int height);

  // This frame's state; edges and keys start afresh for the next one.
  InputFrame endFrame();

private:
  void pressed(glm::vec2 position);
  void released(glm::vec2 position);

  InputFrame frame_;
  bool mouse_ = false;
  std::optional<std::int64_t> finger_;                      // the driving finger
  std::vector<std::pair<std::int64_t, glm::vec2>> fingers_;  // every finger down, in the order they came
};

}  // namespace engine
