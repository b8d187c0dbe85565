#include "engine/render/MeshData.hpp"

#include "engine/render/MeshDetail.hpp"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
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

// One vertex per corner, lit flat, so a box costs 8 vertices instead of 24. Each face is the
// quad (centre - u - v, centre + u - v, centre + u + v, centre - u + v) split along its first
// diagonal, as a box of four vertices a face would be; both its triangles end on the diagonal's
// first or third corner, which carries the face's normal. The ends are picked so that no two
// faces share one.
MeshData box() {
  MeshData m;
  m.flat = true;
  const float h = 0.5f;
  for (unsigned c = 0; c < 8; ++c) {
    m.positions.push_back({c & 1 ? h : -h, c & 2 ? h : -h, c & 4 ? h : -h});
    m.normals.push_back({0, 0, 0});
  }
  auto corner = [](glm::vec3 p) { return unsigned(p.x > 0) | unsigned(p.y > 0) << 1 | unsigned(p.z > 0) << 2; };
  const struct {
    glm::vec3 centre, u, v;
    bool litAtFirst;
  } faces[] = {{{h, 0, 0}, {0, 0, -h}, {0, h, 0}, true},  {{-h, 0, 0}, {0, 0, h}, {0, h, 0}, false},
               {{0, h, 0}, {h, 0, 0}, {0, 0, -h}, false}, {{0, -h, 0}, {h, 0, 0}, {0, 0, h}, true},
               {{0, 0, h}, {h, 0, 0}, {0, h, 0}, true},   {{0, 0, -h}, {-h, 0, 0}, {0, h, 0}, true}};
  for (const auto& f : faces) {
    const unsigned a = corner(f.centre - f.u - f.v), b = corner(f.centre + f.u - f.v), c = corner(f.centre + f.u + f.v),
                   d = corner(f.centre - f.u + f.v);
    m.normals[f.litAtFirst ? a : c] = glm::normalize(glm::cross(f.u, f.v));
    if (f.litAtFirst)
      m.indices.insert(m.indices.end(), {b, c, a, c, d, a});
    else
      m.indices.insert(m.indices.end(), {a, b, c, d, a, c});
  }
  return m;
}

// A sphere of radius 0.5 whose upper half is lifted by `stretch` and lower half lowered by it
// (stretch 0 is a sphere, 0.5 a capsule of height 2). Each pole is one vertex and each ring
// closes on its first vertex: a software rasteriser shades every vertex of every instance, so
// none is repeated and no triangle is degenerate.
MeshData roundBody(float stretch, const RoundDetail& detail) {
  MeshData m;
  const int rings = detail.rings, segments = detail.segments;
  auto add = [&m](glm::vec3 position, glm::vec3 normal) {
    m.positions.push_back(position);
    m.normals.push_back(normal);
  };
  add({0, 0.5f + stretch, 0}, {0, 1, 0});
  for (int r = 1; r < rings; ++r) {
    const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
    const float y = 0.5f * std::cos(phi), ring = 0.5f * std::sin(phi);
    for (int s = 0; s < segments; ++s) {
      const float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const glm::vec3 n{std::cos(theta) * std::sin(phi), std::cos(phi), std::sin(theta) * std::sin(phi)};
      add({ring * std::cos(theta), y + (r <= rings / 2 ? stretch : -stretch), ring * std::sin(theta)}, n);
    }
  }
  const auto bottom = static_cast<unsigned>(m.positions.size());
  add({0, -0.5f - stretch, 0}, {0, -1, 0});
  const auto seg = static_cast<unsigned>(segments);
  auto at = [seg](int ring, unsigned s) { return 1 + static_cast<unsigned>(ring - 1) * seg + s % seg; };
  for (unsigned s = 0; s < seg; ++s) {
    m.indices.insert(m.indices.end(), {0, at(1, s + 1), at(1, s)});
    for (int r = 1; r < rings - 1; ++r) {
      const unsigned a = at(r, s), a1 = at(r, s + 1), b = at(r + 1, s), b1 = at(r + 1, s + 1);
      m.indices.insert(m.indices.end(), {a, a1, b, a1, b1, b});
    }
    m.indices.insert(m.indices.end(), {at(rings - 1, s), at(rings - 1, s + 1), bottom});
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

MeshData buildMesh(Mesh shape, int detail) {
  const RoundDetail& round = kRoundDetails[static_cast<std::size_t>(std::clamp(detail, 0, detailLevels(shape) - 1))];
  switch (shape) {
    case Mesh::Box: return box();
    case Mesh::Sphere: return roundBody(0, round);
    case Mesh::Capsule: return roundBody(0.5f, round);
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
