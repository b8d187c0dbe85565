// Count labels, the camera follower, rising labels and the boss's attack trigger.
#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorSystem.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/WorldText.hpp"
#include "engine/render/Camera.hpp"
#include "track/BossCtrl.hpp"
#include "track/CamFacer.hpp"
#include "track/OffsetFolloer.hpp"
#include "track/baloonscript.hpp"
#include "tests/support/crowd/CrowdScene.hpp"

#include <gtest/gtest.h>

namespace {

// Tests four small components, each in a world of its own that is advanced by hand in frames of a
// sixtieth of a second. References and fields are set first, then frames run, then the result is
// read, since the components do their work during a frame; the count label's number call is the
// exception and shows at once. The follower derives its position from the target and a starting
// offset, the rising label ends by destroying its object, and the boss passes its attack on to an
// animator.
constexpr float kFrame = 1.0f / 60;

TEST(CamFacerTest, ShowsTheNumberAndTakesTheCameraRotation) {
  engine::World world;
  engine::GameObject& camera = world.createObject("Main Camera");
  camera.addComponent<engine::Camera>();
  camera.transform().setRotation(engine::eulerDegrees({20, 30, 0}));
  engine::GameObject& go = world.createObject("Count");
  auto& text = go.addComponent<engine::WorldText>();
  auto& label = go.addComponent<CamFacer>();
  label.powerlevel = text;
  for (auto [n, shown] : {std::pair{0, "0"}, {125, "125"}, {-3, "-3"}}) {
    label.number(n);
    EXPECT_EQ(text.text, shown);
  }
  world.frame(kFrame);
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1.
  EXPECT_NEAR(std::abs(glm::dot(go.transform().rotation(), camera.transform().rotation())), 1, 1e-6);
  // A second rotation shows that the label keeps copying the camera and does not do so just at the
  // start.
  camera.transform().setRotation(engine::eulerDegrees({0, -45, 0}));
  world.frame(kFrame);
  EXPECT_NEAR(std::abs(glm::dot(go.transform().rotation(), camera.transform().rotation())), 1, 1e-6);
}

// A camera at (0, 4, -9) following a target at (1, 1, 1).
struct OffsetFolloerTest : ::testing::Test {
  // Runs after the member initialisers, so the objects exist, and before any frame, so the
  // follower starts from these places. The offset is (0, 4, -9) - (1, 1, 1) = (-1, 3, -10).
  OffsetFolloerTest() {
    target.transform().setPosition({1, 1, 1});
    cam.transform().setPosition({0, 4, -9});
    follower.following = target.transform();
  }
  // Declaration order matters: the world comes first because the objects are created in it, and
  // the follower needs cam.
  engine::World world;
  engine::GameObject& target = world.createObject("Target");
  engine::GameObject& cam = world.createObject("Camera");
  OffsetFolloer& follower = cam.addComponent<OffsetFolloer>();
};

TEST_F(OffsetFolloerTest, KeepsTheStartingOffset) {
  world.frame(kFrame);
  EXPECT_EQ(cam.transform().position(), glm::vec3(0, 4, -9)) << "a still target: the follower stays";
  cam.transform().setPosition({5, 5, 5});
  world.frame(kFrame);
  EXPECT_EQ(cam.transform().position(), glm::vec3(0, 4, -9)) << "moving it by hand does not last";
  // (2, 3, 1) plus the offset (-1, 3, -10) gives (1, 6, -9).
  target.transform().setPosition({2, 3, 1});
  world.frame(kFrame);
  EXPECT_EQ(cam.transform().position(), glm::vec3(1, 6, -9));
  follower.setEnabled(false);
  target.transform().setPosition({9, 9, 9});
  world.frame(kFrame);
  EXPECT_EQ(cam.transform().position(), glm::vec3(1, 6, -9)) << "disabled: no longer follows";
}

TEST_F(OffsetFolloerTest, CopiesTheScaledShareOfTheTargetsMovementPerAxis) {
  follower.followscale = {0, 1, 0.5f};
  world.frame(kFrame);
  // The target moves by (3, 2, 2); scaled by (0, 1, 0.5) that is (0, 2, 1), added to the start (0,
  // 4, -9).
  target.transform().setPosition({4, 3, 3});
  world.frame(kFrame);
  EXPECT_EQ(cam.transform().position(), glm::vec3(0, 6, -8)) << "X still, Y in full, Z by half";
}

TEST(BaloonscriptTest, FliesFadesAndGoes) {
  struct Case {
    float flighttime;
    bool withLabel;
    int framesAlive;  // frames after which the object still exists
  };
  // Two seconds are 120 frames: the object must exist after frame 121 and be gone two frames
  // later. A flight time of zero still lasts through the first frame, and a missing text must not
  // stop the flight.
  for (const Case c : {Case{2, true, 121}, Case{0, true, 1}, Case{2, false, 121}}) {
    engine::World world;
    // The reference turns false once the object is destroyed, which is how the end of the flight
    // is seen.
    engine::Ref<engine::GameObject> go = world.createObject("Label");
    engine::WorldText* text = c.withLabel ? &go->addComponent<engine::WorldText>() : nullptr;
    auto& balloon = go->addComponent<baloonscript>();
    balloon.flighttime = c.flighttime;
    // Sixty frames are half of a two second flight, hence half the alpha. With a flight time of
    // zero the object would be gone by then.
    if (c.flighttime == 2) {
      for (int i = 0; i < 60; ++i) world.frame(kFrame);
      EXPECT_NEAR(go->transform().position().z, 2, 1e-3);
      if (text) {
        EXPECT_NEAR(text->color.a, 0.5f, 1e-3);
      }
    }
    while (world.clock().frameCount < c.framesAlive) world.frame(kFrame);
    EXPECT_TRUE(go) << c.flighttime << " still flying after " << c.framesAlive << " frames";
    world.frame(kFrame);
    world.frame(kFrame);
    EXPECT_FALSE(go) << c.flighttime;
  }
}

TEST(BossCtrlTest, AttackFiresTheTriggerOnce) {
  engine::World world;
  engine::AnimatorSystem::install(world, "assets");
  engine::GameObject& go = world.createObject("Boss");
  auto& anim = go.addComponent<engine::Animator>();
  // A second "attack" would leave the attack state for "again".
  anim.setController(engine::AnimatorController::parse(
      nlohmann::json::parse(R"({"parameters": [{"name": "attack", "type": "trigger"}], "defaultState": "idle",
        "states": [{"name": "idle"}, {"name": "attack"}, {"name": "again"}],
        "transitions": [{"from": "idle", "to": "attack", "conditions": [{"trigger": "attack"}]},
                        {"from": "attack", "to": "again", "conditions": [{"trigger": "attack"}]}]})"),
      "boss.json", "assets"));
  auto& boss = go.addComponent<BossCtrl>();
  boss.anim = anim;
  world.frame(kFrame);
  // If a later call set the trigger again, the animator would move from "attack" on to "again".
  for (int i = 0; i < 3; ++i) {
    boss.attack();
    world.frame(kFrame);
  }
  EXPECT_EQ(anim.currentState().name, "attack");
}

}  // namespace
