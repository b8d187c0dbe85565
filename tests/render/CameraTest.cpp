// What the camera could show, whatever the screen's width.
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Case {
  glm::vec3 point;
  float radius;
  bool shown;
};

TEST(CameraTest, MayShowTestsTheVerticalViewAndClipRangeOnly) {
  World world;
  GameObject& go = world.createObject("camera");
  go.transform().setPosition({0, 0, -10});  // looking along +Z at the origin
  Camera& camera = go.addComponent<Camera>();  // 60 degrees: about 5.77 up and down at 10 away
  const Case cases[] = {
      {{0, 0, 0}, 0.1f, true},
      {{0, 5.5f, 0}, 0.1f, true},
      {{0, -6.5f, 0}, 0.1f, false},
      {{0, -6.5f, 0}, 1.0f, true},   // its edge reaches into view
      {{40, 0, 0}, 0.1f, true},      // far to the side: a wide enough window shows it
      {{0, 0, -20}, 0.5f, false},    // behind the camera
      {{0, 0, 2000}, 0.5f, false},   // beyond the far clip
  };
  for (const Case& c : cases)
    EXPECT_EQ(camera.mayShow(c.point, c.radius), c.shown) << c.point.x << "," << c.point.y << "," << c.point.z;
}

// An orthographic view is a band of fixed height whatever the distance: what a perspective view
// would show only from further away is out, and the projection maps the band onto the screen.
TEST(CameraTest, AnOrthographicViewShowsABandOfItsSizeAtEveryDistance) {
  World world;
  GameObject& go = world.createObject("camera");
  go.transform().setPosition({0, 0, -10});
  Camera& camera = go.addComponent<Camera>();
  camera.orthographic = true;
  camera.orthographicSize = 4;
  const Case cases[] = {
      {{0, 3.9f, 0}, 0.05f, true},
      {{0, 4.5f, 0}, 0.1f, false},   // a perspective view of 60 degrees would show it
      {{0, -4.5f, 0}, 1.0f, true},   // its edge reaches into view
      {{0, 3.9f, 500}, 0.05f, true}, // as high on screen far away as near
      {{0, 0, -20}, 0.5f, false},    // behind the camera
  };
  for (const Case& c : cases)
    EXPECT_EQ(camera.mayShow(c.point, c.radius), c.shown) << c.point.x << "," << c.point.y << "," << c.point.z;

  const glm::mat4 toClip = camera.projection(0.5f) * camera.view();
  const glm::vec4 corner = toClip * glm::vec4(2, 4, 7, 1);  // half as wide as high: (2, 4) is the top right
  EXPECT_NEAR(corner.x / corner.w, -1, 1e-5);  // the view looks along +Z, so world +X is screen left
  EXPECT_NEAR(corner.y / corner.w, 1, 1e-5);
}

}  // namespace
