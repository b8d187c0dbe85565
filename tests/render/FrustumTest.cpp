// Which meshes the camera cannot see: boxes placed by model matrices against a camera at the
// origin looking along +Z (60 degrees, square view, so the side planes are at 5.77 when 10 ahead).
#include "engine/render/Frustum.hpp"
#include "engine/render/MeshData.hpp"  // a capsule's bounds

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Built on the first call and then shared, so the tests read one constant frustum. The planes come
// from projection times view, in that order, with near at 0.3 and far at 100.
const Frustum& camera() {
  static const Frustum f(glm::perspective(glm::radians(60.0f), 1.0f, 0.3f, 100.0f) *
                         glm::lookAt(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)));
  return f;
}

glm::mat4 at(glm::vec3 p) { return glm::translate(glm::mat4(1), p); }

TEST(FrustumTest, CullsOnlyWhatIsWhollyOutOfView) {
  const Bounds unitBox{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
  // The scale acts first: half of 30 gives 15 along Z, which the turn lays along X. Centred at -20
  // the rod ends at -5, inside the 5.77 plane; centred at -40 it ends at -25, outside.
  const glm::mat4 alongX = glm::rotate(glm::mat4(1), glm::radians(90.0f), glm::vec3(0, 1, 0)) * glm::scale(glm::mat4(1), {0.1f, 0.1f, 30});
  // Turning before stretching leaves the box's axes no longer perpendicular. Its corner at 0.707
  // goes out to 2.83, so from -8 it reaches -5.17, in view. A test that assumed perpendicular axes
  // could get this wrong.
  const glm::mat4 sheared = glm::scale(glm::mat4(1), {4, 1, 1}) * glm::rotate(glm::mat4(1), glm::radians(45.0f), glm::vec3(0, 0, 1));
  const struct {
    const char* what;
    glm::mat4 model;
    Bounds local;
    bool outside;
  } cases[] = {
      {"straight ahead", at({0, 0, 10}), unitBox, false},
      {"far to one side", at({-30, 0, 10}), unitBox, true},
      {"far to the other side", at({30, 0, 10}), unitBox, true},
      {"above", at({0, 20, 10}), unitBox, true},
      {"straddling a side plane", at({6, 0, 10}), unitBox, false},
      {"behind the camera", at({0, 0, -5}), unitBox, true},
      {"nearer than the near plane", at({0, 0, -0.3f}), unitBox, true},
      {"beyond the far plane", at({0, 0, 200}), unitBox, true},
      {"a long rod turned to reach in from the side", at({-20, 0, 10}) * alongX, unitBox, false},
      {"the same rod off to the side", at({-40, 0, 10}) * alongX, unitBox, true},
      {"stretched after turning, reaching in", at({-8, 0, 10}) * sheared, unitBox, false},
      {"a capsule whose top half reaches down into view", at({0, 6.5f, 10}), boundsOf(buildMesh(Mesh::Capsule)), false},
  };
  // The row's text is printed on failure, and the remaining rows still run.
  for (const auto& c : cases) EXPECT_EQ(camera().outside(c.model, c.local), c.outside) << c.what;
}

}  // namespace
