/*
 * Enters itself with the UiSystem on waking and answers hit tests from its RectTransform.
 */
#include "engine/ui/Button.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "platform/log/Log.hpp"

namespace engine {

void Button::fields(FieldVisitor& v) {
  v.field("interactable", interactable);
  v.field("onClick", onClick);
  v.field("pressedTint", pressedTint);
  v.field("clickSound", clickSound);
}

void Button::awake() {
  // The UiSystem must be installed before the button wakes, as adding is not tried again here.
  if (auto* ui = world().system<UiSystem>()) {
    ui->add(*this);
    return;
  }
  if (world().firstReport("button|no-system"))
    platform::log::error("{}: Button needs the UI system; call UiSystem::install(world)", gameObject().path());
}

bool Button::hit(glm::vec2 p) const {
  auto* rt = getComponent<RectTransform>();
  // Without a RectTransform nothing hits the button.
  return rt && rt->screenRect().contains(p);
}

}  // namespace engine
