#pragma once
// Where world labels land on the screen. Each is projected to its place and sized by distance,
// then kept readable: a label that gives way (a gate's number, a hive's count) moves up out of
// any label placed before it, and every label is kept wholly inside the screen, so a count over
// a crowd at the wall's edge is never cut off.
#include "engine/render/DrawList.hpp"

#include <functional>
#include <string_view>
#include <vector>

namespace engine {

struct PlacedLabel {
  const WorldLabel* label;
  glm::vec4 rect;  // x, y, width, height in pixels from the top left; the text is centred in it
  float pixelSize;
};

// `measure` gives a text's width in pixels at a pixel size. Labels whose point is off the screen
// or behind the camera, or smaller than a few pixels, are left out; those that keep their place
// are laid out first. `placed` is cleared and filled (a renderer keeps it for its room).
void placeLabels(const std::vector<WorldLabel>& labels, const glm::mat4& viewProjection, float projectionY, glm::vec2 screen,
                 const std::function<float(std::string_view, float)>& measure, std::vector<PlacedLabel>& placed);

}  // namespace engine
