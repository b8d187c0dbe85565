/*
 * Describes an image to a field visitor and works out the screen rectangle it shows after its fill
 * is applied.
 */
#include "engine/ui/Image.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// NaN is tested first because clamp would hand it back unchanged.
float clampFill(float f) { return std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f); }
}  // namespace

void Image::fields(FieldVisitor& v) {
  static const std::initializer_list<const char*> kMethods = {"none", "horizontal"};
  static const std::initializer_list<const char*> kOrigins = {"left", "right"};
  v.field("color", color);
  v.field("sprite", spriteFile);
  v.field("fillMethod", fillMethod, kMethods);
  v.field("fillOrigin", fillOrigin, kOrigins);
  v.field("fillAmount", fillAmount_);
  v.field("blocksPointer", blocksPointer);  // a loader writes it raw; readers clamp
}

float Image::fillAmount() const { return clampFill(fillAmount_); }

void Image::setFillAmount(float amount) { fillAmount_ = clampFill(amount); }

Rect Image::filledRect() const {
  auto* rt = getComponent<RectTransform>();
  // Without a RectTransform the result is a zero-sized rectangle at the origin.
  if (!rt) return {};
  Rect r = rt->screenRect();
  if (fillMethod == FillMethod::Horizontal) {
    // The edge at the fill origin stays put: for x from 100 to 300 and a fill of 0.25, Left shows
    // 100 to 150 and Right 250 to 300.
    const float shown = r.size().x * fillAmount();
    if (fillOrigin == FillOrigin::Left)
      r.max.x = r.min.x + shown;
    else
      r.min.x = r.max.x - shown;
  }
  return r;
}

}  // namespace engine
