#pragma once
#include "engine/core/Color.hpp"

namespace engine {

// How a mesh is shaded. Components that keep materials list them through their colour:
//   v.field("increasemat", increasemat.color);
struct Material {
  Color color;
  friend bool operator==(const Material&, const Material&) = default;
};

}  // namespace engine
