// The built-in meshes: the unit sizes their header promises, the winding (at every level of
// detail) that lets the renderer cull back faces of the solid ones without losing a visible face,
// and the normals a flat-lit mesh lights each face with.
#include "engine/render/MeshData.hpp"
#include "engine/render/MeshDetail.hpp"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

const Mesh kMeshes[] = {Mesh::Box, Mesh::Sphere, Mesh::Capsule, Mesh::Cylinder, Mesh::Quad};

TEST(MeshDataTest, BoundsAreTheUnitShapes) {
  const struct {
    Mesh mesh;
    glm::vec3 half;
  } cases[] = {{Mesh::Box, {0.5f, 0.5f, 0.5f}}, {Mesh::Sphere, {0.5f, 0.5f, 0.5f}}, {Mesh::Capsule, {0.5f, 1, 0.5f}},
               {Mesh::Cylinder, {0.5f, 1, 0.5f}}, {Mesh::Quad, {0.5f, 0.5f, 0}}};
  for (const auto& c : cases) {
    const Bounds b = boundsOf(buildMesh(c.mesh));
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(b.centre[axis], 0, 1e-5) << static_cast<int>(c.mesh);
      EXPECT_NEAR(b.half[axis], c.half[axis], 1e-5) << static_cast<int>(c.mesh);
    }
  }
}

TEST(MeshDataTest, EveryFaceWindsCounterClockwiseSeenFromOutside) {
  for (Mesh shape : kMeshes)
    for (int level = 0; level < detailLevels(shape); ++level) {
      const MeshData m = buildMesh(shape, level);
      ASSERT_EQ(m.indices.size() % 3, 0u);
      for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const unsigned a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        ASSERT_LT(std::max({a, b, c}), m.positions.size()) << "mesh " << static_cast<int>(shape) << ", level " << level;
        const glm::vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        EXPECT_GT(glm::length(face), 1e-7f) << "mesh " << static_cast<int>(shape) << ", level " << level << ": a triangle with no area";
        const glm::vec3 outward = m.flat ? m.normals[c] : m.normals[a] + m.normals[b] + m.normals[c];
        EXPECT_GT(glm::dot(face, outward), 0) << "mesh " << static_cast<int>(shape) << ", level " << level << ", triangle " << i / 3;
        // A flat mesh lights the whole face with its last vertex's normal: it must be the face's.
        if (m.flat) {
          EXPECT_NEAR(glm::dot(glm::normalize(face), m.normals[c]), 1, 1e-5f) << "mesh " << static_cast<int>(shape) << ", triangle " << i / 3;
        }
      }
    }
  EXPECT_FALSE(buildMesh(Mesh::Quad).closed) << "a lone quad shows both sides";
}

}  // namespace
