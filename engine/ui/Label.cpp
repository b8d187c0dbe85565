/*
 * Visits the fields that labels share; the alignment names run row by row, in the order of
 * TextAlign's values.
 */
#include "engine/ui/Label.hpp"

namespace engine {

void Label::fields(FieldVisitor& v) {
  static const std::initializer_list<const char*> kAlignments = {"topLeft", "top",        "topRight", "left",       "center",
                                                                 "right",   "bottomLeft", "bottom",   "bottomRight"};
  v.field("text", text);
  v.field("color", color);
  v.field("alignment", alignment, kAlignments);
}

}  // namespace engine
