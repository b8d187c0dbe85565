#pragma once
// Places a UI element inside its parent's rectangle (the canvas at the top).
// The anchors pick a point or span of the parent (0..1 each way); `size` is added to that span
// (the element's size when both anchors meet); `offset` moves the pivot away from the
// anchors' pivot point. All in canvas units.
#include "engine/core/Component.hpp"
#include "engine/ui/Rect.hpp"

namespace engine {

class Canvas;

class RectTransform final : public Component {
  SWARM_COMPONENT(RectTransform)

  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 size{100.0f, 100.0f};
  glm::vec2 offset{0.0f, 0.0f};

  void fields(FieldVisitor& v) override;

  // The nearest canvas on this object or above it; null outside any canvas.
  Canvas* canvas() const;
  Rect rect() const;        // canvas units (outside a canvas: pixels of the whole screen)
  Rect screenRect() const;  // pixels from the bottom-left corner
};

}  // namespace engine
