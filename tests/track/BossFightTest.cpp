// The real boss prefab and controller against a crowd: one exchange half-way through each swing.
#include "engine/anim/Animator.hpp"
#include "engine/core/Instantiate.hpp"
#include "tests/support/crowd/CrowdScene.hpp"
#include "track/BossCtrl.hpp"
#include "track/HitBurst.hpp"
#include "track/NormalisedTimeCallback.hpp"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// A crowd scene with the real boss. Its boss member hides the base's Transform of the same name:
// scene.boss is the controller, while climbers made by the base are still given the base's
// transform.
struct BossScene : test::CrowdScene {
  BossCtrl& boss;
  engine::Animator& bossAnim;
  explicit BossScene(const char* controller = nullptr)
      : boss(*engine::instantiate(loader.prefabAsset("prefabs/boss.json"), {0, kTop + 1.4f, 6}, {1, 0, 0, 0})
                  .getComponent<BossCtrl>()),
        bossAnim(*boss.anim) {
    // A test can swap in its own state machine as JSON; null keeps the prefab's.
    if (controller) bossAnim.setController(engine::AnimatorController::parse(json::parse(controller), "test.json", "assets"));
  }
  // Seconds of play after the first attack; each swing of the boss lasts one second.
  void fight(float seconds) {
    boss.attack();
    // Frames are 0.02 s, so 6 s gives 300.
    frame(static_cast<int>(seconds / 0.02f));
  }
};

// Each exchange costs the crowd killperhit climbers and the boss one hp, so the boss falls when
// crowd > hp * killperhit. With 3, 2, 7 three blows leave 7 - 6 = 1 climber. With 3, 2, 6 the
// third blow takes the last two climbers, and the boss keeps its last hp.
struct FightCase {
  int hp, killperhit, crowd;
  int survivors;
  bool won;
  int hpLeft;
  const char* bossState;
};

class Fights : public ::testing::TestWithParam<FightCase> {};

TEST_P(Fights, EndInAWinExactlyWhenTheCrowdOutnumbersTheBlows) {
  const FightCase& c = GetParam();
  BossScene scene;
  scene.boss.hp = c.hp;
  scene.boss.killperhit = c.killperhit;
  scene.crowdOf(c.crowd);
  ASSERT_EQ(scene.manager.playercrowd.size(), static_cast<std::size_t>(c.crowd));
  // With 3 hp the last blow lands at 2.5 s and the win screen follows 2 s later, at 4.5 s, so 6 s
  // covers the longest win here.
  scene.fight(6);
  EXPECT_EQ(static_cast<int>(scene.manager.playercrowd.size()), c.survivors);
  EXPECT_TRUE(scene.manager.gameover);
  EXPECT_EQ(scene.screens.count("win"), c.won ? 1 : 0);
  EXPECT_EQ(scene.screens.count("lose"), c.won ? 0 : 1);
  EXPECT_EQ(scene.boss.hp, c.hpLeft);
  EXPECT_EQ(scene.bossAnim.currentState().name, c.bossState);
}

INSTANTIATE_TEST_SUITE_P(BossCtrl, Fights,
                         ::testing::Values(FightCase{3, 1, 10, 7, true, 0, "die"},  //
                                           FightCase{3, 1, 4, 1, true, 0, "die"},   //
                                           FightCase{3, 1, 3, 0, false, 1, "idle"},
                                           FightCase{3, 2, 7, 1, true, 0, "die"},  //
                                           FightCase{3, 2, 6, 0, false, 1, "idle"},
                                           FightCase{1, 1, 1, 0, false, 1, "idle"}));

TEST(BossFightTest, OneExchangeHalfWayThroughEachSwing) {
  BossScene scene;
  scene.crowdOf(10);
  scene.boss.attack();
  std::vector<int> sizes;
  // 120 frames are 2.4 s: the blows at 0.5 s and 1.5 s fall inside, the third, due at 2.5 s, does
  // not. Only changes of size are kept.
  for (int f = 0; f < 120; ++f) {
    scene.frame();
    const int n = static_cast<int>(scene.manager.playercrowd.size());
    if (sizes.empty() || sizes.back() != n) sizes.push_back(n);
  }
  EXPECT_EQ(sizes, (std::vector<int>{10, 9, 8})) << "two swings in 2.4 s";
  EXPECT_EQ(scene.boss.hp, 1);
  EXPECT_FALSE(scene.manager.gameover);
  scene.boss.attack();  // later climbers arriving do not restart the swing
  scene.frame(50);
  EXPECT_EQ(scene.manager.playercrowd.size(), 7u);
  EXPECT_EQ(scene.screens.count("win"), 0) << "the pass screen comes 2 s after the win";
  // The third blow, at 2.5 s, won the fight. The 50 frames ended at 3.4 s, before the screen is
  // due at 4.5 s; these 100 reach 5.4 s.
  scene.frame(100);
  EXPECT_EQ(scene.screens.count("win"), 1);
}

// The attack state here repeats but has no NormalisedTimeCallback, so 5 s of swings change neither
// side; 3 is the hp the boss starts with.
TEST(BossFightTest, WithoutAHookedStateNoBlowLands) {
  BossScene scene(R"({"parameters": [{"name": "attack", "type": "trigger"}],
    "states": [{"name": "idle", "loop": true}, {"name": "attack"}],
    "transitions": [{"from": "idle", "to": "attack", "conditions": [{"trigger": "attack"}]},
                    {"from": "attack", "to": "attack", "exitTime": 1}]})");
  scene.crowdOf(5);
  scene.fight(5);
  EXPECT_EQ(scene.manager.playercrowd.size(), 5u);
  EXPECT_EQ(scene.boss.hp, 3);
}

TEST(BossFightTest, TwoHookedStatesInOneSwingLandTwoBlows) {
  BossScene scene(R"({"parameters": [{"name": "attack", "type": "trigger"}],
    "states": [{"name": "idle", "loop": true}, {"name": "left", "behaviours": [{"type": "NormalisedTimeCallback"}]},
               {"name": "right", "behaviours": [{"type": "NormalisedTimeCallback"}]}],
    "transitions": [{"from": "idle", "to": "left", "conditions": [{"trigger": "attack"}]},
                    {"from": "left", "to": "right", "exitTime": 1}, {"from": "right", "to": "left", "exitTime": 1}]})");
  // Enough hp and climbers that two blows end nothing: 20 - 2 = 18 and 10 - 2 = 8.
  scene.boss.hp = 10;
  scene.crowdOf(20);
  scene.fight(2.1f);  // one swing: left, then right
  EXPECT_EQ(scene.manager.playercrowd.size(), 18u);
  EXPECT_EQ(scene.boss.hp, 8);
}

}  // namespace

namespace {

// Looks at root objects only; a burst parented to another object would not be counted.
int bursts(engine::World& world) {
  int n = 0;
  for (engine::GameObject* root : world.roots()) n += root->getComponent<HitBurst>() != nullptr;
  return n;
}

// The player sees what the boss will still take, blow by blow, down to 0 as it falls.
TEST(BossStrength, TheLabelCountsDownTheClimbersTheBossWillStillTake) {
  BossScene scene;
  // The label shows hp * killperhit: 3 * 2 = 6, then 4, 2 and 0. Ten climbers outlast those six,
  // so the count gets down to 0.
  scene.boss.hp = 3;
  scene.boss.killperhit = 2;
  scene.crowdOf(10);
  const engine::Label& label = *scene.boss.strengthlabel;
  scene.frame();
  EXPECT_EQ(label.text, "6");
  std::vector<std::string> shown{label.text};
  bool burstSeen = false;
  scene.boss.attack();
  for (int i = 0; i < 300; ++i) {
    scene.frame();
    if (label.text != shown.back()) shown.push_back(label.text);
    // Latched, since a burst is expected to be gone again by the end of the loop.
    burstSeen = burstSeen || bursts(scene.world) > 0;
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"6", "4", "2", "0"}));
  EXPECT_TRUE(burstSeen) << "each blow shows where it landed";
  EXPECT_EQ(bursts(scene.world), 0) << "and the burst goes again";
}

}  // namespace
