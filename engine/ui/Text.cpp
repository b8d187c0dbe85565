/*
 * Adds font size and overflow to the shared label fields, which are visited first.
 */
#include "engine/ui/Text.hpp"

namespace engine {

void Text::fields(FieldVisitor& v) {
  static const std::initializer_list<const char*> kOverflows = {"overflow", "ellipsis"};
  Label::fields(v);
  v.field("fontSize", fontSize);
  v.field("overflow", overflow, kOverflows);
}

}  // namespace engine
