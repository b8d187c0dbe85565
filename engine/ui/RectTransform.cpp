/*
 * Turns anchors, pivot, size and offset into a rectangle by recursion: an element first asks its
 * nearest ancestor that has a rectangle, up to a canvas or the whole screen. rect() stores no
 * result, so a change to a parent shows in the next call.
 */
#include "engine/ui/RectTransform.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Canvas.hpp"

namespace engine {
namespace {

Rect parentRect(const Transform& t) {
  for (Transform* p = t.parent(); p; p = p->parent()) {
    // The canvas is tested first, so it wins on an object that has both; ancestors with neither
    // are skipped.
    if (auto* canvas = p->getComponent<Canvas>()) return canvas->rect();
    if (auto* rect = p->getComponent<RectTransform>()) return rect->rect();
  }
  return {{0.0f, 0.0f}, {static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())}};
}

}  // namespace

void RectTransform::fields(FieldVisitor& v) {
  v.field("anchorMin", anchorMin);
  v.field("anchorMax", anchorMax);
  v.field("pivot", pivot);
  v.field("size", size);
  v.field("offset", offset);
}

Canvas* RectTransform::canvas() const {
  for (Transform* t = &transform(); t; t = t->parent())
    if (auto* c = t->getComponent<Canvas>()) return c;
  return nullptr;
}

Rect RectTransform::rect() const {
  if (auto* own = getComponent<Canvas>()) return own->rect();
  const Rect parent = parentRect(transform());
  const glm::vec2 lo = parent.min + parent.size() * anchorMin;
  const glm::vec2 hi = parent.min + parent.size() * anchorMax;
  // In a parent 800 wide, both anchors at 0.5 with size 100, offset 10 and pivot 0.5 give 360 to
  // 460. Anchors 0 and 1 with size -20 and no offset give 10 to 790.
  const glm::vec2 extent = (hi - lo) + size;
  const glm::vec2 pivotAt = lo + (hi - lo) * pivot + offset;
  const glm::vec2 min = pivotAt - extent * pivot;
  return {min, min + extent};
}

Rect RectTransform::screenRect() const {
  const Rect r = rect();
  const Canvas* c = canvas();
  const float scale = c ? c->scaleFactor() : 1.0f;
  return {r.min * scale, r.max * scale};
}

}  // namespace engine
