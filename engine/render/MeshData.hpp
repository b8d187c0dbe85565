#pragma once
// Vertex data of the meshes a Renderer can draw. Unit-sized: the box and quad span 1, the sphere has
// diameter 1, capsule and cylinder are 1 wide and 2 tall (as colliders of the same name).
#include "engine/render/Frustum.hpp"
#include "engine/ui/Renderer.hpp"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {

inline constexpr int kMeshCount = 5;

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<unsigned> indices;  // triangles wound counter-clockwise seen from outside
  bool closed = true;              // a solid, whose back faces never show: they can be culled
  bool flat = false;               // each triangle is lit by its last vertex's normal alone
};

// Detail 0 is the finest; see MeshDetail.hpp for the levels a round mesh has.
MeshData buildMesh(Mesh shape, int detail = 0);
Bounds boundsOf(const MeshData& mesh);

}  // namespace engine
