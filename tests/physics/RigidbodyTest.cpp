#include "PhysicsFixture.hpp"
#include "engine/core/Ref.hpp"

#include "engine/physics/BulletHeap.hpp"

#include <cmath>

namespace physics_test {

using RigidbodyTest = PhysicsFixture;

// Body parts on a layer of their own that meets nothing, as a crowd's are.
constexpr const char* kPartsMeetNothing = R"({"layers": {"Default": 0, "Parts": 9}, "ignore": [["Parts", "*"]]})";

TEST_F(RigidbodyTest, DragFollowsTheLinearDragFormulaOverFiftySteps) {
  for (float drag : {0.0f, 0.5f, 2.0f, 10.0f}) {
    Rigidbody& rb = ball("b", {0, 0, 0});
    rb.setDrag(drag);
    rb.setAngularDrag(0.0f);
    rb.setVelocity({5, 0, -3});
    step(50);
    const float factor = std::pow(1.0f + drag * 0.02f, -50.0f);
    EXPECT_NEAR(rb.velocity().x, 5.0f * factor, 1e-3f * 5.0f) << "drag " << drag;
    EXPECT_NEAR(rb.velocity().z, -3.0f * factor, 1e-3f * 3.0f) << "drag " << drag;
    world.destroyImmediate(rb.gameObject());
  }
}

TEST_F(RigidbodyTest, Mask84FreezesYPositionAndXZRotationExactly) {
  box("floor", {0, -1, 0}, {20, 1, 20}, false);
  Rigidbody& rb = ball("b", {0.3f, 0.2f, 0}, true);
  rb.setConstraints(84);
  rb.setVelocity({1, 3, 2});
  rb.setAngularVelocity({4, 5, 6});
  for (int i = 0; i < 50; ++i) {
    rb.addForce({0.5f, 40.0f, -0.2f});
    step();
  }
  const glm::vec3 p = rb.transform().position();
  const glm::quat q = rb.transform().rotation();
  EXPECT_EQ(p.y, 0.2f);
  EXPECT_NE(p.x, 0.3f);  // the free axes still move
  EXPECT_EQ(q.x, 0.0f);
  EXPECT_EQ(q.z, 0.0f);
  EXPECT_NE(q.y, 0.0f);
  EXPECT_EQ(rb.velocity().y, 0.0f);
  EXPECT_EQ(rb.angularVelocity().x, 0.0f);
  EXPECT_EQ(rb.angularVelocity().z, 0.0f);
}

TEST_F(RigidbodyTest, MovePositionArrivesInTheNextStep) {
  struct Case {
    const char* name;
    bool kinematic;
    bool gravity;
  };
  for (Case c : {Case{"kinematic", true, false}, Case{"simulated", false, true}, Case{"simulated, no gravity", false, false}}) {
    Rigidbody& rb = ball("b", {0, 0, 0}, c.gravity);
    rb.setKinematic(c.kinematic);
    step();
    const glm::quat turn = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
    const glm::vec3 before = rb.transform().position();
    rb.movePosition({1, 2, 3});
    rb.moveRotation(turn);
    EXPECT_EQ(rb.transform().position(), before) << c.name << ": not before the step";
    step();
    // A simulated body is put there as the step begins; the step's own motion (here gravity's
    // pull on its velocity) still follows, as it does for a body set in place by hand.
    const glm::vec3 p = rb.transform().position();
    const glm::vec3 drift = c.kinematic ? glm::vec3(0) : rb.velocity() * 0.02f;
    EXPECT_NEAR(p.x, 1.0f + drift.x, 1e-5f) << c.name;
    EXPECT_NEAR(p.y, 2.0f + drift.y, 1e-5f) << c.name;
    EXPECT_NEAR(p.z, 3.0f + drift.z, 1e-5f) << c.name;
    if (c.gravity) {
      EXPECT_LT(drift.y, 0.0f) << c.name;
    }
    EXPECT_NEAR(glm::dot(rb.transform().rotation(), turn), 1.0f, 1e-5f) << c.name;
    world.destroyImmediate(rb.gameObject());
  }
}

// Bodies steered by movePosition every step still feel forces and push each other apart: a
// crowd moved that way gathers under its pull instead of standing in one pile.
TEST_F(RigidbodyTest, MovedBodiesStillFeelForcesAndContacts) {
  Rigidbody& a = ball("a", {0, 0, 0});
  Rigidbody& b = ball("b", {0.01f, 0, 0});
  Rigidbody& pulled = ball("pulled", {5, 0, 0});
  step();
  for (int i = 0; i < 50; ++i) {
    for (Rigidbody* rb : {&a, &b, &pulled}) rb->movePosition(rb->transform().position());
    pulled.addForce({-1, 0, 0});
    step();
  }
  EXPECT_GT(glm::distance(a.transform().position(), b.transform().position()), 0.9f) << "two radii of 0.5, pushed apart";
  EXPECT_LT(pulled.transform().position().x, 5.0f - 0.5f) << "the force still moves it";
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityByTheirRule) {
  struct Case {
    ForceMode mode;
    float mass;
    float expected;  // velocity after one step for a push of 2 along X
  };
  const Case cases[] = {
      {ForceMode::Impulse, 1.0f, 2.0f},          {ForceMode::Impulse, 0.001f, 2000.0f},
      {ForceMode::Impulse, 50.0f, 0.04f},        {ForceMode::VelocityChange, 50.0f, 2.0f},
      {ForceMode::Force, 4.0f, 2.0f / 4 * 0.02f}, {ForceMode::Acceleration, 4.0f, 2.0f * 0.02f},
  };
  for (const Case& c : cases) {
    Rigidbody& rb = ball("b", {0, 0, 0});
    rb.setMass(c.mass);
    rb.addForce({2, 0, 0}, c.mode);
    step();
    EXPECT_NEAR(rb.velocity().x, c.expected, std::abs(c.expected) * 1e-4f) << "mode " << int(c.mode) << " mass " << c.mass;
    world.destroyImmediate(rb.gameObject());
  }
}

// Pushes its body in fixedUpdate, then edits it; the edit is applied when the step runs.
class PushThenEdit : public Behaviour {
  SWARM_COMPONENT(PushThenEdit)
  std::function<void(Rigidbody&)> edit;
  void fixedUpdate() override {
    auto& rb = *getComponent<Rigidbody>();
    rb.addForce({2, 0, 0});
    edit(rb);
  }
};

TEST_F(RigidbodyTest, ForceAddedBeforeAnEditInTheSameStepStillActs) {
  struct Case {
    const char* name;
    std::function<void(Rigidbody&)> edit;
    float expected;  // velocity after the step
  };
  const Case cases[] = {
      {"collider resized", [](Rigidbody& rb) { rb.getComponent<SphereCollider>()->setRadius(0.25f); }, 2.0f * 0.02f},
      {"mass changed", [](Rigidbody& rb) { rb.setMass(4.0f); }, 2.0f / 4 * 0.02f},
      {"drag changed", [](Rigidbody& rb) { rb.setDrag(5.0f); }, 2.0f * 0.02f},  // drag slows what it had before
      {"layer changed", [](Rigidbody& rb) { rb.gameObject().setLayer(3); }, 2.0f * 0.02f},
  };
  for (const Case& c : cases) {
    Rigidbody& rb = ball("b", {0, 0, 0});
    rb.gameObject().addComponent<PushThenEdit>().edit = c.edit;
    step();
    EXPECT_NEAR(rb.velocity().x, c.expected, c.expected * 1e-4f) << c.name;
    world.destroyImmediate(rb.gameObject());
  }
}

TEST_F(RigidbodyTest, KinematicBodiesIgnoreForcesAndFollowTheirTransform) {
  Rigidbody& rb = ball("b", {0, 0, 0}, true);
  rb.setKinematic(true);
  rb.addForce({0, 100, 0}, ForceMode::Impulse);
  step(5);
  EXPECT_EQ(rb.transform().position(), glm::vec3(0, 0, 0));
  rb.transform().setPosition({2, 0, 0});
  step();
  EXPECT_NEAR(rb.worldCenterOfMass().x, 2.0f, 1e-6f);
}

TEST_F(RigidbodyTest, CentreOfMassOfACompoundBodyLiesBetweenItsColliders) {
  GameObject& root = object("root", {1, 0, 0});
  auto& rb = root.addComponent<Rigidbody>();
  rb.setUseGravity(false);
  for (float x : {-1.0f, 1.0f}) {
    auto& part = object("part", {1 + x, 2, 0}, &root.transform());
    part.addComponent<SphereCollider>();
  }
  step();
  const glm::vec3 com = rb.worldCenterOfMass();
  EXPECT_NEAR(com.x, 1.0f, 1e-5f);
  EXPECT_NEAR(com.y, 2.0f, 1e-5f);
  // Spinning about the centre of mass keeps it in place; the object origin circles it.
  rb.setAngularVelocity({0, 0, 3});
  step(10);
  EXPECT_NEAR(rb.worldCenterOfMass().x, 1.0f, 1e-4f);
  EXPECT_NEAR(rb.worldCenterOfMass().y, 2.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(root.transform().position(), com), 2.0f, 1e-4f);
}

TEST_F(RigidbodyTest, SimulatedBodyLandsOnAStaticFloorAndReportsTheCollision) {
  auto& floor = box("floor", {0, -0.5f, 0}, {10, 1, 10}, false);
  auto& floorLog = floor.gameObject().addComponent<Recorder>();
  Rigidbody& rb = ball("ball", {0, 2, 0}, true);
  auto& ballLog = rb.gameObject().addComponent<Recorder>();
  step(100);
  EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.05f);
  EXPECT_EQ(ballLog.log, std::vector<std::string>{"center:floor"});
  EXPECT_EQ(floorLog.log, std::vector<std::string>{"center:ball"});
  rb.transform().setPosition({0, 5, 0});
  step(2);
  EXPECT_EQ(ballLog.count("cexit:floor"), 1);
  EXPECT_EQ(floorLog.count("cexit:ball"), 1);
}

}  // namespace physics_test

#include "engine/physics/Joint.hpp"

namespace physics_test {

// A simulated ball at `at` hanging from `top` by a joint half a unit to its left.
static Joint& hangArm(PhysicsFixture& f, Rigidbody& top, glm::vec3 at) {
  Rigidbody& arm = f.ball("arm", at, true);
  auto& joint = arm.gameObject().addComponent<Joint>();
  joint.setConnectedBody(&top);
  joint.setAnchor({-0.5f, 0, 0});
  joint.setSwingLimit(90.0f);
  return joint;
}

TEST_F(RigidbodyTest, JointHoldsAHangingPartToItsParent) {
  Rigidbody& top = ball("top", {0, 5, 0});
  top.setKinematic(true);
  Joint& joint = hangArm(*this, top, {1, 5, 0});
  Rigidbody& arm = *joint.getComponent<Rigidbody>();
  step(100);
  EXPECT_TRUE(joint.connected());
  // The arm swung down about the joint point, half a unit from its centre.
  EXPECT_NEAR(glm::distance(arm.transform().position(), glm::vec3(0.5f, 5, 0)), 0.5f, 0.03f);
  EXPECT_LT(arm.transform().position().y, 4.9f);
  world.destroy(top.gameObject());
  step();
  EXPECT_FALSE(joint.connected());
}

// A formed joint whose settings change, while no body changes, lets go or forms again at the
// next step.
TEST_F(RigidbodyTest, FormedJointFollowsItsSettingsAtTheNextStep) {
  Rigidbody& top = ball("top", {0, 5, 0});
  top.setKinematic(true);
  Joint& joint = hangArm(*this, top, {1, 5, 0});
  step(20);
  ASSERT_TRUE(joint.connected());
  joint.setConnectedBody(nullptr);
  step();
  EXPECT_FALSE(joint.connected()) << "let go";
  Rigidbody& arm = *joint.getComponent<Rigidbody>();
  step(20);
  EXPECT_LT(arm.transform().position().y, 3.0f) << "falls free";
  joint.setConnectedBody(&top);
  step();
  EXPECT_TRUE(joint.connected()) << "formed again";
}

// Every hanging arm is an island of its own, and there are more of them than the solver takes in
// one batch: each island's joint must still reach the solver, once, whichever batch it falls in.
TEST_F(RigidbodyTest, EveryIslandsJointsHoldAcrossTheSolversBatches) {
  std::vector<Joint*> joints;
  for (int i = 0; i < 150; ++i) {
    Rigidbody& top = ball("top", {float(i) * 3, 5, 0});
    top.setKinematic(true);
    joints.push_back(&hangArm(*this, top, {float(i) * 3 + 1, 5, 0}));
  }
  step(100);
  for (std::size_t i = 0; i < joints.size(); ++i) {
    const glm::vec3 point(float(i) * 3 + 0.5f, 5, 0);
    const glm::vec3 arm = joints[i]->transform().position();
    EXPECT_NEAR(glm::distance(arm, point), 0.5f, 0.03f) << "arm " << i;
    EXPECT_LT(arm.y, 4.9f) << "arm " << i;
  }
}

// A chain whose joints take fewer solver passes of their own than the world's stretches further
// under a jolt, and one with more holds tighter.
// Joints between kinematic parts hold nothing and are passed over step after step; as some go
// and others come, each is still noticed as soon as its connected body changes.
TEST_F(RigidbodyTest, IdleJointsStillFormWhenReconnectedAfterAnotherGoes) {
  Rigidbody& top = ball("top", {0, 5, 0});
  top.setKinematic(true);
  Rigidbody& free = ball("free", {0, 8, 0});
  std::vector<Joint*> joints;
  for (int i = 0; i < 4; ++i) {
    joints.push_back(&hangArm(*this, top, {float(i + 1), 5, 0}));
    joints.back()->getComponent<Rigidbody>()->setKinematic(true);
  }
  step(2);
  for (Joint* j : joints) EXPECT_FALSE(j->connected());
  world.destroy(*joints[0]);
  step(2);
  joints.push_back(&hangArm(*this, top, {5, 5, 0}));  // a newcomer among them
  joints.back()->getComponent<Rigidbody>()->setKinematic(true);
  step(2);
  for (int i : {3, 1}) {
    joints[i]->setConnectedBody(&free);
    step();
    EXPECT_TRUE(joints[i]->connected()) << "joint " << i;
  }
  EXPECT_FALSE(joints[2]->connected());
  EXPECT_FALSE(joints[4]->connected());
}

TEST_F(RigidbodyTest, JointsTakeTheirOwnSolverPasses) {
  auto stretchUnderJolt = [this](int passes) {
    std::vector<Rigidbody*> links{&ball("link0", {0, 5, 0})};
    std::vector<Joint*> joints;
    for (int i = 1; i < 6; ++i) {
      joints.push_back(&hangArm(*this, *links.back(), {float(i), 5, 0}));
      joints.back()->setSolverIterations(passes);
      links.push_back(joints.back()->getComponent<Rigidbody>());
    }
    step();
    std::vector<glm::vec3> onParent;  // each joint's point in the link it hangs from
    for (std::size_t i = 0; i < joints.size(); ++i)
      onParent.push_back(links[i]->transform().inverseTransformPoint(links[i + 1]->transform().transformPoint(joints[i]->anchor())));
    links.back()->addForce({0, 40, 0}, ForceMode::Impulse);
    links.front()->addForce({0, -40, 0}, ForceMode::Impulse);
    float stretch = 0;
    for (int s = 0; s < 5; ++s) {
      step();
      for (std::size_t i = 0; i < joints.size(); ++i)
        stretch += glm::distance(links[i + 1]->transform().transformPoint(joints[i]->anchor()), links[i]->transform().transformPoint(onParent[i]));
    }
    for (Rigidbody* link : links) world.destroy(link->gameObject());
    step();
    return stretch;
  };
  const float fromWorld = stretchUnderJolt(0), one = stretchUnderJolt(1), many = stretchUnderJolt(30);
  EXPECT_GT(one, fromWorld * 1.2f);
  EXPECT_LT(many, fromWorld * 0.9f);
}

}  // namespace physics_test

namespace physics_test {

// A kinematic body made only of trigger volumes (an animated body part) still moves at the
// speed of its moves, holds joints and reports its trigger contacts.
TEST_F(RigidbodyTest, KinematicBodyWithOnlyATriggerKeepsVelocityJointsAndContacts) {
  GameObject& anchor = object("anchor", {0, 5, 0});
  anchor.addComponent<SphereCollider>().setTrigger(true);
  auto& top = anchor.addComponent<Rigidbody>();
  top.setKinematic(true);
  auto& log = anchor.addComponent<Recorder>();
  Joint& joint = hangArm(*this, top, {1, 5, 0});
  Rigidbody& arm = *joint.getComponent<Rigidbody>();
  box("gate", {3, 5, 0}, {1, 1, 1}, true);
  step(50);
  EXPECT_TRUE(joint.connected());
  EXPECT_NEAR(glm::distance(arm.transform().position(), glm::vec3(0.5f, 5, 0)), 0.5f, 0.03f);

  for (int i = 1; i <= 60; ++i) {
    top.movePosition({0.05f * i, 5, 0});
    step();
  }
  EXPECT_NEAR(top.velocity().x, 0.05f / 0.02f, 1e-3f);
  EXPECT_NEAR(glm::distance(arm.transform().position(), top.transform().position() + glm::vec3(0.5f, 0, 0)), 0.5f, 0.1f)
      << "the arm is dragged along";
  EXPECT_EQ(log.count("tenter:gate"), 1);
}

}  // namespace physics_test

namespace physics_test {

// Colliders of one kind share Bullet shapes only when size and scale agree.
TEST_F(RigidbodyTest, BallsOfEachSizeAndScaleRestAtTheirOwnHeight) {
  struct Case {
    float radius, scale, height;
  };
  const Case cases[] = {{0.5f, 1.0f, 0.5f}, {0.25f, 1.0f, 0.25f}, {0.5f, 2.0f, 1.0f}, {0.5f, 1.0f, 0.5f}};
  box("floor", {0, -0.5f, 0}, {40, 1, 40}, false);
  std::vector<Rigidbody*> balls;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    Rigidbody& rb = ball("b", {float(i) * 4, 3, 0}, true);
    rb.transform().setLocalScale(glm::vec3(cases[i].scale));
    rb.getComponent<SphereCollider>()->setRadius(cases[i].radius);
    balls.push_back(&rb);
  }
  step(150);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_NEAR(balls[i]->transform().position().y, cases[i].height, 0.03f) << "ball " << i;
}

// An animated part whose layer meets nothing is not followed step by step; whatever brings it
// into the physics finds it where its transform is, not where it was last followed.
TEST_F(RigidbodyTest, InertPartJoinsThePhysicsWhereItsTransformIs) {
  CollisionLayers layers;
  ASSERT_TRUE(layers.parse(kPartsMeetNothing, "physics.json"));
  physics.setLayers(layers);
  struct Case {
    const char* name;
    std::function<void(Rigidbody&)> wake;
    glm::vec3 velocity;  // after the waking step
  };
  const Case cases[] = {
      {"turns simulated", [](Rigidbody& rb) { rb.setKinematic(false); }, {0, 0, 0}},
      {"moved to a target", [](Rigidbody& rb) { rb.movePosition(rb.transform().position() + glm::vec3(0.1f, 0, 0)); },
       {0.1f / 0.02f, 0, 0}},
  };
  for (const Case& c : cases) {
    Rigidbody& part = ball("part", {0, 0, 0});
    part.gameObject().setLayer(layers.find("Parts"));
    part.setKinematic(true);
    part.getComponent<SphereCollider>()->setTrigger(true);
    step();
    for (int i = 1; i <= 10; ++i) {
      part.transform().setPosition({0.5f * i, 2, 0});
      step();
    }
    EXPECT_EQ(part.velocity(), glm::vec3(0)) << c.name << ": takes no part, so has no speed";
    EXPECT_NEAR(glm::distance(part.worldCenterOfMass(), glm::vec3(5, 2, 0)), 0.0f, 1e-5f) << c.name;
    c.wake(part);
    step();
    EXPECT_NEAR(glm::distance(part.velocity(), c.velocity), 0.0f, 1e-3f) << c.name << ": no sweep from a stale pose";
    EXPECT_NEAR(glm::distance(part.transform().position(), glm::vec3(5, 2, 0) + c.velocity * 0.02f), 0.0f, 1e-4f) << c.name;
    world.destroyImmediate(part.gameObject());
  }
}

}  // namespace physics_test

namespace physics_test {

// A box and a capsule can be given the same four numbers: each still gets a shape of its kind.
TEST_F(RigidbodyTest, CollidersOfTwoKindsWithEqualSizesKeepTheirOwnShapes) {
  object("box", {0, 0, 0}).addComponent<BoxCollider>().setSize({1, 2, 1});
  auto& capsule = object("capsule", {10, 0, 0}).addComponent<CapsuleCollider>();
  capsule.setRadius(1);
  capsule.setHeight(2);
  capsule.setDirection(1);
  auto probe = [&](const char* name, glm::vec3 at) -> Recorder& {
    Rigidbody& rb = ball(name, at);
    rb.setKinematic(true);
    auto* sphere = rb.getComponent<SphereCollider>();
    sphere->setTrigger(true);
    sphere->setRadius(0.1f);
    return rb.gameObject().addComponent<Recorder>();
  };
  Recorder& besideBox = probe("beside box", {0.8f, 0, 0});  // outside the box's half width
  Recorder& insideCapsule = probe("inside capsule", {10.8f, 0, 0});
  step(2);
  EXPECT_TRUE(besideBox.log.empty());
  EXPECT_EQ(insideCapsule.count("tenter:capsule"), 1);
}

// Bodies come and go with every crowd; one made after another was removed starts afresh.
TEST_F(RigidbodyTest, BodyMadeAfterARemovedOneStartsAtRest) {
  Rigidbody& gone = ball("gone", {0, 0, 0});
  step();
  gone.setVelocity({5, 0, 0});
  gone.addForce({0, 100, 0}, ForceMode::Force);
  world.destroyImmediate(gone.gameObject());
  Rigidbody& fresh = ball("fresh", {20, 0, 0});
  step(10);
  EXPECT_NEAR(glm::length(fresh.velocity()), 0.0f, 1e-6f);
  EXPECT_NEAR(glm::distance(fresh.transform().position(), glm::vec3(20, 0, 0)), 0.0f, 1e-5f);
  EXPECT_EQ(physics.bodyCount(), 1u);
}

int gBulletBlocks = 0;

// A part made inactive (a retired ragdoll's) leaves Bullet's world at once, without being put
// together again for the collider that goes first; a body that only loses its collider stays
// in, falling, and a part made active again comes back.
TEST_F(RigidbodyTest, InactivePartLeavesBulletsWorldAtOnce) {
  Rigidbody& kept = ball("kept", {0, 0, 0}, true);
  Rigidbody& retired = ball("retired", {5, 0, 0}, true);
  step();
  ASSERT_EQ(physics.load().bodies, 2);

  gBulletBlocks = 0;
  BulletHeap::observe([](std::size_t) { ++gBulletBlocks; });
  retired.gameObject().setActive(false);
  BulletHeap::observe(nullptr);
  EXPECT_EQ(gBulletBlocks, 0) << "entered Bullet's world again on its way out";
  EXPECT_EQ(physics.load().bodies, 1);

  kept.getComponent<SphereCollider>()->setEnabled(false);
  step(10);
  EXPECT_EQ(physics.load().bodies, 1);
  EXPECT_LT(kept.velocity().y, -1.0f);

  retired.gameObject().setActive(true);
  step(10);
  EXPECT_EQ(physics.load().bodies, 2);
  EXPECT_LT(retired.velocity().y, -1.0f);
}

}  // namespace physics_test

namespace physics_test {

// A body part whose layer meets nothing, kinematic and made of a trigger, takes no part until
// something brings it in.
struct InertPartTest : RigidbodyTest {
  void SetUp() override {
    CollisionLayers layers;
    ASSERT_TRUE(layers.parse(kPartsMeetNothing, "physics.json"));
    physics.setLayers(layers);
  }
  Rigidbody& part(const std::string& name, glm::vec3 position) {
    Rigidbody& rb = ball(name, position);
    rb.gameObject().setLayer(physics.layers().find("Parts"));
    rb.setKinematic(true);
    rb.getComponent<SphereCollider>()->setTrigger(true);
    return rb;
  }
};

// Fields edited while it took no part act once it does.
TEST_F(InertPartTest, NeverSimulatedPartTakesTheFieldsEditedMeanwhile) {
  Rigidbody& rb = part("part", {0, 0, 0});
  step(3);
  rb.setMass(2);
  rb.setDrag(1);
  rb.setUseGravity(false);
  rb.setConstraints(freeze::kPositionY);
  step(2);
  rb.setKinematic(false);
  rb.addForce({2, 2, 0}, ForceMode::Impulse);
  EXPECT_NEAR(glm::distance(rb.velocity(), glm::vec3(1, 0, 0)), 0.0f, 1e-6f) << "mass 2, Y frozen";
  step();
  EXPECT_NEAR(glm::distance(rb.velocity(), glm::vec3(1 / 1.02f, 0, 0)), 0.0f, 1e-5f) << "drag 1";
}

// Moved to a layer that meets others, its trigger volume reports what it overlaps from then on.
TEST_F(InertPartTest, PartOnAMeetingLayerReportsItsTriggers) {
  Rigidbody& rb = part("part", {0, 0, 0});
  auto& log = rb.gameObject().addComponent<Recorder>();
  box("gate", {0.5f, 0, 0}, {1, 1, 1}, false);
  step(2);
  EXPECT_TRUE(log.log.empty());
  rb.gameObject().setLayer(physics.layers().find("Default"));
  step(2);
  EXPECT_EQ(log.count("tenter:gate"), 1);
}

// A joint to a part that never took part holds it where its transform has gone since.
TEST_F(InertPartTest, JointFormsAtThePoseThePartHasNow) {
  Rigidbody& top = part("top", {0, 5, 0});
  step();
  for (int i = 1; i <= 4; ++i) {
    top.transform().setPosition({0.5f * i, 5, 0});
    step();
  }
  Joint& joint = hangArm(*this, top, {3, 5, 0});
  Rigidbody& arm = *joint.getComponent<Rigidbody>();
  step(100);
  EXPECT_TRUE(joint.connected());
  EXPECT_NEAR(glm::distance(arm.transform().position(), glm::vec3(2.5f, 5, 0)), 0.5f, 0.03f);
  EXPECT_LT(arm.transform().position().y, 4.9f) << "swung down about the part where it is";
  EXPECT_NEAR(glm::distance(top.transform().position(), glm::vec3(2, 5, 0)), 0.0f, 1e-5f) << "kinematic: stays";
}

// A joint between two kinematic parts holds nothing and is passed over step after step; each
// change that lets it hold forms it at the next step, and one formed, let go and needed again
// forms again.
TEST_F(InertPartTest, IdleJointFormsOnceAnythingLetsItHold) {
  struct Case {
    const char* name;
    std::function<void(Joint&, Rigidbody& arm, Rigidbody& other)> change;
  };
  const Case cases[] = {
      {"its own part turns simulated", [](Joint&, Rigidbody& arm, Rigidbody&) { arm.setKinematic(false); }},
      {"the connected part turns simulated", [](Joint&, Rigidbody&, Rigidbody& other) { other.setKinematic(false); }},
      {"it is connected to a simulated body instead", [this](Joint& j, Rigidbody&, Rigidbody&) { j.setConnectedBody(&ball("free", {9, 5, 0})); }},
      {"a simulated body joins its object", [](Joint& j, Rigidbody& arm, Rigidbody&) {
         arm.gameObject().world().destroyImmediate(arm);
         j.gameObject().addComponent<Rigidbody>().setUseGravity(false);
       }},
  };
  for (const Case& c : cases) {
    Rigidbody& other = part("other", {0, 5, 0});
    Rigidbody& arm = part("arm", {1, 5, 0});
    auto& joint = arm.gameObject().addComponent<Joint>();
    joint.setConnectedBody(&other);
    step(3);
    EXPECT_FALSE(joint.connected()) << c.name;
    c.change(joint, arm, other);
    step();
    EXPECT_TRUE(joint.connected()) << c.name;
    for (auto* go : world.roots()) world.destroyImmediate(*go);
  }
  Rigidbody& other = part("other", {0, 5, 0});
  Rigidbody& arm = part("arm", {1, 5, 0});
  auto& joint = arm.gameObject().addComponent<Joint>();
  joint.setConnectedBody(&other);
  arm.setKinematic(false);
  step();
  ASSERT_TRUE(joint.connected());
  arm.setKinematic(true);
  step(2);
  EXPECT_FALSE(joint.connected()) << "both kinematic again";
  other.setKinematic(false);
  step();
  EXPECT_TRUE(joint.connected()) << "needed again";
}

// An idle part is left alone step after step, until a change to it, made without using the
// body's methods, brings it in at the next step: from then on it has the speed of its moves.
TEST_F(InertPartTest, ChangeToAnIdlePartActsAtTheNextStep) {
  struct Case {
    const char* name;
    std::function<void(Rigidbody&)> change;
  };
  const Case cases[] = {
      {"its collider turned solid", [](Rigidbody& rb) { rb.getComponent<SphereCollider>()->setTrigger(false); }},
      {"its collider made solid by the field visitor", [](Rigidbody& rb) {
         struct Solid final : FieldVisitor {
           void visit(const FieldDesc& f) override {
             if (f.name == std::string("isTrigger")) *static_cast<bool*>(f.value) = false;
           }
         } solid;
         rb.getComponent<SphereCollider>()->fields(solid);
       }},
      {"moved to a layer that meets others", [](Rigidbody& rb) { rb.gameObject().setLayer(0); }},
      {"made inactive, made solid, made active again", [](Rigidbody& rb) {
         rb.gameObject().setActive(false);
         rb.getComponent<SphereCollider>()->setTrigger(false);
         rb.gameObject().setActive(true);
       }},
  };
  for (const Case& c : cases) {
    Rigidbody& rb = part("part", {0, 0, 0});
    step(3);
    c.change(rb);
    step();
    rb.transform().setPosition({0.1f, 0, 0});
    step();
    EXPECT_NEAR(rb.velocity().x, 0.1f / 0.02f, 1e-3f) << c.name;
    world.destroyImmediate(rb.gameObject());
  }
  Rigidbody& rb = part("part", {0, 0, 0});
  step(3);
  rb.setUseGravity(true);
  rb.setKinematic(false);
  step(10);
  EXPECT_LT(rb.transform().position().y, -0.05f) << "turned simulated: falls";
}

// A collider on a child of an idle part follows that child: moved by hand, it moves the part's
// centre of mass at the next step.
TEST_F(InertPartTest, ColliderMovedUnderAnIdlePartReshapesItAtTheNextStep) {
  GameObject& go = object("part", {0, 0, 0});
  go.setLayer(physics.layers().find("Parts"));
  auto& rb = go.addComponent<Rigidbody>();
  rb.setKinematic(true);
  GameObject& hand = object("hand", {1, 0, 0}, &go.transform());
  hand.setLayer(physics.layers().find("Parts"));
  hand.addComponent<SphereCollider>().setTrigger(true);
  step(3);
  ASSERT_NEAR(rb.worldCenterOfMass().x, 1.0f, 1e-5f);
  hand.transform().setLocalPosition({3, 0, 0});
  step();
  EXPECT_NEAR(rb.worldCenterOfMass().x, 3.0f, 1e-5f);
  EXPECT_EQ(physics.load().bodies, 0) << "still idle";
}

}  // namespace physics_test

namespace physics_test {

// A shape goes with the last collider that uses it (beyond the few last handed out); colliders
// made afterwards get shapes of their own size.
TEST_F(RigidbodyTest, ShapesOfRemovedCollidersAreMadeAgainForNewOnes) {
  box("floor", {0, -0.5f, 0}, {80, 1, 40}, false);
  for (int round = 0; round < 2; ++round) {
    std::vector<Rigidbody*> balls;
    for (int i = 0; i < 12; ++i) {
      Rigidbody& rb = ball("b", {float(i) * 3, 2, 0}, true);
      rb.getComponent<SphereCollider>()->setRadius(0.1f * float(i + 1));
      balls.push_back(&rb);
    }
    step(150);
    for (int i = 0; i < 12; ++i)
      EXPECT_NEAR(balls[i]->transform().position().y, 0.1f * float(i + 1), 0.03f) << "round " << round << " ball " << i;
    for (Rigidbody* rb : balls) world.destroyImmediate(rb->gameObject());
    step();
  }
}

}  // namespace physics_test

namespace physics_test {

// Notes a transform's height at every fixedUpdate, before that step's physics.
class HeightLog : public Behaviour {
  SWARM_COMPONENT(HeightLog)
  Ref<Transform> watched;
  std::vector<float> heights;
  void fixedUpdate() override {
    if (Transform* t = watched.get()) heights.push_back(t->position().y);
  }
};

// A destroy asked for between frames takes the body out of the very next step, though it is
// removed only at the end of that frame: whether the body, its object or the object above goes.
TEST_F(RigidbodyTest, ABodyAskedToGoFallsNoFurtherInTheStepsBeforeItIsRemoved) {
  enum class Going { Body, Object, Parent };
  for (Going going : {Going::Body, Going::Object, Going::Parent}) {
    GameObject& holder = object("holder", {0, 5, 0});
    const Ref<GameObject> holderLeft(holder);
    GameObject& ball = object("ball", {0, 5, 0}, &holder.transform());
    ball.addComponent<SphereCollider>();
    auto& rb = ball.addComponent<Rigidbody>();
    GameObject& bystander = object("bystander", {5, 0, 0});
    auto& log = bystander.addComponent<HeightLog>();
    log.watched = &ball.transform();
    step(5);
    ASSERT_LT(ball.transform().position().y, 5.0f);  // it falls
    switch (going) {
      case Going::Body: world.destroy(rb); break;
      case Going::Object: world.destroy(ball); break;
      case Going::Parent: world.destroy(holder); break;
    }
    log.heights.clear();
    world.frame(0.04f);  // two steps, then the removal
    ASSERT_EQ(log.heights.size(), 2u);
    EXPECT_EQ(log.heights[0], log.heights[1]) << "case " << int(going);
    if (GameObject* left = holderLeft.get()) world.destroy(*left);
    world.destroy(bystander);
    step();
  }
}

}  // namespace physics_test
