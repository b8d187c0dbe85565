// What the camera could show, whatever the screen's width.
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(CameraTest, MayShowTestsTheVerticalViewAndClipRangeOnly) {
  World world;
  GameObject& go = world.createObject("camera");
  go.transform().setPosition({0, 0, -10});  // looking along +Z at the origin
  Camera& camera = go.addComponent<Camera>();  // 60 degrees: about 5.77 up and down at 10 away
  struct Case {
    glm::vec3 point;
    float radius;
    bool shown;
  };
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

}  // namespace
