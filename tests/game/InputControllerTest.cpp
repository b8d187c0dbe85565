// Steering input: press, drag and release become shouldmove, yrot and ydelrot.
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "game/InputController.hpp"
#include "tests/support/crowd/CrowdScene.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Expected steering values: yrot is the horizontal distance in pixels from the press to the
// pointer, and ydelrot is the last frame's movement as a share of the screen width. From 100 to
// 150 on a width of 1000 they are 50 and 0.05.
struct Expect {
  bool shouldmove;
  float yrot;
  float ydelrot;
};

struct Case {
  const char* name;
  std::vector<std::function<void(test::PointerScript&)>> frames;  // input of each frame
  Expect after;                                                    // after the last frame
};

TEST(InputControllerTest, PointerFramesBecomeSteering) {
  using P = test::PointerScript;
  // An empty step still runs a frame: in the second case the pointer stays at 150, so yrot keeps
  // 50 while ydelrot drops back to 0.
  const std::vector<Case> cases = {
      {"press then drag right", {[](P& p) { p.press(100); }, [](P& p) { p.hold(150); }}, {true, 50, 0.05f}},
      {"held still after the drag", {[](P& p) { p.press(100); }, [](P& p) { p.hold(150); }, [](P&) {}}, {true, 50, 0}},
      {"drag left", {[](P& p) { p.press(500); }, [](P& p) { p.hold(400); }}, {true, -100, -0.1f}},
      {"release clears everything", {[](P& p) { p.press(100); }, [](P& p) { p.hold(300); }, [](P& p) { p.release(); }}, {false, 0, 0}},
      {"a tap inside one frame ends its hold", {[](P& p) { p.press(100); p.release(); }}, {false, 0, 0}},
      {"vertical movement changes nothing", {[](P& p) { p.press(100, 100); }, [](P& p) { p.hold(100, 700); }}, {true, 0, 0}},
      {"press keeps the last ydelrot of zero", {[](P& p) { p.press(100); }}, {true, 0, 0}},
  };
  for (const Case& c : cases) {
    engine::World world;
    auto source = std::make_unique<test::PointerScript>();
    // Taken before the source is moved away; moving a unique_ptr leaves the object in place, so
    // the reference still reaches it.
    test::PointerScript& pointer = *source;
    pointer.setWidth(1000);
    engine::Input::install(world, std::move(source));
    auto& input = world.createObject("Input").addComponent<InputController>();
    for (auto& f : c.frames) {
      // The input must be set before the frame that reads it.
      f(pointer);
      world.frame(1.0f / 60);
    }
    EXPECT_EQ(input.shouldmove, c.after.shouldmove) << c.name;
    EXPECT_FLOAT_EQ(input.yrot, c.after.yrot) << c.name;
    EXPECT_NEAR(input.ydelrot, c.after.ydelrot, 1e-6) << c.name;
  }
}

}  // namespace
