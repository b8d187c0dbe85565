#pragma once
// What every text label has, on the screen (Text) or in the scene (WorldText). Game code that
// only sets words and colour refers to a Label and works with either.
#include "engine/core/Component.hpp"

#include <string>

namespace engine {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
// What a line wider than its box does: run past the box, or end in an ellipsis at its edge.
enum class TextOverflow { Overflow, Ellipsis };

class Label : public Component {
public:
  static constexpr std::string_view kTypeName = "Label";

  std::string text;
  Color color;
  TextAlign alignment = TextAlign::Center;

  void fields(FieldVisitor& v) override;
};

}  // namespace engine
