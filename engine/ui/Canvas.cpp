/*
 * Derives the UI scale from the current screen size and enlists the canvas for drawing while it is
 * enabled.
 */
#include "engine/ui/Canvas.hpp"

#include "engine/ui/Drawables.hpp"

#include "engine/input/Input.hpp"

#include <algorithm>

namespace engine {

void Canvas::fields(FieldVisitor& v) {
  v.field("referenceWidth", referenceWidth);
  v.field("referenceHeight", referenceHeight);
  v.field("sortOrder", sortOrder);
}

float Canvas::scaleFactor() const {
  // Written as negated comparisons so that NaN is caught along with zero and negatives.
  if (!(referenceWidth > 0) || !(referenceHeight > 0)) return 1.0f;  // a broken layout still shows
  // The smaller ratio keeps the layout whole: 540x960 on a 1920x1080 screen gives 1.125, and
  // rect() is then about 1707x960 units.
  return std::min(Input::screenWidth() / referenceWidth, Input::screenHeight() / referenceHeight);
}

Rect Canvas::rect() const {
  const float scale = scaleFactor();
  return {{0.0f, 0.0f}, glm::vec2(Input::screenWidth(), Input::screenHeight()) / scale};
}

void Canvas::onEnable() { Drawables::enlist(*this); }
void Canvas::onDisable() { Drawables::delist(*this); }
void Canvas::onDestroy() { Drawables::delist(*this); }

}  // namespace engine
