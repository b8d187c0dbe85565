#pragma once
// Hands the pointer to buttons: right after the input is sampled (before update()), a press
// picks the top button under the pointer and a release over that same button clicks it.
#include "engine/core/Ref.hpp"
#include "engine/core/System.hpp"
#include "engine/input/InputFrame.hpp"

#include <vector>

namespace engine {

class Button;
class World;

class UiSystem final : public System {
public:
  // The world's UI system (and its input system), added on the first call.
  static UiSystem& install(World& world);

  void add(Button& button);  // buttons join when they wake
  Button* topButtonAt(glm::vec2 screenPosition) const;

private:
  void onInput(const InputFrame& frame);

  std::vector<Ref<Button>> buttons_;
  Ref<Button> pressed_;
};

}  // namespace engine
