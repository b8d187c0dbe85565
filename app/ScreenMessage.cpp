/*
 * Builds a message from three nested objects: a canvas that survives scene loads, a coloured
 * backing, and the text inside it.
 */
#include "app/ScreenMessage.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace app {

engine::GameObject& showScreenMessage(engine::World& world, const std::string& text, MessageKind kind) {
  auto& root = world.createObject("ScreenMessage");
  root.addComponent<engine::Canvas>().sortOrder = 1000;
  world.sceneManager().dontDestroyOnLoad(root);

  auto& back = world.createObject("Back", &root.transform());
  auto& area = back.addComponent<engine::RectTransform>();
  const bool panel = kind == MessageKind::Panel;
  // size adds to the span between the anchors. The panel's anchors already cover the screen, so it
  // adds 0; the strip's both lie on the bottom edge, so 90 is its whole height.
  area.anchorMin = {0, 0};
  area.anchorMax = {1, panel ? 1.0f : 0.0f};
  area.pivot = {0.5f, 0};
  area.size = {0, panel ? 0.0f : 90.0f};
  back.addComponent<engine::Image>().color = panel ? engine::Color{0.1f, 0.03f, 0.03f, 0.94f} : engine::Color{0.35f, 0.05f, 0.05f, 0.85f};

  auto& words = world.createObject("Text", &back.transform());
  auto& place = words.addComponent<engine::RectTransform>();
  place.anchorMin = {0, 0};
  place.anchorMax = {1, 1};
  // The text area is 40 units narrower than the backing, which leaves a margin.
  place.size = {-40, 0};
  auto& label = words.addComponent<engine::Text>();
  label.text = text;
  label.fontSize = panel ? 30.0f : 26.0f;
  return root;
}

}  // namespace app
