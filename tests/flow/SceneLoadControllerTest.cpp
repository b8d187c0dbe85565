// The level loader on a fake clock: start wait, the scene cycle, finish/restart/fail, ad pacing.
#include "tests/flow/FlowFixture.hpp"

#include <climits>

using nlohmann::json;
using test::levelEvent;

namespace {

// Drives the level loader frame by frame on a fake clock and judges it from outside, by the scenes
// loaded, the app events, the log and the stored LEVEL_INDEX. The usual order is to set
// preferences, numlevels or adFreq, then call boot(), which brings up scene 0, then firstLevel()
// to get past the start wait, and only then call the loader's operations. A load they ask for
// shows after the next world.frame. Tests that loop over cases build a new FlowRig for each, so no
// store or loader carries over.
struct Loader : test::FlowFixture {};

TEST_F(Loader, FirstRunStartsLevelOneHalfASecondAfterBoot) {
  boot();
  runUntil(0.5);
  EXPECT_EQ(activeScene(), 0);
  EXPECT_TRUE(services.appEvents().empty());

  run(0.1f);
  EXPECT_EQ(activeScene(), 1);
  EXPECT_EQ(loads, (std::vector<int>{0, 1}));
  EXPECT_EQ(services.appEvents(), (std::vector<json>{levelEvent("Level Start", 1)}));
  EXPECT_EQ(infoLines(), (std::vector<std::string>{"start level called by 1"}));
  EXPECT_FALSE(services.prefs().hasKey("LEVEL_INDEX"));  // nothing written until a level is won
  EXPECT_NE(world.find("boot"), nullptr);                // the loader survived the load
}

// The scene is index % numlevels + 1, while the reported level number is index + 1 and keeps
// growing. Index 13 with 4 levels gives 13 % 4 = 1, so scene 2, reported as level 14. The INT_MAX
// - 1 case gives remainder 2, so scene 3, and its level number INT_MAX still fits an int.
TEST(LoaderCycle, StoredIndexChoosesTheSceneOfTheCycle) {
  struct Case {
    int index, numlevels, scene;
  };
  const Case cases[] = {{0, 4, 1}, {1, 4, 2}, {2, 4, 3}, {3, 4, 4}, {4, 4, 1}, {5, 4, 2}, {13, 4, 2}, {7, 1, 1},
                        {INT_MAX - 1, 4, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    test::FlowRig rig;
    rig.numlevels = c.numlevels;
    // Stored before boot so that the loader's start finds it.
    rig.services.prefs().setInt("LEVEL_INDEX", c.index);
    rig.boot();
    rig.firstLevel();
    EXPECT_EQ(rig.activeScene(), c.scene);
    EXPECT_EQ(rig.services.appEvents(), (std::vector<json>{levelEvent("Level Start", c.index + 1)}));
    EXPECT_EQ(rig.infoLines(), (std::vector<std::string>{"start level called by " + std::to_string(c.scene)}));
  }
}

// Index 3 is level 4, the last of the cycle, so the win wraps to scene 1 while the index goes on
// to 4.
TEST_F(Loader, FinishingAdvancesTheIndexAndTheCycle) {
  services.prefs().setInt("LEVEL_INDEX", 3);
  boot();
  firstLevel();
  ASSERT_EQ(activeScene(), 4);

  loader().LevelFinished();
  world.frame(0.1f);
  EXPECT_EQ(activeScene(), 1);
  EXPECT_EQ(services.prefs().getInt("LEVEL_INDEX"), 4);
  EXPECT_EQ(loader().levelIndex(), 4);
  // The win is reported with the number of the level just played, the start after it with the new
  // one. The info lines carry scene numbers instead, hence 4, 4, 1.
  EXPECT_EQ(services.appEvents(), (std::vector<json>{levelEvent("Level Start", 4), levelEvent("Achieved Level", 4),
                                                     levelEvent("Level Start", 5)}));
  EXPECT_EQ(infoLines(), (std::vector<std::string>{"start level called by 4", "next level called by 4",
                                                   "start level called by 1"}));
}

// Both operations leave LEVEL_INDEX at 2. The restart is reported before the level's second start,
// under the same number 3.
TEST_F(Loader, RestartReloadsTheSameSceneAndFailingStaysPut) {
  services.prefs().setInt("LEVEL_INDEX", 2);
  boot();
  firstLevel();
  loader().LevelFailed();
  world.frame(0.1f);
  EXPECT_EQ(loads, (std::vector<int>{0, 3}));  // failing loads nothing

  loader().LevelRestart();
  world.frame(0.1f);
  EXPECT_EQ(loads, (std::vector<int>{0, 3, 3}));
  EXPECT_EQ(services.prefs().getInt("LEVEL_INDEX"), 2);
  EXPECT_EQ(services.appEvents(), (std::vector<json>{levelEvent("Level Start", 3), levelEvent("Failed Level", 3),
                                                     levelEvent("Restarted Level", 3), levelEvent("Level Start", 3)}));
  EXPECT_EQ(infoLines(), (std::vector<std::string>{"start level called by 3", "restart level called by 3",
                                                   "start level called by 3"}));
}

// A level that never came is not reported as started, whether it was the first of the run or
// the one after a win; the win itself is still reported.
TEST(LoaderBrokenLevel, ALevelThatCannotBeBuiltIsNotReportedStarted) {
  struct Case {
    int unbuildable;
    std::vector<json> events;
    std::vector<std::string> info;
  };
  const Case cases[] = {
      {1, {}, {}},
      {2, {levelEvent("Level Start", 1), levelEvent("Achieved Level", 1)}, {"start level called by 1", "next level called by 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unbuildable);
    test::FlowRig rig;
    rig.unbuildable = c.unbuildable;
    rig.boot();
    rig.firstLevel();
    // Scene 2 is reached only by winning level 1. When scene 1 is the broken one, the first load
    // has already failed and there is no level to win.
    if (c.unbuildable > 1) {
      rig.loader().LevelFinished();
      rig.world.frame(0.1f);
    }
    // A further second, so that a start reported late would be caught too.
    rig.run(1.0f);
    EXPECT_NE(rig.world.sceneManager().failedLoad(), nullptr);
    EXPECT_EQ(rig.services.appEvents(), c.events);
    EXPECT_EQ(rig.infoLines(), c.info);
  }
}

// The start sequence begins the first cool-down at about 0.5 s, so with adFreq 30 it ends just
// after 30.5 s. Had the request at 10 s restarted it, it would last until 40 s and the check at
// 30.7 s would fail. The request accepted at 40 s ends at 70 s, bracketed by 69.9 and 70.1.
TEST_F(Loader, AdRequestsRespectTheCooldown) {
  adFreq = 30;
  boot();
  firstLevel();
  EXPECT_TRUE(loader().adOnCooldown());  // begun by the start sequence; the level's own request dropped

  runUntil(10);
  loader().LevelFinished();  // its request falls inside the cool-down
  runUntil(30.5);
  EXPECT_TRUE(loader().adOnCooldown());
  runUntil(30.7);
  EXPECT_FALSE(loader().adOnCooldown());  // the dropped request did not start a new one

  runUntil(40);
  loader().LevelFinished();  // accepted: a new 30 s cool-down
  EXPECT_TRUE(loader().adOnCooldown());
  runUntil(69.9);
  EXPECT_TRUE(loader().adOnCooldown());
  runUntil(70.1);
  EXPECT_FALSE(loader().adOnCooldown());
  EXPECT_EQ(loads, (std::vector<int>{0, 1, 2, 3}));  // the cool-down survived the scene loads
}

// Even without a waiting time a request turns the cool-down on, and it takes a frame to turn it
// off again.
TEST_F(Loader, ZeroCooldownEndsOnTheNextFrame) {
  boot();
  firstLevel();
  world.frame(0.1f);
  EXPECT_FALSE(loader().adOnCooldown());
  loader().InterstitialAdShowRequest();
  EXPECT_TRUE(loader().adOnCooldown());
  world.frame(0.1f);
  EXPECT_FALSE(loader().adOnCooldown());
}

TEST_F(Loader, ADuplicateGivesWayBeforeItsFirstFrame) {
  boot();
  world.frame(0.1f);
  // Held before the copy exists, so the later comparison is with the first loader, whichever one
  // instance points to by then.
  SceneLoadController& live = loader();

  auto& copy = world.createObject("Second Loader");
  copy.addComponent<SceneLoadController>();
  // Long enough for the start wait of both loaders to run out, so a surviving copy would have
  // loaded a level and sent a second event.
  run(1.0f);
  EXPECT_EQ(world.find("Second Loader"), nullptr);
  EXPECT_EQ(SceneLoadController::instance.get(), &live);
  EXPECT_EQ(loads, (std::vector<int>{0, 1}));  // only the live loader loaded a level
  EXPECT_EQ(services.appEvents().size(), 1u);
  EXPECT_TRUE(log->contains("Duplicate keys: LEVEL_INDEX!"));
}

// INT_MAX counts as out of range because its level number, index + 1, would overflow. The index 0
// used instead is also written back to the store.
TEST(LoaderSettings, StoredIndexOutOfRangeStartsFromTheFirstLevel) {
  for (int stored : {-3, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(stored);
    test::FlowRig rig;
    rig.services.prefs().setInt("LEVEL_INDEX", stored);
    rig.boot();
    rig.firstLevel();
    EXPECT_EQ(rig.activeScene(), 1);
    EXPECT_EQ(rig.services.prefs().getInt("LEVEL_INDEX"), 0);
    EXPECT_EQ(rig.services.appEvents(), (std::vector<json>{levelEvent("Level Start", 1)}));
    EXPECT_TRUE(rig.log->contains("the saved level index " + std::to_string(stored) + " is out of range"));
  }
}

// kLastIndex is the largest index whose level number still fits an int, as the reported INT_MAX
// shows. A win there loads a level again but leaves the stored index where it is.
TEST_F(Loader, TheIndexStopsAtTheLastLevelNumber) {
  services.prefs().setInt("LEVEL_INDEX", SceneLoadController::kLastIndex);
  boot();
  firstLevel();
  loader().LevelFinished();
  world.frame(0.1f);
  EXPECT_EQ(services.prefs().getInt("LEVEL_INDEX"), SceneLoadController::kLastIndex);
  EXPECT_EQ(services.appEvents().back(), levelEvent("Level Start", INT_MAX));
  EXPECT_TRUE(log->contains("the level index cannot go beyond"));
}

TEST(LoaderSettings, LevelCountsOtherThanTheBuildsAreReportedAndStayInsideIt) {
  struct Case {
    int numlevels, levelScenes, index, scene;
    const char* report;
  };
  // The cycle runs over the smaller of numlevels and the build's level scenes, and a numlevels
  // below 1 counts as 1. So 4 levels with 2 scenes and index 3 give 3 % 2 + 1 = scene 2, and index
  // 5 with numlevels 0 gives 5 % 1 + 1 = scene 1. A scene of -1 means that no level can be loaded.
  const Case cases[] = {
      {0, 4, 5, 1, "numlevels is 0; it must be at least 1"},
      {-2, 4, 0, 1, "numlevels is -2; it must be at least 1"},
      {4, 2, 3, 2, "numlevels is 4 but the build has 2 level scenes"},
      {4, 0, 0, -1, "the build has no level scenes"},
      {4, 5, 4, 1, "numlevels is 4 but the build has 5 level scenes; the levels after 4 are never played"},
      {5, 5, 4, 5, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report ? c.report : "a level count that matches the build");
    test::FlowRig rig;
    rig.numlevels = c.numlevels;
    rig.services.prefs().setInt("LEVEL_INDEX", c.index);
    rig.boot(c.levelScenes);
    rig.firstLevel();
    if (c.report) {
      EXPECT_TRUE(rig.log->contains(c.report));
    } else {
      EXPECT_EQ(rig.log->count(platform::log::Level::Warning) + rig.log->count(platform::log::Level::Error), 0);
    }
    // With no level scenes the boot scene 0 stays the last one loaded.
    EXPECT_EQ(rig.loads.back(), c.scene < 1 ? 0 : c.scene);
    EXPECT_FALSE(rig.log->contains("no scene with build index"));
  }
}

// No frame runs after the component is added, so its start has not happened. Each of the two calls
// logs one error and sends no event.
TEST_F(Loader, CallsBeforeTheStartAreReported) {
  auto& loaderObject = world.createObject("Early");
  auto& early = loaderObject.addComponent<SceneLoadController>();
  early.LevelFinished();
  early.LevelFailed();
  EXPECT_TRUE(services.appEvents().empty());
  EXPECT_EQ(log->count(platform::log::Level::Error), 2);
}

}  // namespace
