// The crowd roster: spawning, removal from the end and in particular, leadership handover with
// its weights, the crowding pull, labels, the camera glide and the level outcome with its screens.
#include "engine/anim/Animator.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "tests/support/crowd/CrowdScene.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Rigidbody;

// Checks the crowd roster in a ready-made scene whose leader is the first member of playercrowd.
// Copies are spawned at once but join the roster in their own first frame, while removals take
// effect within the call. That is why many tests take a snapshot with roster(), act, and run a
// frame before they compare. Losing the last member or winning sets gameover at once, and the
// matching screen follows after a delay, so the screen checks run the clock past it. Frames are
// 0.02 s long.
struct GameManagerTest : ::testing::Test {
  test::CrowdScene scene;
  GameManager& manager = scene.manager;
  PlayerController& leader = scene.leader;

  // Roster positions of the members now in the roster, as indices into `before`.
  static std::vector<int> survivors(const std::vector<PlayerController*>& before, const std::vector<PlayerController*>& now) {
    std::vector<int> out;
    // Members that are not in before come out as before.size(), which no expected list contains,
    // so a stranger in the roster fails the comparison.
    for (PlayerController* m : now) out.push_back(int(std::find(before.begin(), before.end(), m) - before.begin()));
    return out;
  }
  float runFor(float seconds) {
    // Adding a half rounds to the nearest whole frame, so 0.9 s gives 45 frames even if the float
    // division falls just short of 45.
    scene.frame(int(seconds / 0.02f + 0.5f));
    return engine::Time::time();
  }
};

TEST_F(GameManagerTest, AddToPlayerSpawnsCopiesBesideTheLeaderThatJoinBeforeTheirFirstFrame) {
  scene.crowdOf(5);
  // Position, mass and drag are read before the spawn, so the copies are compared with the leader
  // as it was at that moment.
  const glm::vec3 spot = leader.transform().position();
  const float mass = leader.body()->mass(), drag = leader.body()->drag();
  const std::size_t objects = scene.world.objectCount();
  manager.addtoplayer(3);
  EXPECT_EQ(manager.playercrowd.size(), 5u) << "copies join at their own start";
  std::vector<glm::vec3> spawned;
  for (engine::GameObject* root : scene.world.roots())
    if (root->getComponent<PlayerController>() && root->name.starts_with("Climber(Clone)")) spawned.push_back(root->transform().position());
  // crowdOf(5) made four copies of its own under the same name. The three new ones come after them
  // in the list of roots, hence the loop from 4.
  ASSERT_EQ(spawned.size(), 3u + 4u);
  for (std::size_t i = 4; i < spawned.size(); ++i) {
    EXPECT_NEAR(glm::distance(spawned[i], spot), 0.01f, 1e-5);
    EXPECT_FLOAT_EQ(spawned[i].z, spot.z);
  }
  EXPECT_GT(scene.world.objectCount(), objects);
  scene.frame();
  ASSERT_EQ(manager.playercrowd.size(), 8u);
  for (int i = 0; i < 3; ++i) {
    // The joined copies stand behind the five earlier members, in the order they were spawned, and
    // their name numbers start again at 0 with this call. Each weighs a thousandth of the leader
    // and has a hundredth of its drag.
    PlayerController& copy = *manager.playercrowd[5 + i];
    EXPECT_EQ(copy.gameObject().name, "Climber(Clone)" + std::to_string(i));
    EXPECT_FLOAT_EQ(copy.body()->mass(), mass / 1000);
    EXPECT_FLOAT_EQ(copy.body()->drag(), drag / 100);
    EXPECT_EQ(copy.camc.get(), &scene.input);
    EXPECT_NE(copy.character.get(), leader.character.get()) << "a copy has its own body";
  }
}

// Positions are read before any frame runs, so they are the spawn points themselves and physics
// has not yet pushed the copies apart.
TEST_F(GameManagerTest, ABigSpawnSpreadsOverADiscInsteadOfOnePoint) {
  scene.crowdOf(1);
  const glm::vec3 spot = leader.transform().position();
  manager.addtoplayer(200);
  std::vector<glm::vec3> spawned;
  for (engine::GameObject* root : scene.world.roots())
    if (root->name.starts_with("Climber(Clone)")) spawned.push_back(root->transform().position());
  ASSERT_EQ(spawned.size(), 200u);
  int close = 0, overlapping = 0;
  for (std::size_t i = 0; i < spawned.size(); ++i) {
    close += glm::distance(spawned[i], spot) < 0.011f;
    EXPECT_FLOAT_EQ(spawned[i].z, spot.z);
    // Compares each pair once. 200 copies make 200 * 199 / 2 = 19900 pairs, and fewer than a tenth
    // of them, 1990, may be closer than 0.25.
    for (std::size_t j = i + 1; j < spawned.size(); ++j) overlapping += glm::distance(spawned[i], spawned[j]) < 0.25f;
  }
  EXPECT_EQ(close, GameManager::kCloseCopies) << "the first copies still appear right beside the leader";
  EXPECT_LT(overlapping, 200 * 199 / 2 / 10) << "far fewer touching pairs than a pile at one point";
}

// The press is held from before the spawn, so the copies never see it begin. They must still be
// climbing once they have joined.
TEST_F(GameManagerTest, AddToPlayerWhilePressingStartsCopiesClimbing) {
  scene.pointer.press(270);
  scene.frame(2);
  manager.addtoplayer(2);
  scene.frame(2);
  for (PlayerController* m : scene.roster()) EXPECT_EQ(m->character->anim->currentState().name, "climb");
}

// The object count is checked as well as the roster, so a copy that was spawned but never joined
// would be noticed.
TEST_F(GameManagerTest, AddToPlayerWithNothingToAddDoesNothing) {
  scene.crowdOf(2);
  const std::size_t objects = scene.world.objectCount();
  for (int n : {0, -2}) {
    manager.addtoplayer(n);
    scene.frame();
    EXPECT_EQ(manager.playercrowd.size(), 2u) << n;
    EXPECT_EQ(scene.world.objectCount(), objects) << n;
  }
}

TEST(GameManagerCases, RemoveFromPlayerKillsFromTheEnd) {
  struct Case {
    const char* name;
    int members, num;
    bool afterWin;
    std::vector<int> left;  // roster positions that survive
    int loses;
  };
  // Removal goes from the back, so position 0, the leader, is the last to go. While playing, a
  // number larger than the crowd empties it and loses the level once. After a win one member is
  // kept: 3 members less 5 leaves position 0. Zero and negative numbers remove nobody.
  const Case cases[] = {
      {"three of five", 5, 3, false, {0, 1}, 0},
      {"more than there are, while playing", 4, 10, false, {}, 1},
      {"after a win the last one stays", 3, 5, true, {0}, 0},
      {"nothing", 3, 0, false, {0, 1, 2}, 0},
      {"negative", 3, -4, false, {0, 1, 2}, 0},
  };
  for (const Case& c : cases) {
    test::CrowdScene s;
    s.crowdOf(c.members);
    if (c.afterWin) s.manager.win();
    // Taken before the removal, since dead members leave the roster but their objects are still
    // looked at below.
    const auto before = s.roster();
    s.manager.removefromplayer(c.num, false);
    EXPECT_EQ(GameManagerTest::survivors(before, s.roster()), c.left) << c.name;
    // Dying turns the body into a ragdoll, which switches its animator off; survivors keep theirs
    // on.
    for (std::size_t i = c.left.size(); i < before.size(); ++i) EXPECT_TRUE(!before[i]->character->anim->enabled()) << c.name << " " << i;
    for (int i : c.left) EXPECT_TRUE(before[std::size_t(i)]->character->anim->enabled()) << c.name << " " << i;
    // A win has already set gameover, so it is expected there even though a member is left.
    EXPECT_EQ(s.manager.gameover, c.afterWin || c.left.empty()) << c.name;
    // 60 frames are 1.2 s, past the one second before the fail screen.
    s.frame(60);
    EXPECT_EQ(s.screens.count("lose"), c.loses) << c.name;
  }
}

// The result tells whether the member was in the roster. Removing one that is already dead returns
// false and leaves the count alone: of 3 members one dies first, and the size stays 2.
TEST(GameManagerCases, RemoveParticular) {
  struct Case {
    const char* name;
    int members;
    int victim;  // roster position; -1: a member that already died
    bool result;
    std::size_t size;
    bool lost;
  };
  const Case cases[] = {
      {"a follower", 3, 2, true, 2, false},
      {"the leader", 3, 0, true, 2, false},
      {"the only member", 1, 0, true, 0, true},
      {"already dead", 3, -1, false, 2, false},
  };
  for (const Case& c : cases) {
    test::CrowdScene s;
    s.crowdOf(c.members);
    const auto before = s.roster();
    // The max keeps -1 from being used as an index; the real victim for that case is chosen just
    // below.
    PlayerController* victim = before[std::size_t(std::max(c.victim, 0))];
    if (c.victim < 0) {
      victim = before.back();
      s.manager.removefromplayer(1, false);
    }
    EXPECT_EQ(s.manager.removeparticular(victim), c.result) << c.name;
    EXPECT_EQ(s.manager.playercrowd.size(), c.size) << c.name;
    EXPECT_EQ(s.manager.gameover, c.lost) << c.name;
  }
}

TEST_F(GameManagerTest, RemoveParticularOfNobodyChangesNothing) {
  scene.crowdOf(2);
  EXPECT_FALSE(manager.removeparticular(nullptr));
  EXPECT_EQ(manager.playercrowd.size(), 2u);
}

// Three ways for a leader to go must end in the same handover: by the manager, by its own death,
// and by destruction of its object.
TEST(GameManagerCases, NewLeaderTakesTheLeadersWeightAndSteering) {
  struct Case {
    const char* name;
    std::function<void(test::CrowdScene&, PlayerController&)> takeLeader;
  };
  const Case cases[] = {
      {"removeparticular", [](test::CrowdScene& s, PlayerController& l) { s.manager.removeparticular(&l); }},
      {"dies by itself", [](test::CrowdScene&, PlayerController& l) { l.Die(true); }},
      {"object destroyed", [](test::CrowdScene& s, PlayerController& l) { s.world.destroy(l.gameObject()); }},
  };
  for (const Case& c : cases) {
    test::CrowdScene s;
    s.crowdOf(3);
    auto& other = s.world.createObject("Other input").addComponent<InputController>();
    const auto before = s.roster();
    before[1]->camc = other;  // the steering follows the new leader's
    // Measured while it is still a follower. On taking over, its mass is multiplied by 1000 and
    // its drag by 100, which undoes the division made when it was spawned as a copy.
    const float mass = before[1]->body()->mass(), drag = before[1]->body()->drag();
    c.takeLeader(s, s.leader);
    // The handover is checked only after a frame, so that a leader whose object was destroyed has
    // left the roster as well.
    s.frame();
    ASSERT_EQ(s.roster(), (std::vector<PlayerController*>{before[1], before[2]})) << c.name;
    EXPECT_FLOAT_EQ(before[1]->body()->mass(), mass * 1000) << c.name;
    EXPECT_FLOAT_EQ(before[1]->body()->drag(), drag * 100) << c.name;
    EXPECT_FLOAT_EQ(before[2]->body()->mass(), mass) << c.name << ": followers keep their weight";
    EXPECT_EQ(before[2]->camc.get(), &other) << c.name;
    EXPECT_FALSE(s.manager.gameover) << c.name;
  }
}

// A gate and a lone enemy in the same physics step: the leader is gone before its copies join,
// and the copies carry on, the first of them leading with the leader's weight.
TEST_F(GameManagerTest, CopiesOnTheirWayInOutliveALeaderThatDiesMeanwhile) {
  scene.frame();
  const float mass = leader.body()->mass();
  manager.addtoplayer(3);
  // The roster is empty now, but three copies are still waiting to join, so this must not count as
  // losing the last member.
  manager.removeparticular(&leader);
  EXPECT_FALSE(manager.gameover);
  scene.frame();
  ASSERT_EQ(manager.playercrowd.size(), 3u);
  EXPECT_FALSE(manager.gameover);
  // The dead leader's mass was noted beforehand. The first copy to join gets all of it, the others
  // keep a thousandth.
  EXPECT_FLOAT_EQ(manager.playercrowd.front()->body()->mass(), mass);
  EXPECT_FLOAT_EQ(manager.playercrowd.back()->body()->mass(), mass / 1000);
  // Long enough for a fail screen wrongly scheduled in the empty moment to appear.
  scene.frame(60);
  EXPECT_EQ(scene.screens.count("lose"), 0);
}

// Destroying the object goes round the manager's own removal calls and must still lose the level.
// With nobody left, adding finds no leader to copy and removing finds no member, and neither may
// lose a second time.
TEST_F(GameManagerTest, LastMemberDestroyedLosesTheLevel) {
  scene.frame();
  scene.world.destroy(leader.gameObject());
  scene.frame();
  EXPECT_TRUE(manager.playercrowd.empty());
  EXPECT_TRUE(manager.gameover);
  EXPECT_EQ(manager.primarytarget(), nullptr);
  manager.addtoplayer(3);
  manager.removefromplayer(3, true);
  scene.frame(60);
  EXPECT_EQ(scene.screens.count("lose"), 1);
}

// The pass screen is looked for at about 1.92 s and again at 2.12 s, either side of the two second
// delay. The 0.03 s tolerance allows for the delay ending between two frames.
TEST_F(GameManagerTest, WinPlaysEveryWinAnimationAndShowsThePassScreenTwoSecondsLater) {
  scene.crowdOf(4);
  const float at = engine::Time::time();
  manager.win();
  EXPECT_TRUE(manager.gameover);
  EXPECT_EQ(scene.screens.count("deactivateprogressbar"), 1);
  scene.frame();
  for (PlayerController* m : scene.roster()) EXPECT_EQ(m->character->anim->currentState().name, "win");
  runFor(1.9f);
  EXPECT_EQ(scene.screens.count("win"), 0);
  runFor(0.2f);
  ASSERT_EQ(scene.screens.count("win"), 1);
  EXPECT_NEAR(scene.screens.find("win")->time - at, 2, 0.03);
  EXPECT_TRUE(scene.label.gameObject().activeSelf()) << "the count stays";
  EXPECT_EQ(scene.screens.count("lose"), 0);
}

// Label and bar go within the call that removes the last member. Only the screen waits, absent at
// 0.9 s and shown by 1.1 s.
TEST_F(GameManagerTest, LoseHidesLabelAndBarAndShowsTheFailScreenOneSecondLater) {
  scene.crowdOf(2);
  const float at = engine::Time::time();
  manager.removefromplayer(2, false);
  EXPECT_FALSE(scene.label.gameObject().activeSelf());
  EXPECT_EQ(scene.screens.count("deactivateprogressbar"), 1);
  runFor(0.9f);
  EXPECT_EQ(scene.screens.count("lose"), 0);
  runFor(0.2f);
  ASSERT_EQ(scene.screens.count("lose"), 1);
  EXPECT_NEAR(scene.screens.find("lose")->time - at, 1, 0.03);
}

TEST_F(GameManagerTest, CountLabelFollowsTheLeaderAndShowsTheCount) {
  scene.crowdOf(6);
  scene.frame();
  EXPECT_EQ(scene.labelText.text, "6");
  EXPECT_EQ(scene.label.transform().position(), leader.transform().position() + glm::vec3(0, 0, 1));
  manager.removeparticular(&leader);
  // After the leader's removal the front of the roster is the new leader, and the label moves to
  // it in the next frame.
  PlayerController& next = *manager.playercrowd.front();
  scene.frame();
  EXPECT_EQ(scene.labelText.text, "5");
  EXPECT_EQ(scene.label.transform().position(), next.transform().position() + glm::vec3(0, 0, 1));
  manager.reachedTop();
  scene.frame();
  // Once the top is reached the label floats 4 units higher above the leader.
  EXPECT_EQ(scene.label.transform().position(), next.transform().position() + glm::vec3(0, 4, 1));
}

TEST_F(GameManagerTest, ProgressBarFillsAsTheLeaderClimbs) {
  scene.frame();
  EXPECT_NEAR(scene.progressbar.fillAmount(), 0, 1e-5);
  // Progress runs from the leader's starting height 1 to kTop, so the average of the two is half
  // the bar.
  leader.transform().setPosition({0, (1 + test::CrowdScene::kTop) / 2, -0.5f});
  scene.frame();
  EXPECT_NEAR(scene.progressbar.fillAmount(), 0.5f, 1e-3);
}

TEST_F(GameManagerTest, CrowdingPullsFollowersButNotTheLeaderNorClimbedOver) {
  manager.crowdingforce = 2;
  scene.crowdOf(3);
  const auto crowd = scene.roster();
  // The followers stand 3 units to either side, so a pull towards the leader has only an x part.
  // The one marked climbover would be pulled the other way if it were not left out.
  crowd[1]->transform().setPosition(leader.transform().position() + glm::vec3(3, 0, 0));
  crowd[2]->transform().setPosition(leader.transform().position() + glm::vec3(-3, 0, 0));
  crowd[2]->climbover = true;
  // Clears what earlier frames left behind, so the velocities read below come from a single step.
  for (PlayerController* m : crowd) m->body()->setVelocity(glm::vec3(0));
  scene.frame();
  const float expected = 2 / crowd[1]->body()->mass() * 0.02f;  // one step of force / mass, before drag
  // Negative because the follower stands on the +x side. The 5% margin covers the drag that the
  // expected value leaves out.
  EXPECT_NEAR(crowd[1]->body()->velocity().x, -expected, expected * 0.05f);
  EXPECT_NEAR(crowd[1]->body()->velocity().y, 0, 1e-4);
  EXPECT_EQ(crowd[2]->body()->velocity(), glm::vec3(0));
  EXPECT_EQ(leader.body()->velocity(), glm::vec3(0));
}

TEST_F(GameManagerTest, CameraGlidesToTheVantagePoseAfterTheTop) {
  scene.frame();
  const glm::vec3 start = scene.camera.position();
  const glm::vec3 vantage = manager.transform().position();
  manager.reachedTop();
  scene.frame();
  // Each frame covers this share of the distance still left, so the camera slows as it nears the
  // manager's own pose, which serves as the vantage point.
  const float f = 0.02f * manager.camlerprate;
  const glm::vec3 expected = start + (vantage - start) * f;
  EXPECT_NEAR(glm::distance(scene.camera.position(), expected), 0, 1e-4);
  scene.frame(2999);
  // 1 + 2999 frames each leave 1 - f of the distance, so (1 - f) to the power 3000 of the first
  // distance remains. Comparing with that remainder catches a jump to the end as well as a glide
  // that stalls.
  const float left = std::pow(1 - f, 3000.0f) * glm::distance(start, vantage);
  EXPECT_NEAR(glm::distance(scene.camera.position(), vantage), left, left * 0.01f) << "a steady glide";
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::abs(glm::dot(scene.camera.rotation(), manager.transform().rotation())), 1, 1e-4);
}

TEST_F(GameManagerTest, DebugKeysAddAndRemoveTen) {
  scene.crowdOf(12);
  scene.pointer.tap(engine::Key::Z);
  // One frame to read the key and one for the ten copies to join. Removal needs no joining, so a
  // single frame is enough after X.
  scene.frame(2);
  EXPECT_EQ(manager.playercrowd.size(), 22u);
  scene.pointer.tap(engine::Key::X);
  scene.frame();
  EXPECT_EQ(manager.playercrowd.size(), 12u);
}

TEST_F(GameManagerTest, SecondManagerGivesWay) {
  // A Ref turns false when its object is destroyed, which lets the test ask about the object after
  // it has gone.
  engine::Ref<engine::GameObject> extra = scene.world.createObject("Second manager");
  extra->addComponent<GameManager>();
  // The first manager stays the live one from the moment the second is added, before any frame has
  // run.
  EXPECT_EQ(GameManager::live(), &manager);
  scene.frame();
  EXPECT_FALSE(extra) << "its object is gone";
  EXPECT_EQ(GameManager::live(), &manager);
}

}  // namespace
