#include "engine/ui/Text.hpp"

namespace engine {

void Text::fields(FieldVisitor& v) {
  Label::fields(v);
  v.field("fontSize", fontSize);
}

}  // namespace engine
