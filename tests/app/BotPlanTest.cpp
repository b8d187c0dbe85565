// Where the bot steers, on small pictures of the wall ahead.
#include "app/BotPlan.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using app::CrowdView;
using app::GateView;
using app::HazardView;
using Kind = app::HazardView::Kind;

// A gate view holds the gain to the crowd, not the new total, and a sum gives the same gain for
// any crowd.
GateView add(float x, float y, int n) {
  return {x, y, [n](int) -> long long { return n; }};
}
// The gain of a factor is crowd * (factor - 1): a crowd of 10 at factor 2 gains 10 and so ends at
// 20. The cast comes before the product so that it is worked out in long long.
GateView times(float x, float y, int factor) {
  return {x, y, [factor](int crowd) -> long long { return static_cast<long long>(crowd) * (factor - 1); }};
}
HazardView obstacle(float x, float y) { return {Kind::Obstacle, x, y, 0.8f, 0}; }
HazardView hive(float x, float y, int takes) { return {Kind::Hive, x, y, 3.0f, takes}; }

// The expected count is what is left after hive and gate: 20 climbers lose 8 to the hive, and the
// 12 survivors doubled make 24. With 6 climbers the same hive leaves nobody to use the +20, so the
// gate of -2 wins with 4.
TEST(BotPlanTest, PicksTheGateThatLeavesTheMostClimbers) {
  struct Case {
    const char* what;
    CrowdView crowd;
    std::vector<GateView> row;
    std::vector<HazardView> hazards;
    float x;
    long long expected;
  } cases[] = {
      {"more beats less", {0, 0.3f, 5, 4}, {add(-2.2f, 10, 5), add(2.2f, 10, -3)}, {}, -2.2f, 9},
      {"a factor on a big crowd beats a small sum", {0, 0.3f, 5, 10}, {add(-2.2f, 10, 5), times(2.2f, 10, 2)}, {}, 2.2f, 20},
      {"a small sum beats a factor on one climber", {0, 0.3f, 5, 1}, {add(-2.2f, 10, 5), times(2.2f, 10, 2)}, {}, -2.2f, 6},
      {"an obstacle in front of the better gate", {0, 0.3f, 5, 10},
       {add(-2.2f, 10, 8), add(2.2f, 10, 2)}, {obstacle(-2.2f, 9)}, 2.2f, 12},
      {"the factor counts the hive's survivors", {0, 0.3f, 5, 20},
       {times(-2.2f, 12, 2), add(2.2f, 12, 3)}, {hive(-2.2f, 9, 8)}, -2.2f, 24},
      {"a hive that outnumbers the crowd is worth any gate", {0, 0.3f, 5, 6},
       {add(-2.2f, 12, 20), add(2.2f, 12, -2)}, {hive(-2.2f, 9, 8)}, 2.2f, 4},
      {"the lesser of two losses", {0, 0.3f, 5, 30}, {add(-2.2f, 10, -10), add(2.2f, 10, -5)}, {}, 2.2f, 25},
  };
  for (const Case& c : cases) {
    const app::Lane lane = app::chooseLane(c.crowd, c.row, c.hazards, app::WallView{});
    EXPECT_FLOAT_EQ(lane.x, c.x) << c.what;
    EXPECT_EQ(lane.expected, c.expected) << c.what;
  }
}

TEST(BotPlanTest, StepsAroundAnObstacleRightAheadAndKeepsToTheWall) {
  // The chosen gate lies behind an obstacle close ahead: the crowd steps aside first.
  const CrowdView crowd{2.2f, 0.3f, 5, 10};
  const std::vector<GateView> row{add(2.2f, 12, 10), add(-2.2f, 12, 1)};
  const std::vector<HazardView> close{obstacle(2.2f, 6.5f)};
  const app::Lane lane = app::chooseLane(crowd, row, close, app::WallView{});
  // The sidestep must not cost the gate: 10 + 10 is still expected, against 11 on the other side.
  EXPECT_EQ(lane.expected, 20);
  // Crowd 0.3, obstacle 0.8 and a gap of 0.35 make 1.45, so the lane is at most 0.75 or at least
  // 3.65.
  EXPECT_GE(std::abs(lane.x - 2.2f), 0.3f + 0.8f + 0.35f);
  EXPECT_LE(std::abs(lane.x), 5 - 0.3f);

  // No row left: the crowd keeps its lane unless an obstacle is in it.
  EXPECT_FLOAT_EQ(app::chooseLane({1.0f, 0.3f, 5, 3}, {}, {}, app::WallView{}).x, 1.0f);
  const app::Lane away = app::chooseLane({0, 0.3f, 5, 3}, {}, std::vector<HazardView>{obstacle(0, 9)}, app::WallView{});
  EXPECT_GE(std::abs(away.x), 0.3f + 0.8f + 0.35f);
  // Without a gate row the expected count is the crowd itself.
  EXPECT_EQ(away.expected, 3);
}

}  // namespace
