// The character body of the real climber prefab: animated start, ragdoll switch, throw-off
// impulses and the named triggers.
#include "engine/anim/Animator.hpp"
#include "engine/core/Instantiate.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "game/CharacterCtrl.hpp"
#include "game/RagdollRetirement.hpp"
#include "tests/support/crowd/CrowdScene.hpp"
#include "track/EnemyCtrl.hpp"

#include <gtest/gtest.h>

namespace {

using engine::Rigidbody;

struct PartState {
  bool trigger, kinematic, gravity;
  friend bool operator==(const PartState&, const PartState&) = default;
};

std::vector<PartState> partsOf(const CharacterCtrl& c) {
  std::vector<PartState> out;
  for (auto& p : c.bodyparts) {
    Rigidbody* rb = p->attachedRigidbody();
    out.push_back({p->isTrigger(), rb->isKinematic(), rb->useGravity()});
  }
  return out;
}

struct CharacterCtrlTest : ::testing::Test {
  test::CrowdScene scene;
  CharacterCtrl& character = *scene.leader.character;
};

TEST_F(CharacterCtrlTest, StartsAnimatedAndSwitchesToRagdollAndBack) {
  scene.frame();
  ASSERT_EQ(character.bodyparts.size(), 7u);
  const std::vector<PartState> animated(7, {true, true, false});
  EXPECT_EQ(partsOf(character), animated);
  EXPECT_TRUE(character.anim->enabled());

  character.activateRagdoll(true);
  EXPECT_EQ(partsOf(character), std::vector<PartState>(7, {false, false, true}));
  EXPECT_FALSE(character.anim->enabled());

  character.activateRagdoll(false);
  EXPECT_EQ(partsOf(character), animated);
  EXPECT_TRUE(character.anim->enabled());
}

TEST(CharacterCtrlCases, ThrowOffImpulseDependsOnKindAndFacing) {
  struct Case {
    glm::vec3 facingEuler;
    bool hard;
    glm::vec3 impulse;
  };
  const Case cases[] = {
      {{0, 0, 0}, false, {0, 0, -10}},
      {{0, 0, 0}, true, {0, 100, -100}},
      {{0, -90, 0}, true, {100, 100, 0}},  // facing -X
  };
  for (const Case& c : cases) {
    test::CrowdScene s;
    s.leader.transform().setRotation(engine::eulerDegrees(c.facingEuler));
    s.frame();
    CharacterCtrl& ch = *s.leader.character;
    Rigidbody& part0 = *ch.bodyparts[0]->attachedRigidbody();
    ch.throwoff(c.hard);
    const glm::vec3 momentum = part0.velocity() * part0.mass();
    EXPECT_NEAR(momentum.x, c.impulse.x, 1e-3) << c.hard;
    EXPECT_NEAR(momentum.y, c.impulse.y, 1e-3) << c.hard;
    EXPECT_NEAR(momentum.z, c.impulse.z, 1e-3) << c.hard;
    EXPECT_FALSE(ch.anim->enabled());
  }
}

TEST_F(CharacterCtrlTest, ThrownOffBodyFallsAwayFromTheWall) {
  scene.frame();
  const glm::vec3 before = character.bodyparts[0]->transform().position();
  character.throwoff(false);
  scene.frame(50);
  const glm::vec3 after = character.bodyparts[0]->transform().position();
  EXPECT_LT(after.z, before.z - 0.5f) << "pushed back towards the camera";
  EXPECT_LT(after.y, before.y - 3) << "falls under gravity";
}

// The parts leave once no camera can show them: soon without a camera, later when out of view.
TEST_F(CharacterCtrlTest, ThrownOffPartsLeaveOnceOutOfSight) {
  for (bool withCamera : {true, false}) {
    test::CrowdScene s;
    CharacterCtrl& c = *s.leader.character;
    s.camera.gameObject().setActive(withCamera);
    s.frame();
    engine::GameObject& pelvis = c.bodyparts[0]->gameObject();
    c.throwoff(false);
    int frames = 0;
    while (pelvis.activeSelf() && frames < 500) s.frame(), ++frames;
    const float seconds = frames * engine::Time::kFixedDeltaTime;
    EXPECT_FALSE(pelvis.activeSelf()) << "camera " << withCamera;
    if (!withCamera) {
      EXPECT_NEAR(seconds, RagdollRetirement::kCheckSeconds, 0.03f);
      continue;
    }
    EXPECT_GT(seconds, 0.4f) << "seen falling first";
    auto* camera = s.camera.gameObject().getComponent<engine::Camera>();
    for (auto& part : c.bodyparts)
      EXPECT_FALSE(camera->mayShow(part->transform().position(), 0.5f)) << part->gameObject().name << " left in sight";
  }
}

// A lone enemy's body at `at`, with the camera looking at it.
struct LandingScene : test::CrowdScene {
  CharacterCtrl& body;

  explicit LandingScene(glm::vec3 at)
      : body(*engine::instantiate(loader.prefabAsset("prefabs/enemy.json"), at, {1, 0, 0, 0}).getComponent<CharacterCtrl>()) {
    body.getComponent<EnemyCtrl>()->setEnabled(false);
    follower.setEnabled(false);
    camera.setPosition(at + glm::vec3(0, 0, -10));
    frame();
  }
  // Thrown off and caught at once where it was, as if it had landed on something.
  void throwAndCatch() {
    body.throwoff(false);
    for (auto& part : body.bodyparts) part->attachedRigidbody()->setKinematic(true);
  }
  bool shown() const { return body.bodyparts[0]->gameObject().activeSelf(); }
};

// A fallen body lies in view as long as play goes on near it; once it rests far from the
// crowd it goes, even in view.
TEST(RagdollRetirementTest, ABodyInViewStaysUnlessItRestsAwayFromThePlay) {
  struct Case {
    float fromLeader;
    bool stays;
  };
  for (const Case& c : {Case{3, true}, Case{RagdollRetirement::kPlayReach + 10, false}}) {
    LandingScene s({c.fromLeader, 1, -0.5f});
    s.throwAndCatch();
    s.frame(static_cast<int>(6 / engine::Time::kFixedDeltaTime));
    EXPECT_EQ(s.shown(), c.stays) << c.fromLeader;
    auto* camera = s.camera.gameObject().getComponent<engine::Camera>();
    EXPECT_TRUE(camera->mayShow(s.body.bodyparts[0]->transform().position(), 0)) << "landed in view";
  }
}

// Past the cap the oldest body goes at once, wherever it lies.
TEST(RagdollRetirementTest, TheOldestGoesFirstPastTheCap) {
  LandingScene s({3, 1, -0.5f});
  std::vector<CharacterCtrl*> bodies{&s.body};
  for (int i = 1; i <= RagdollRetirement::kMaxLive; ++i)
    bodies.push_back(engine::instantiate(s.body.gameObject(), {3, 1.0f + i, -0.5f}, {1, 0, 0, 0}).getComponent<CharacterCtrl>());
  s.frame();
  for (CharacterCtrl* b : bodies) b->throwoff(false);  // all still in view
  EXPECT_FALSE(bodies.front()->bodyparts[0]->gameObject().activeSelf());
  EXPECT_TRUE(bodies[1]->bodyparts[0]->gameObject().activeSelf());
  EXPECT_TRUE(bodies.back()->bodyparts[0]->gameObject().activeSelf());
}

TEST(CharacterCtrlCases, OperationsFireTheirTriggers) {
  struct Case {
    void (CharacterCtrl::*op)();
    const char* state;
  };
  // From the climbing state each trigger leads to its own state; hang() fires "idle".
  const Case cases[] = {{&CharacterCtrl::hang, "idle"}, {&CharacterCtrl::lift, "lift"},
                        {&CharacterCtrl::attack, "attack"}, {&CharacterCtrl::win, "win"}};
  for (const Case& c : cases) {
    test::CrowdScene s;
    CharacterCtrl& ch = *s.leader.character;
    s.frame();
    ch.climb();
    s.frame();
    ASSERT_EQ(ch.anim->currentState().name, "climb");
    (ch.*c.op)();
    s.frame();
    EXPECT_EQ(ch.anim->currentState().name, c.state);
  }
}

}  // namespace

namespace {

// A body thrown at the camera would fill the picture: it goes as it enters the near band.
TEST(RagdollRetirementTest, ABodyInTheCamerasNearBandGoesAtOnce) {
  for (const float ahead : {RagdollRetirement::kNearBand - 2, RagdollRetirement::kNearBand + 3}) {
    const glm::vec3 at{3, 1, -0.5f};
    LandingScene s(at);
    s.camera.setPosition(at - glm::vec3(0, 0, ahead));
    s.throwAndCatch();
    s.frame(2);
    EXPECT_EQ(s.shown(), ahead > RagdollRetirement::kNearBand) << ahead << " units ahead";
  }
}

}  // namespace
