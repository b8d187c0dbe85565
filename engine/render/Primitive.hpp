#pragma once
// The shapes a mesh renderer can draw. Unit-sized: the box and quad span 1, the sphere has
// diameter 1, capsule and cylinder are 1 wide and 2 tall (as colliders of the same name).
#include <glm/vec3.hpp>

#include <vector>

namespace engine {

enum class Primitive { Box, Sphere, Capsule, Cylinder, Quad };
inline constexpr int kPrimitiveCount = 5;
inline constexpr const char* kPrimitiveNames[] = {"Box", "Sphere", "Capsule", "Cylinder", "Quad"};

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<unsigned> indices;
};

MeshData buildPrimitive(Primitive shape);

}  // namespace engine
