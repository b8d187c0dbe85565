#pragma once
// Hands the pointer to the interface: right after the input is sampled (before update()), a
// press picks the top button under the pointer and a release over that same button clicks it.
// A press that begins on a clickable button or on a panel that blocks the pointer belongs to
// the interface until it is let go: game code never sees it (Input::claimPress).
#include "engine/core/Ref.hpp"
#include "engine/core/System.hpp"
#include "engine/input/InputFrame.hpp"

#include <vector>

namespace engine {

class Button;
class Input;
class World;

class UiSystem final : public System {
public:
  // The world's UI system (and its input system), added on the first call.
  static UiSystem& install(World& world);

  void add(Button& button);  // buttons join when they wake
  Button* topButtonAt(glm::vec2 screenPosition) const;
  bool panelAt(glm::vec2 screenPosition) const;  // an active image that blocks the pointer is there

  UiSystem(World& world, Input& input) : world_(world), input_(input) {}

private:
  void onInput(const InputFrame& frame);
  void release(glm::vec2 position);

  World& world_;
  Input& input_;
  std::vector<Ref<Button>> buttons_;
  Ref<Button> pressed_;
  glm::vec2 lastHeld_{0.0f};  // where the pressed button's pointer was in the latest frame
};

}  // namespace engine
