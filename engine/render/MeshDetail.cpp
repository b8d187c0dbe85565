#include "engine/render/MeshDetail.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

int detailLevels(Mesh shape) {
  return shape == Mesh::Sphere || shape == Mesh::Capsule ? static_cast<int>(kRoundDetails.size()) : 1;
}

float roundInset(const RoundDetail& detail) {
  // A face spans one segment by one ring; its plane lies cos(half span) below each corner, per axis.
  constexpr float pi = std::numbers::pi_v<float>;
  return 1 - std::cos(pi / static_cast<float>(detail.segments)) * std::cos(pi / (2 * static_cast<float>(detail.rings)));
}

float projectedRadius(const glm::mat4& model, float localRadius, const glm::mat4& viewProjection, float pixelsAtUnitDepth) {
  // Clip w is the depth along the view; GLM stores columns, so its row is (m[0][3], m[1][3], ...).
  const glm::vec4 centre = model[3];
  const float depth = viewProjection[0][3] * centre.x + viewProjection[1][3] * centre.y + viewProjection[2][3] * centre.z + viewProjection[3][3];
  if (depth <= 0) return std::numeric_limits<float>::infinity();
  const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
  return localRadius * scale * pixelsAtUnitDepth / depth;
}

int roundDetailFor(float pixelRadius) {
  // The largest on-screen radius each level may take; the finest takes any.
  static const auto limits = [] {
    std::array<float, kRoundDetails.size()> r{};
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = kOutlineTolerancePixels / roundInset(kRoundDetails[i]);
    return r;
  }();
  for (int level = static_cast<int>(kRoundDetails.size()) - 1; level > 0; --level)
    if (pixelRadius <= limits[static_cast<std::size_t>(level)]) return level;
  return 0;
}

}  // namespace engine
