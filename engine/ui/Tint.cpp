/*
 * Copies one colour to the listed images on waking, skipping empty references.
 */
#include "engine/ui/Tint.hpp"

namespace engine {

void Tint::fields(FieldVisitor& v) {
  v.field("color", color);
  v.field("images", images);
}

void Tint::awake() {
  for (auto& image : images)
    if (image) image->color = color;
}

}  // namespace engine
