// One crowd member: climbing while pressed, the drag, hanging, the climb-over with its wait,
// the walk to the boss and the attack, progress, and a dead member's own logic.
#include "engine/anim/Animator.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "tests/support/crowd/CrowdScene.hpp"

#include <gtest/gtest.h>

namespace {

struct PlayerControllerTest : ::testing::Test {
  test::CrowdScene scene;
  PlayerController& leader = scene.leader;

  glm::vec3 at(const PlayerController& m) const { return m.transform().position(); }
  std::string stateOf(const PlayerController& m) const { return std::string(m.character->anim->currentState().name); }
  float stateTime(const PlayerController& m) const { return m.character->anim->currentState().normalizedTime; }
  void press() {
    scene.pointer.press(270);
    scene.frame();  // the press is read after this frame's physics step
  }
};

TEST_F(PlayerControllerTest, PressingRisesSpeedTimesStepEachStep) {
  press();
  const glm::vec3 start = at(leader);
  scene.frame(10);
  EXPECT_NEAR(at(leader).y - start.y, 10 * 0.04f, 1e-4);
  EXPECT_FLOAT_EQ(at(leader).x, start.x);
  EXPECT_FLOAT_EQ(at(leader).z, start.z);
}

TEST_F(PlayerControllerTest, NotPressingHangsOnceAndPressingClimbsOnce) {
  scene.crowdOf(3);
  const glm::vec3 start = at(leader);
  scene.frame(30);
  EXPECT_NEAR(at(leader).y, start.y, 0.02f) << "nobody climbs without a press (the crowd only jostles)";
  for (PlayerController* m : scene.roster()) {
    EXPECT_EQ(stateOf(*m), "idle");
    // A trigger fired again would re-enter the state and restart its time.
    EXPECT_GT(stateTime(*m), 0.3f) << "idle fired once";
  }
  press();
  scene.frame(30);
  for (PlayerController* m : scene.roster()) {
    EXPECT_EQ(stateOf(*m), "climb");
    EXPECT_GT(stateTime(*m), 0.5f) << "climb fired once";
  }
}

TEST_F(PlayerControllerTest, QuarterWidthDragMovesTowardsMinusXOnce) {
  scene.pointer.setWidth(1000);
  leader.sidemovescaling = 3;
  scene.pointer.press(100);
  scene.frame();
  const glm::vec3 start = at(leader);
  scene.pointer.hold(350);
  scene.frame();  // ydelrot = 0.25 from here on
  EXPECT_FLOAT_EQ(at(leader).x, start.x);
  scene.frame();  // one step with the drag
  EXPECT_NEAR(at(leader).x, start.x - 0.25f * 3, 1e-5);
  scene.frame();  // held still: no more sideways
  EXPECT_NEAR(at(leader).x, start.x - 0.25f * 3, 1e-5);
}

// A frame has no, one or two physics steps depending on the frame rate; the crowd's travel for
// a drag must not depend on it.
TEST(PlayerControllerSteering, ADragMovesTheCrowdAsFarAtEveryFrameRate) {
  auto at = [](const PlayerController& m) { return m.transform().position(); };
  for (const int fps : {30, 60, 120, 144}) {
    test::CrowdScene s;
    s.pointer.setWidth(1000);
    s.leader.sidemovescaling = 12;
    const float dt = 1.0f / static_cast<float>(fps);
    s.pointer.press(500);
    s.world.frame(dt);
    const float start = at(s.leader).x;
    const int dragFrames = fps / 2;  // 100 pixels right over half a second
    for (int f = 1; f <= dragFrames; ++f) {
      s.pointer.hold(500 + 100.0f * static_cast<float>(f) / static_cast<float>(dragFrames));
      s.world.frame(dt);
    }
    for (int f = 0; f < fps / 4; ++f) s.world.frame(dt);  // held still
    EXPECT_NEAR(at(s.leader).x - start, -0.1f * 12, 1e-3) << fps << " fps";
  }
}

TEST_F(PlayerControllerTest, ATapInsideOneFrameLeavesTheCrowdHanging) {
  scene.pointer.press(270);
  scene.pointer.release();
  scene.frame();
  const glm::vec3 start = at(leader);
  scene.frame(20);
  EXPECT_NEAR(at(leader).y, start.y, 1e-4);
  EXPECT_EQ(stateOf(leader), "idle");
}

TEST_F(PlayerControllerTest, ClimbsOverAtExactlyTheTopHeightAndOnlyTheFirstReachesTop) {
  leader.transform().setPosition({0, test::CrowdScene::kTop, -0.5f});
  PlayerController& second = scene.climber({2, 1, -0.5f}, "Second");
  scene.frame();
  EXPECT_TRUE(leader.climbover);
  EXPECT_EQ(leader.body()->constraints(), 84);
  EXPECT_TRUE(scene.manager.topreached);
  EXPECT_FALSE(scene.follower.enabled());
  scene.frame();
  EXPECT_EQ(stateOf(leader), "lift");

  scene.follower.setEnabled(true);  // to see whether a later member reaches the top again
  second.transform().setPosition({2, test::CrowdScene::kTop + 0.5f, -0.5f});
  scene.frame();
  EXPECT_TRUE(second.climbover);
  EXPECT_TRUE(scene.follower.enabled()) << "only the first member calls reachedTop";
}

TEST_F(PlayerControllerTest, MembersBelowClimbWithoutInputOnceTheTopIsReached) {
  PlayerController& low = scene.climber({2, 1, -0.5f}, "Low");
  scene.frame(5);
  ASSERT_EQ(stateOf(low), "idle");
  const float y = at(low).y;
  scene.manager.reachedTop();
  scene.frame(5);
  EXPECT_NEAR(at(low).y - y, 5 * 0.04f, 1e-4);
  EXPECT_EQ(stateOf(low), "idle") << "keeps hanging until the player presses";
}

TEST_F(PlayerControllerTest, WaitsFiftySevenStepsThenWalksToTheBoss) {
  leader.transform().setPosition({0, test::CrowdScene::kTop, -0.5f});
  scene.frame(57);
  EXPECT_FLOAT_EQ(at(leader).z, -0.5f) << "still waiting";
  scene.frame();
  EXPECT_NEAR(at(leader).z, -0.5f + 0.04f, 1e-5) << "walks from the 58th step";
  EXPECT_NEAR(at(leader).y, test::CrowdScene::kTop, 1e-5) << "height frozen on top";
}

TEST_F(PlayerControllerTest, AttacksOnceWithinTheBossDistance) {
  scene.boss.setPosition({0, test::CrowdScene::kTop + 1.4f, 1.0f});  // 1.5 units away on the ground plane
  leader.transform().setPosition({0, test::CrowdScene::kTop, -0.5f});
  scene.frame(58);
  EXPECT_EQ(scene.bossSpy.attacks, 1);
  scene.frame();
  EXPECT_EQ(stateOf(leader), "attack");
  const glm::vec3 standing = at(leader);
  scene.frame(20);
  EXPECT_EQ(scene.bossSpy.attacks, 1) << "the attack is never repeated";
  EXPECT_NEAR(glm::distance(at(leader), standing), 0, 1e-4) << "only turns towards the boss";
  EXPECT_NEAR(leader.transform().forward().z, 1, 1e-4);
}

TEST_F(PlayerControllerTest, ProgressFromStartToTop) {
  scene.frame();
  struct Case {
    float y, progress;
  };
  const float top = test::CrowdScene::kTop;
  for (const Case c : {Case{1, 1}, Case{(1 + top) / 2, 0.5f}, Case{top, 0}, Case{top + 3, 0}, Case{-2, 1}}) {
    leader.transform().setPosition({0, c.y, -0.5f});
    EXPECT_NEAR(leader.progress(), c.progress, 1e-5) << c.y;
  }
}

TEST_F(PlayerControllerTest, DeadMemberKeepsClimbingOutsideTheRoster) {
  scene.crowdOf(3);
  scene.frame(100);  // copies start on top of each other; let the crowd push itself apart first
  PlayerController& dead = *scene.roster()[2];
  press();
  scene.manager.removefromplayer(1, false);
  EXPECT_EQ(scene.manager.playercrowd.size(), 2u);
  const float y = at(dead).y;
  scene.frame(5);
  // Its neighbours still touch it, so contacts add a little to its own climb.
  EXPECT_NEAR(at(dead).y - y, 5 * 0.04f, 0.005f);
  EXPECT_FALSE(scene.manager.removeparticular(&dead)) << "never killed twice";
}

TEST_F(PlayerControllerTest, GameOverStopsEveryMember) {
  press();
  scene.manager.win();
  const glm::vec3 still = at(leader);
  scene.frame(10);
  EXPECT_EQ(at(leader), still);
}

}  // namespace
