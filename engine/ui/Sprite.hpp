#pragma once
// An image in memory for UI images: RGBA8 rows from the top, as decoded from a PNG.
#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace engine {

struct Sprite {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
  glm::vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
};

}  // namespace engine
