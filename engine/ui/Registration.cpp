/*
 * Adds the UI component types to the global registry, one call per type. Label is absent, being
 * the base of Text and WorldText; a new component type needs its own call here.
 */
#include "engine/ui/Registration.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Renderer.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Tint.hpp"
#include "engine/ui/WorldText.hpp"

namespace engine {

void registerUiComponents() {
  auto& registry = ComponentRegistry::global();
  registry.add<Canvas>();
  registry.add<RectTransform>();
  registry.add<Text>();
  registry.add<Image>();
  registry.add<Button>();
  registry.add<WorldText>();
  registry.add<Renderer>();
  registry.add<Tint>();
}

}  // namespace engine
