// A patrolling object: where on its path it is over time, and that a trigger it carries strikes
// where it has moved to, not where it started.
#include "engine/core/Instantiate.hpp"
#include "tests/support/crowd/CrowdScene.hpp"
#include "track/ObstacleCtrl.hpp"
#include "track/Patrol.hpp"

#include <gtest/gtest.h>

namespace {

TEST(PatrolTest, GoesOutAndBackOncePerPeriodSlowingAtTheEnds) {
  struct Case {
    float period, phase, seconds, travelled;
  } cases[] = {
      {4, 0, 0, 0},      {4, 0, 1, 0.5f},    {4, 0, 2, 1},  {4, 0, 3, 0.5f}, {4, 0, 4, 0},
      {4, 0, 0.4f, 0.0955f},                  // slow off the mark
      {4, 0.5f, 0, 1},   {4, 0.25f, 1, 1},    {4, 0, 9, 0.5f},  // phases and later periods
      {0, 0, 3, 0},      {-2, 0.5f, 3, 0},    // no period: it stays where it is
  };
  for (const Case& c : cases) {
    Patrol patrol;
    patrol.period = c.period;
    patrol.phase = c.phase;
    EXPECT_NEAR(patrol.travelled(c.seconds), c.travelled, 1e-3f) << c.period << " " << c.phase << " " << c.seconds;
  }
}

TEST(PatrolTest, AnObstacleSweepingAcrossTheWallKnocksOffTheClimberInItsWay) {
  test::CrowdScene scene;
  engine::GameObject& obstacle =
      engine::instantiate(scene.loader.prefabAsset("prefabs/obstacle.json"), {-3, 1, -0.5f}, {1, 0, 0, 0});
  Patrol& patrol = obstacle.addComponent<Patrol>();
  patrol.offset = {6, 0, 0};
  patrol.period = 4;
  scene.frame(25);  // half a second: still well to the side of the leader at x 0
  EXPECT_LT(obstacle.transform().position().x, -1.5f);
  EXPECT_EQ(scene.manager.playercrowd.size(), 1u);
  scene.frame(50);  // a second later it has swept through the middle
  EXPECT_GT(obstacle.transform().position().x, 0.5f);
  EXPECT_TRUE(scene.manager.playercrowd.empty());
  EXPECT_TRUE(scene.manager.gameover);
}

}  // namespace
