// Enemy hives, lone enemies and obstacles from their prefabs, against a crowd.
#include "engine/core/Instantiate.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "tests/support/crowd/CrowdScene.hpp"
#include "track/EnemyCtrl.hpp"
#include "track/EnemyHiveCtrl.hpp"
#include "track/ObstacleCtrl.hpp"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

// Sets hives, single enemies and obstacles from their prefabs against a crowd. Some tests hand a
// climber's collider to a contact handler, which fixes the order and number of contacts; others
// run frames and let the bodies meet. What is compared is mostly the manager's crowd and its game
// over flag, which also decides whether a later hive contact still counts. A spawned prefab must
// carry the requested component, because the result is dereferenced without a check, and hive
// members exist only after the hive has started.
struct OpponentScene : test::CrowdScene {
  template <class T>
  T& spawn(const char* prefab, glm::vec3 at) {
    return *engine::instantiate(loader.prefabAsset(prefab), at, {1, 0, 0, 0}).getComponent<T>();
  }
  // At height 30 the hive is beyond the charge distance of a crowd near the ground, so it stays
  // put until a test makes a contact by hand.
  EnemyHiveCtrl& hive(glm::vec3 at = {0, 30, -0.5f}) { return spawn<EnemyHiveCtrl>("prefabs/hive.json", at); }
  EnemyCtrl& enemy(glm::vec3 at = {0, 30, -0.5f}) { return spawn<EnemyCtrl>("prefabs/enemy.json", at); }
  // Looks the roster up on each call, so an index refers to the crowd as it is now and shifts
  // after a loss. It must be below the current crowd size.
  engine::Collider& collider(int member) { return *roster()[member]->maincol; }
};

TEST(EnemyHiveTest, SpawnsItsMembersOnARingAndShowsTheirNumber) {
  OpponentScene scene;
  EnemyHiveCtrl& hive = scene.hive({2, 30, -0.5f});
  scene.world.frame(0.001f);  // started, before any physics step pulls them in
  ASSERT_EQ(hive.enemyUnits.size(), 8u);
  for (auto& unit : hive.enemyUnits) {
    EXPECT_EQ(unit->transform().parent(), &hive.transform());
    EXPECT_EQ(unit->hive.get(), &hive);
    const glm::vec3 offset = unit->transform().position() - glm::vec3(2, 30, -0.5f);
    EXPECT_NEAR(glm::length(offset), 1, 0.05f);
    EXPECT_NEAR(offset.z, 0, 1e-4f) << "in the plane of the wall";
  }
  EXPECT_EQ(hive.numberUI->getComponent<engine::Label>()->text, "8");
}

TEST(EnemyHiveTest, AHiveOfNoneShowsZeroAndSpawnsNobody) {
  OpponentScene scene;
  EnemyHiveCtrl& hive = scene.hive();
  // Changed before the first frame, because the members are spawned when the hive starts.
  hive.enemycount = 0;
  scene.frame();
  EXPECT_TRUE(hive.enemyUnits.empty());
  EXPECT_EQ(hive.numberUI->getComponent<engine::Label>()->text, "0");
}

// Charging starts once the leader (at y 1) is closer than triggerdist below the starting height.
struct ChargeCase {
  float gap;  // starting height - leader height
  bool charges;
};

class Charges : public ::testing::TestWithParam<ChargeCase> {};

TEST_P(Charges, OnlyWithinTheTriggerDistance) {
  const ChargeCase& c = GetParam();
  OpponentScene scene;
  // The hive stands right of the leader and the enemy left of it, so a charge towards the leader
  // shows as opposite signs of the x speed.
  EnemyHiveCtrl& hive = scene.hive({3, 1 + c.gap, -0.5f});
  hive.enemycount = 0;  // the hive body alone
  EnemyCtrl& enemy = scene.enemy({-3, 1 + c.gap, -0.5f});
  scene.frame(3);
  const glm::vec3 hiveSpeed = hive.getComponent<engine::Rigidbody>()->velocity();
  const glm::vec3 enemySpeed = enemy.Maincol->attachedRigidbody()->velocity();
  EXPECT_EQ(glm::length(hiveSpeed) > 0, c.charges);
  EXPECT_EQ(glm::length(enemySpeed) > 0, c.charges);
  if (c.charges) {
    EXPECT_LT(hiveSpeed.x, 0) << "towards the leader";
    EXPECT_GT(enemySpeed.x, 0) << "towards the leader";
  }
}

// The limit itself is excluded: a gap of 10 stays still and 9.5 charges. At -2 the opponents are
// already below the leader and still charge, so the distance is not taken as an absolute value.
INSTANTIATE_TEST_SUITE_P(Opponents, Charges,
                         ::testing::Values(ChargeCase{10.5f, false}, ChargeCase{10, false}, ChargeCase{9.5f, true},
                                           ChargeCase{-2, true}));

TEST(EnemyHiveTest, TheFirstContactTakesItsNumberOnceAndFellsEveryMember) {
  OpponentScene scene;
  EnemyHiveCtrl& hive = scene.hive();
  scene.crowdOf(20);
  EnemyUnit& first = *hive.enemyUnits[0];
  EnemyUnit& second = *hive.enemyUnits[1];
  first.onCollisionEnter(*second.Maincol);
  EXPECT_FALSE(hive.isDead()) << "touching something that is no climber";
  // The hive takes its eight once, 20 - 8 = 12. If the contact of the second member counted as
  // well, 4 would be left.
  first.onCollisionEnter(scene.collider(5));
  second.onCollisionEnter(scene.collider(3));  // the same physics step
  EXPECT_TRUE(hive.isDead());
  EXPECT_EQ(scene.manager.playercrowd.size(), 12u);
  for (auto& unit : hive.enemyUnits) EXPECT_TRUE(unit->isDead());
  EXPECT_FALSE(hive.numberUI->gameObject().activeSelf());
}

TEST(EnemyHiveTest, AContactWithASmallCrowdLosesTheLevelAndNothingHappensAfterIt) {
  OpponentScene scene;
  EnemyHiveCtrl& hive = scene.hive();
  EnemyHiveCtrl& later = scene.hive({4, 30, -0.5f});
  // Exactly as many climbers as the hive has members, so the contact leaves none and the level is
  // lost.
  scene.crowdOf(8);
  hive.enemyUnits[0]->onCollisionEnter(scene.collider(0));
  EXPECT_TRUE(scene.manager.playercrowd.empty());
  EXPECT_TRUE(scene.manager.gameover);
  // Uses the leader's own collider, since the roster is empty by now and has no index to ask for.
  later.enemyUnits[0]->onCollisionEnter(*scene.leader.maincol);
  EXPECT_FALSE(later.isDead());
}

// Real bodies: the hive charges down onto the crowd and falls at its first touch.
TEST(EnemyHiveTest, ChargesDownOntoTheCrowd) {
  OpponentScene scene;
  EnemyHiveCtrl& hive = scene.hive({0, 4, -0.5f});
  scene.crowdOf(12);
  // The frame limit makes a hive that never arrives fail the check below instead of hanging the
  // test. With 12 climbers, one hive of eight leaves 4.
  for (int f = 0; f < 300 && !hive.isDead(); ++f) scene.frame();
  EXPECT_TRUE(hive.isDead());
  EXPECT_EQ(scene.manager.playercrowd.size(), 4u);
}

// The label rides over the charging hive, and stays where it was once the level is over,
// while the hive itself drifts on.
TEST(EnemyHiveTest, TheLabelStopsWhereItWasWhenTheLevelEnds) {
  OpponentScene scene;
  EnemyHiveCtrl& hive = scene.hive({3, 6, -0.5f});
  hive.enemycount = 0;  // the hive body alone
  scene.frame(20);
  engine::Transform& label = hive.numberUI->transform();
  // A copy, not a reference, so the drift after the end can be measured against it.
  const glm::vec3 charging = hive.transform().position();
  EXPECT_LT(charging.x, 3) << "charging";
  // The label sits one unit along z from the hive's position while the level is running.
  EXPECT_NEAR(glm::length(label.position() - (charging + glm::vec3(0, 0, 1))), 0, 1e-4f);

  // Set directly, so the level ends without any contact that would also change the hive.
  scene.manager.gameover = true;
  const glm::vec3 left = label.position();
  scene.frame(20);
  EXPECT_GT(glm::length(hive.transform().position() - charging), 0.05f) << "the hive drifts on";
  EXPECT_EQ(label.position(), left);
}

TEST(EnemyCtrlTest, TradesItselfForTheClimberItTouches) {
  OpponentScene scene;
  EnemyCtrl& enemy = scene.enemy();
  scene.crowdOf(3);
  // Taken before the contact, to show that precisely the touched climber went and the others kept
  // their order.
  const std::vector<PlayerController*> before = scene.roster();
  enemy.onCollisionEnter(*before[2]->maincol);
  EXPECT_TRUE(enemy.isDead());
  EXPECT_EQ(scene.roster(), (std::vector<PlayerController*>{before[0], before[1]}));
  enemy.onCollisionEnter(scene.collider(0));
  EXPECT_EQ(scene.manager.playercrowd.size(), 2u) << "a fallen enemy takes nobody";
}

TEST(EnemyCtrlTest, TakingTheLeaderHandsTheCrowdToTheNext) {
  OpponentScene scene;
  EnemyCtrl& enemy = scene.enemy();
  scene.crowdOf(3);
  // Remembered as a pointer, because this climber's index drops from 1 to 0 when the leader goes.
  PlayerController* next = scene.roster()[1];
  // The enemy reacts to a trigger entry just as it does to a collision.
  enemy.onTriggerEnter(*scene.leader.maincol);
  EXPECT_TRUE(enemy.isDead());
  ASSERT_EQ(scene.manager.playercrowd.size(), 2u);
  EXPECT_EQ(scene.roster()[0], next);
}

TEST(EnemyCtrlTest, AClimberAlreadyOutOfTheCrowdLeavesItStanding) {
  OpponentScene scene;
  EnemyCtrl& enemy = scene.enemy();
  scene.crowdOf(3);
  PlayerController* gone = scene.roster()[2];
  // The climber leaves the crowd but its collider can still touch things. The enemy must not fall
  // for someone already gone, and the crowd stays at 2.
  gone->Die(false);
  enemy.onCollisionEnter(*gone->maincol);
  EXPECT_FALSE(enemy.isDead());
  EXPECT_EQ(scene.manager.playercrowd.size(), 2u);
}

TEST(ObstacleCtrlTest, RemovesEveryClimberThatEntersAndLosesWithTheLast) {
  OpponentScene scene;
  scene.crowdOf(5);
  // Placed at the height of the crowd, so the climbers' own bodies enter the trigger and no
  // handler is called by hand.
  ObstacleCtrl& obstacle = scene.spawn<ObstacleCtrl>("prefabs/obstacle.json", {0, 1, -0.5f});
  scene.frame(3);
  EXPECT_TRUE(scene.manager.playercrowd.empty());
  EXPECT_TRUE(scene.manager.gameover);
  EXPECT_EQ(scene.screens.count("lose"), 0) << "shown a second later";
  // Unlike an enemy, an obstacle is not used up by what it removes, and a repeated entry leaves it
  // active.
  obstacle.onTriggerEnter(*scene.leader.maincol);  // again, already out
  EXPECT_TRUE(obstacle.gameObject().activeSelf());
}

TEST(ObstacleCtrlTest, StillRemovesClimbersAfterAWin) {
  OpponentScene scene;
  ObstacleCtrl& obstacle = scene.spawn<ObstacleCtrl>("prefabs/obstacle.json", {0, 20, -0.5f});
  EnemyCtrl& enemy = scene.enemy();
  scene.crowdOf(4);
  // Winning comes before the contacts, and they still count, unlike a hive contact after a loss.
  // The obstacle and the enemy take one climber each, 4 - 2 = 2.
  scene.manager.win();
  obstacle.onTriggerEnter(scene.collider(3));
  // The roster has shrunk to three by now, so index 1 is still valid.
  enemy.onTriggerEnter(scene.collider(1));
  EXPECT_EQ(scene.manager.playercrowd.size(), 2u);
  EXPECT_TRUE(enemy.isDead());
}

}  // namespace
