#include "engine/ui/WorldText.hpp"

namespace engine {

void WorldText::fields(FieldVisitor& v) {
  Label::fields(v);
  v.field("height", height);
  v.field("yields", yields);
}

}  // namespace engine
