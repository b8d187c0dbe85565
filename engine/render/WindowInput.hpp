#pragma once
// The window's events as the frame's input: mouse and touch through the primary pointer,
// keys, the window size as the screen size, and whether the player closed the window.
#include "engine/input/InputSource.hpp"
#include "engine/input/PrimaryPointer.hpp"

namespace engine {

class Window;

class WindowInput final : public InputSource {
public:
  explicit WindowInput(Window& window) : window_(window) {}
  InputFrame next(int frame) override;
  bool quitRequested() const { return quit_; }

private:
  Window& window_;
  PrimaryPointer pointer_;
  bool quit_ = false;
};

}  // namespace engine
