#include "engine/render/Frustum.hpp"

#include <glm/geometric.hpp>

#include <cmath>

namespace engine {

Frustum::Frustum(const glm::mat4& m) {
  // Each plane is the last row of the matrix plus or minus one of the others (GL clip space:
  // -w <= x, y, z <= w). GLM stores columns, so row i is (m[0][i], m[1][i], m[2][i], m[3][i]).
  auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const glm::vec4 w = row(3);
  for (int axis = 0; axis < 3; ++axis) {
    planes_[static_cast<std::size_t>(2 * axis)] = w + row(axis);
    planes_[static_cast<std::size_t>(2 * axis + 1)] = w - row(axis);
  }
}

bool Frustum::outside(const glm::mat4& model, const Bounds& local) const {
  const glm::vec3 centre = glm::vec3(model * glm::vec4(local.centre, 1));
  const glm::vec3 x = glm::vec3(model[0]) * local.half.x, y = glm::vec3(model[1]) * local.half.y,
                  z = glm::vec3(model[2]) * local.half.z;
  for (const glm::vec4& p : planes_) {
    const glm::vec3 n(p);
    // How far the placed box reaches along the plane's normal from its centre.
    const float reach = std::abs(glm::dot(n, x)) + std::abs(glm::dot(n, y)) + std::abs(glm::dot(n, z));
    if (glm::dot(n, centre) + p.w + reach < 0) return true;
  }
  return false;
}

}  // namespace engine
