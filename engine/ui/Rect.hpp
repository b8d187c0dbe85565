#pragma once
#include <glm/vec2.hpp>

namespace engine {

// An axis-aligned rectangle, min at the bottom-left.
struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  glm::vec2 size() const { return max - min; }
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
