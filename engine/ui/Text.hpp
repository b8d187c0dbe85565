#pragma once
// A text label on a canvas, laid out in its RectTransform.
#include "engine/ui/Label.hpp"

namespace engine {

class Text final : public Label {
  SWARM_COMPONENT(Text)

  float fontSize = 32;  // line height in canvas units
  TextOverflow overflow = TextOverflow::Overflow;

  void fields(FieldVisitor& v) override;
};

}  // namespace engine
