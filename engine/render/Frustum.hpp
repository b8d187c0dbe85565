#pragma once
// What a camera can see, as the six planes of its view-projection, so that meshes wholly out
// of sight are never sent to the GPU.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>

namespace engine {

// A mesh's extent in its own space: an axis-aligned box.
struct Bounds {
  glm::vec3 centre{0};
  glm::vec3 half{0};
};

class Frustum {
public:
  explicit Frustum(const glm::mat4& viewProjection);

  // True when the box, placed by the model matrix (any rotation, scale or shear), lies wholly
  // outside one of the planes. A box near a corner may be kept; one in sight never is culled.
  bool outside(const glm::mat4& model, const Bounds& local) const;

private:
  std::array<glm::vec4, 6> planes_;  // inside where dot(xyz, p) + w >= 0
};

}  // namespace engine
