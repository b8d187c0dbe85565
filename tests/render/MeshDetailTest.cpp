// Levels of detail of the round meshes: the inset each level claims bounds its real faces (so
// the choice by size on screen keeps outlines within tolerance), the choice takes the coarsest
// level that does, and the size on screen follows distance and scale.
#include "engine/render/MeshDetail.hpp"
#include "engine/render/MeshData.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace engine;

namespace {

// The deepest any face of a sphere mesh sinks below the surface, as a fraction of its radius.
float deepestFace(const MeshData& m) {
  float nearest = 0.5f;
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    nearest = std::min(nearest, std::abs(glm::dot(n, a)));
  }
  return 1 - nearest / 0.5f;
}

TEST(MeshDetailTest, EachLevelsFacesSinkNoDeeperThanItsInset) {
  std::size_t finerVertices = std::numeric_limits<std::size_t>::max();
  const Bounds finest = boundsOf(buildMesh(Mesh::Sphere, 0));
  for (int level = 0; level < detailLevels(Mesh::Sphere); ++level) {
    const MeshData m = buildMesh(Mesh::Sphere, level);
    const float claimed = roundInset(kRoundDetails[static_cast<std::size_t>(level)]);
    const float real = deepestFace(m);
    EXPECT_LE(real, claimed + 1e-4f) << "level " << level;
    EXPECT_GT(real, claimed * 0.8f) << "level " << level << " claims far more than it sinks";
    EXPECT_LT(m.positions.size(), finerVertices) << "level " << level << " is no cheaper than the one before";
    finerVertices = m.positions.size();
    // Culling uses the finest level's bounds for all of them.
    const Bounds b = boundsOf(m);
    for (int axis = 0; axis < 3; ++axis) EXPECT_LE(b.half[axis], finest.half[axis] + 1e-5f) << "level " << level;
  }
  EXPECT_EQ(detailLevels(Mesh::Capsule), detailLevels(Mesh::Sphere));
  EXPECT_EQ(detailLevels(Mesh::Box), 1);
}

TEST(MeshDetailTest, TakesTheCoarsestLevelWhoseOutlineStaysWithinTolerance) {
  const float radii[] = {0.5f, 2, 4, 6, 9, 12, 13, 20, 60, std::numeric_limits<float>::infinity()};
  int previous = static_cast<int>(kRoundDetails.size());
  for (float r : radii) {
    const int level = roundDetailFor(r);
    ASSERT_GE(level, 0);
    ASSERT_LT(level, static_cast<int>(kRoundDetails.size()));
    EXPECT_LE(level, previous) << "a larger ball got a coarser level at radius " << r;
    previous = level;
    const auto error = [r](int l) { return r * roundInset(kRoundDetails[static_cast<std::size_t>(l)]); };
    if (level > 0) {
      EXPECT_LE(error(level), kOutlineTolerancePixels) << "radius " << r;
    }
    if (level + 1 < static_cast<int>(kRoundDetails.size())) {
      EXPECT_GT(error(level + 1), kOutlineTolerancePixels) << "radius " << r << " could take a coarser level";
    }
  }
  EXPECT_EQ(roundDetailFor(60), 0) << "large balls keep the finest mesh";
  EXPECT_EQ(roundDetailFor(0.5f), static_cast<int>(kRoundDetails.size()) - 1);
}

TEST(MeshDetailTest, RadiusOnScreenFollowsDistanceAndTheLargestScale) {
  // A 90-degree camera at the origin looking along -Z: one world unit at depth 1 spans the
  // given pixels.
  const glm::mat4 viewProjection = glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 100.0f);
  const float pixels = 500;
  auto placed = [](glm::vec3 at, glm::vec3 scale) { return glm::scale(glm::translate(glm::mat4(1), at), scale); };
  const struct {
    const char* what;
    glm::mat4 model;
    float radius;
  } cases[] = {
      {"ten ahead", placed({0, 0, -10}, glm::vec3(1)), 25},
      {"twice as far", placed({0, 0, -20}, glm::vec3(1)), 12.5f},
      {"off to the side, same depth", placed({6, -3, -10}, glm::vec3(1)), 25},
      {"scaled up", placed({0, 0, -10}, glm::vec3(2)), 50},
      {"stretched along one axis", placed({0, 0, -10}, {1, 3, 1}), 75},
      {"rotated and scaled", glm::rotate(placed({0, 0, -10}, glm::vec3(2)), 0.7f, glm::vec3(1, 1, 0)), 50},
      {"behind the eye", placed({0, 0, 5}, glm::vec3(1)), std::numeric_limits<float>::infinity()},
  };
  for (const auto& c : cases) {
    const float r = projectedRadius(c.model, 0.5f, viewProjection, pixels);
    if (std::isinf(c.radius))
      EXPECT_TRUE(std::isinf(r)) << c.what;
    else
      EXPECT_NEAR(r, c.radius, c.radius * 1e-4f) << c.what;
  }
  EXPECT_EQ(roundDetailFor(projectedRadius(placed({0, 0, 5}, glm::vec3(1)), 0.5f, viewProjection, pixels)), 0)
      << "a ball at or behind the eye keeps the finest mesh";
}

}  // namespace
