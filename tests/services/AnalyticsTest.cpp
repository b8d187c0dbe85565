// Level analytics: the exact app events of both loggers, and one live logger across loads.
#include "engine/core/World.hpp"
#include "services/AnalyticsControllerOriginal.hpp"
#include "services/FacebookAnalyticsManager.hpp"
#include "tests/support/GameServices.hpp"

#include <gtest/gtest.h>

using com::quorvale::SDK::FacebookAnalyticsManager;
using nlohmann::json;

namespace {

// The world is declared after the services, so it is destroyed first and its components go while
// the services still exist.
struct Analytics : ::testing::Test {
  test::GameServices services;
  engine::World world;
};

TEST_F(Analytics, LevelEventsCarryTheLevelAsValueAndParameter) {
  struct Case {
    // Plain function pointers suffice because the log functions are static. The level 2000000001
    // fits an int but not a float, which would round it to 2000000000.
    void (*log)(int);
    int level;
    const char* name;
  };
  const Case cases[] = {
      {AnalyticsControllerOriginal::LogEvent_LevelStarted, 1, "Level Start"},
      {AnalyticsControllerOriginal::LogEvent_LevelCompleted, 4, "Achieved Level"},
      {AnalyticsControllerOriginal::LogEvent_LevelFailed, 3, "Failed Level"},
      {AnalyticsControllerOriginal::LogEvent_LevelRestarted, 3, "Restarted Level"},
      {AnalyticsControllerOriginal::LogEvent_LevelStarted, 2000000001, "Level Start"},
  };
  for (const Case& c : cases) c.log(c.level);  // no logger component is needed

  auto events = services.appEvents();
  ASSERT_EQ(events.size(), std::size(cases));
  for (std::size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(events[i], test::levelEvent(cases[i].name, cases[i].level));
    // Checked separately because the JSON library treats 3 and 3.0 as equal, so the comparison
    // above would not notice a level sent as a floating-point number.
    EXPECT_TRUE(events[i]["params"]["Level"].is_number_integer());
  }
}

TEST_F(Analytics, SecondManagerEventsHaveNoParameters) {
  auto& manager = world.createObject("FB").addComponent<FacebookAnalyticsManager>();
  manager.FBALevelStart(7);
  manager.FBALevelComplete(4);
  manager.FBRewardedVideoAd("");
  manager.FBRewardedVideoAd("Revive");

  // Whole events are compared, so an added parameter object would fail. The completion name also
  // differs from the other logger's "Achieved Level".
  EXPECT_EQ(services.appEvents(), (std::vector<json>{{{"name", "Level Start"}, {"value", 7.0}},
                                                      {{"name", "Level Achieved"}, {"value", 4.0}},
                                                      {{"name", "RewardedVideoAd_"}, {"value", 1.0}},
                                                      {{"name", "RewardedVideoAd_Revive"}, {"value", 1.0}}}));
}

TEST_F(Analytics, SecondLoggerOnAnotherObjectGivesWayButNotOnTheSameObject) {
  auto& first = world.createObject("Analytics");
  auto& live = first.addComponent<AnalyticsControllerOriginal>();
  EXPECT_EQ(AnalyticsControllerOriginal::live(), &live);
  EXPECT_TRUE(first.keptAcrossLoads());

  auto& other = world.createObject("Other");
  // The returned reference is not kept: the component is removed during the add, so the lookup
  // below asks the object instead.
  other.addComponent<AnalyticsControllerOriginal>();
  EXPECT_EQ(other.getComponent<AnalyticsControllerOriginal>(), nullptr);  // gone at once
  EXPECT_FALSE(other.keptAcrossLoads());

  // Sharing an object with the live logger is allowed. The twin survives, but the first one
  // remains the live logger.
  auto& twin = first.addComponent<AnalyticsControllerOriginal>();
  EXPECT_FALSE(twin.destroyed());
  EXPECT_EQ(AnalyticsControllerOriginal::live(), &live);

  // Lets pending destruction happen, so the checks below would notice an object that was only
  // marked for removal.
  world.frame(1.0f / 60);
  EXPECT_NE(world.find("Other"), nullptr);  // its object stays
  EXPECT_EQ(first.components().size(), 3u);  // transform and both loggers
}

TEST_F(Analytics, SecondManagerDestroysItsObjectAndADestroyedOneCountsAsAbsent) {
  auto& first = world.createObject("FB");
  auto& live = first.addComponent<FacebookAnalyticsManager>();
  EXPECT_EQ(FacebookAnalyticsManager::Instance.get(), &live);
  EXPECT_TRUE(first.keptAcrossLoads());

  // This manager removes its whole object rather than just itself, and the removal is checked
  // after a frame.
  world.createObject("FB copy").addComponent<FacebookAnalyticsManager>();
  world.frame(1.0f / 60);
  EXPECT_EQ(world.find("FB copy"), nullptr);
  EXPECT_EQ(FacebookAnalyticsManager::Instance.get(), &live);

  // Once the live manager is gone, the next one must take its place and not be treated as a
  // duplicate.
  world.destroy(first);
  world.frame(1.0f / 60);
  auto& next = world.createObject("FB again").addComponent<FacebookAnalyticsManager>();
  EXPECT_EQ(FacebookAnalyticsManager::Instance.get(), &next);
}

}  // namespace
