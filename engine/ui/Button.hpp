#pragma once
// A pressable area: its object's RectTransform on a canvas. A press that starts on the button
// and is let go over it clicks it; the pointer's raw state stays visible to game code as well.
// Where buttons overlap, the one drawn last (higher canvas order, later in the hierarchy) wins.
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

#include <glm/vec2.hpp>

#include <string>

namespace engine {

class Button final : public Component {
  SWARM_COMPONENT(Button)

  bool interactable = true;
  Event onClick;
  Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};  // multiplies the image colour while pressed
  std::string clickSound = "tap";                // played on a click; empty for none

  void fields(FieldVisitor& v) override;
  void awake() override;

  bool pressed() const { return pressed_; }  // held down over the button (the pressed look)
  bool clickable() const { return interactable && isActiveAndEnabled(); }
  bool hit(glm::vec2 screenPosition) const;

private:
  friend class UiSystem;
  bool pressed_ = false;
};

}  // namespace engine
