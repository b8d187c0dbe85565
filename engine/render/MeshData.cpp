#include "engine/render/MeshData.hpp"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void addQuad(MeshData& m, glm::vec3 centre, glm::vec3 u, glm::vec3 v) {
  const glm::vec3 n = glm::normalize(glm::cross(u, v));
  const auto base = static_cast<unsigned>(m.positions.size());
  for (glm::vec3 p : {centre - u - v, centre + u - v, centre + u + v, centre - u + v}) {
    m.positions.push_back(p);
    m.normals.push_back(n);
  }
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData box() {
  MeshData m;
  const float h = 0.5f;
  addQuad(m, {h, 0, 0}, {0, 0, -h}, {0, h, 0});
  addQuad(m, {-h, 0, 0}, {0, 0, h}, {0, h, 0});
  addQuad(m, {0, h, 0}, {h, 0, 0}, {0, 0, -h});
  addQuad(m, {0, -h, 0}, {h, 0, 0}, {0, 0, h});
  addQuad(m, {0, 0, h}, {h, 0, 0}, {0, h, 0});
  addQuad(m, {0, 0, -h}, {-h, 0, 0}, {0, h, 0});
  return m;
}

// A sphere of radius 0.5 whose upper half is lifted by `stretch` and lower half lowered by it
// (stretch 0 is a sphere, 0.5 a capsule of height 2).
MeshData roundBody(float stretch) {
  MeshData m;
  const int rings = 12, segments = 16;
  for (int r = 0; r <= rings; ++r) {
    const float phi = kPi * static_cast<float>(r) / rings;
    const float y = 0.5f * std::cos(phi), ring = 0.5f * std::sin(phi);
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2 * kPi * static_cast<float>(s) / segments;
      const glm::vec3 n{std::cos(theta) * std::sin(phi), std::cos(phi), std::sin(theta) * std::sin(phi)};
      m.positions.push_back({ring * std::cos(theta), y + (r <= rings / 2 ? stretch : -stretch), ring * std::sin(theta)});
      m.normals.push_back(n);
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const auto a = static_cast<unsigned>(r * (segments + 1) + s), b = a + segments + 1;
      m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
  return m;
}

MeshData cylinder() {
  MeshData m;
  const int segments = 16;
  for (int s = 0; s <= segments; ++s) {
    const float theta = 2 * kPi * static_cast<float>(s) / segments;
    const glm::vec3 n{std::cos(theta), 0, std::sin(theta)};
    m.positions.push_back(n * 0.5f + glm::vec3(0, 1, 0));
    m.normals.push_back(n);
    m.positions.push_back(n * 0.5f - glm::vec3(0, 1, 0));
    m.normals.push_back(n);
  }
  for (int s = 0; s < segments; ++s) {
    const auto a = static_cast<unsigned>(2 * s);
    m.indices.insert(m.indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
  }
  for (float y : {1.0f, -1.0f}) {
    const auto centre = static_cast<unsigned>(m.positions.size());
    m.positions.push_back({0, y, 0});
    m.normals.push_back({0, y, 0});
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2 * kPi * static_cast<float>(s) / segments;
      m.positions.push_back({0.5f * std::cos(theta), y, 0.5f * std::sin(theta)});
      m.normals.push_back({0, y, 0});
    }
    for (int s = 0; s < segments; ++s) {
      const auto a = centre + 1 + static_cast<unsigned>(s);
      if (y > 0)
        m.indices.insert(m.indices.end(), {centre, a + 1, a});
      else
        m.indices.insert(m.indices.end(), {centre, a, a + 1});
    }
  }
  return m;
}

MeshData quad() {
  MeshData m;
  addQuad(m, {0, 0, 0}, {-0.5f, 0, 0}, {0, 0.5f, 0});  // faces -Z, towards the camera
  m.closed = false;  // seen from both sides
  return m;
}

}  // namespace

MeshData buildMesh(Mesh shape) {
  switch (shape) {
    case Mesh::Box: return box();
    case Mesh::Sphere: return roundBody(0);
    case Mesh::Capsule: return roundBody(0.5f);
    case Mesh::Cylinder: return cylinder();
    case Mesh::Quad: return quad();
  }
  return box();
}

Bounds boundsOf(const MeshData& mesh) {
  if (mesh.positions.empty()) return {};
  glm::vec3 lo = mesh.positions.front(), hi = lo;
  for (const glm::vec3& p : mesh.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace engine
