/*
 * Builds small scenes, runs them through physics steps and checks which enter, stay and exit
 * callbacks reach the behaviours on each side of a contact, also when objects are destroyed,
 * deactivated or moved to another layer. The fixture's object, ball and box make the scenes, step
 * advances them, and Recorder logs hold what was heard as a prefix plus the other object's name,
 * so the names given to objects are part of the checks. Loops that build scenes share one world,
 * so each pass destroys its objects before the next begins.
 */
#include "PhysicsFixture.hpp"

#include "platform/log/CaptureSink.hpp"

namespace physics_test {

using ContactTest = PhysicsFixture;

// A body on a parent object whose sphere collider sits on a child: contacts reach both objects.
struct Climber {
  // These point at components of the scene's objects, so they are dead once the climber is
  // destroyed.
  Rigidbody* body;
  Recorder* bodyLog;
  Recorder* partLog;
};

Climber makeClimber(PhysicsFixture& f, glm::vec3 at, bool kinematic) {
  GameObject& root = f.object("climber", at);
  auto& rb = root.addComponent<Rigidbody>();
  // Without gravity the simulated variant moves only as movePosition asks, so both variants can
  // share one test.
  rb.setUseGravity(false);
  rb.setKinematic(kinematic);
  auto& bodyLog = root.addComponent<Recorder>();
  GameObject& part = f.object("hand", at, &root.transform());
  part.addComponent<SphereCollider>().setRadius(0.25f);
  auto& partLog = part.addComponent<Recorder>();
  return {&rb, &bodyLog, &partLog};
}

// Contacts are only tracked for objects with a behaviour that overrides a contact callback.
struct Quiet : Behaviour {
  SWARM_COMPONENT(Quiet)
  void update() override {}
};
struct ExitOnly : Behaviour {
  SWARM_COMPONENT(ExitOnly)
  int exits = 0;
  void onCollisionExit(Collider&) override { ++exits; }
};
struct ExitOnlyChild : ExitOnly {
  SWARM_COMPONENT(ExitOnlyChild)
};
// These masks follow from which callbacks a type overrides, and are checked at compile time. One
// contact callback is enough for kContacts, and an override inherited from a base counts as well.
static_assert(detail::callbacksOf<Quiet>() == callback::kUpdate);
static_assert(detail::callbacksOf<ExitOnly>() == callback::kContacts);
static_assert(detail::callbacksOf<ExitOnlyChild>() == callback::kContacts, "inherited from a behaviour that hears them");
static_assert(detail::callbacksOf<SphereCollider>() == 0);

TEST_F(ContactTest, ABehaviourWithOneContactCallbackHearsIt) {
  Rigidbody& a = ball("a", {0, 0, 0});
  // Quiet asks for no contacts, so the only listener in this scene is the exit counter on b.
  a.gameObject().addComponent<Quiet>();
  Rigidbody& b = ball("b", {0.9f, 0, 0});
  b.gameObject().addComponent<Quiet>();
  auto& ears = b.gameObject().addComponent<ExitOnlyChild>();
  // The balls have a radius of 0.5 and start 0.9 apart, an overlap of 0.1. The exit must arrive
  // although nobody overrides the enter or stay callback of this contact.
  step(60);  // the overlap pushes them apart
  EXPECT_GT(glm::distance(a.transform().position(), b.transform().position()), 1.0f);
  EXPECT_EQ(ears.exits, 1);
}

TEST_F(ContactTest, TriggerEntersOnceStaysAndExitsForTheColliderAndItsBody) {
  for (bool kinematic : {false, true}) {
    auto& gate = box("gate", {0, 2, 0}, {2, 0.2f, 2}, true);
    auto& gateLog = gate.gameObject().addComponent<Recorder>();
    Climber c = makeClimber(*this, {0, 0, 0}, kinematic);
    // The collider sits on the child, yet it must resolve to the body on the parent.
    EXPECT_EQ(c.body->gameObject().getComponentInChildren<SphereCollider>()->attachedRigidbody(), c.body);
    // The gate spans y 1.9 to 2.1 and the hand has a radius of 0.25, so they overlap while the
    // centre is between 1.65 and 2.35. That is about steps 42 to 58; step 100 ends near y 4, well
    // clear of it.
    for (int i = 0; i < 100; ++i) {  // rise through the gate at 0.04 per step
      c.body->movePosition(c.body->transform().position() + glm::vec3(0, 0.04f, 0));
      step();
    }
    for (Recorder* log : {c.bodyLog, c.partLog}) {
      EXPECT_EQ(log->count("tenter:gate"), 1) << "kinematic " << kinematic;
      EXPECT_EQ(log->count("texit:gate"), 1) << "kinematic " << kinematic;
      EXPECT_GT(log->count("tstay:gate"), 0) << "kinematic " << kinematic;
      EXPECT_EQ(log->log.front(), "tenter:gate");
      EXPECT_EQ(log->log.back(), "texit:gate");
    }
    // The gate is told of the collider's object, "hand", not of the body's, and hears it once
    // although two objects listen on the other side.
    EXPECT_EQ(gateLog.count("tenter:hand"), 1);
    EXPECT_EQ(gateLog.count("texit:hand"), 1);
    EXPECT_EQ(c.partLog->log, c.bodyLog->log);
    // A gate left behind would be entered by the next pass's climber too and spoil its counts.
    world.destroyImmediate(gate.gameObject());
    world.destroyImmediate(c.body->gameObject());
  }
}

// Nobody listened while the hand sat in the gate; a behaviour added later hears it from then on.
TEST_F(ContactTest, BehaviourAddedDuringAnOverlapStartsHearingIt) {
  struct Case {
    const char* name;
    // Picks the object that gets the late Recorder; root's first child is the hand.
    GameObject& (*listener)(GameObject& root, GameObject& gate);
  };
  const Case cases[] = {
      {"on the body", [](GameObject& root, GameObject&) -> GameObject& { return root; }},
      {"on the collider", [](GameObject& root, GameObject&) -> GameObject& { return root.transform().children()[0]->gameObject(); }},
      {"on the gate", [](GameObject&, GameObject& gate) -> GameObject& { return gate; }},
  };
  for (const Case& c : cases) {
    GameObject& gate = box("gate", {0, 0, 0}, {2, 2, 2}, true).gameObject();
    GameObject& root = object("climber", {0, 0, 0});
    root.addComponent<Rigidbody>().setKinematic(true);
    object("hand", {0, 0, 0}, &root.transform()).addComponent<SphereCollider>().setRadius(0.25f);
    // The overlap is already three steps old before anyone listens.
    step(3);
    auto& log = c.listener(root, gate).addComponent<Recorder>();
    step(2);
    // The gate hears "hand", while the body and the collider hear "gate". The count is one after
    // two steps: the late listener gets a single enter, not one for each step.
    EXPECT_EQ(log.count("tenter:" + std::string(&log.gameObject() == &gate ? "hand" : "gate")), 1) << c.name;
    world.destroyImmediate(gate);
    world.destroyImmediate(root);
  }
}

TEST_F(ContactTest, KinematicTriggerMeetsKinematicAndStaticColliders) {
  struct Case {
    const char* name;
    // When this is false the other object is a bare collider and otherKinematic has no effect.
    bool otherHasBody;
    bool otherKinematic;
    bool expected;
  };
  const Case cases[] = {
      {"kinematic body", true, true, true},
      {"simulated body", true, false, true},
      {"static collider", false, false, true},
  };
  for (const Case& c : cases) {
    Rigidbody& part = ball("part", {5, 0, 0});
    part.setKinematic(true);
    part.getComponent<SphereCollider>()->setTrigger(true);
    auto& log = part.gameObject().addComponent<Recorder>();
    GameObject& other = object("other", {0, 0, 0});
    other.addComponent<SphereCollider>();
    if (c.otherHasBody) {
      auto& rb = other.addComponent<Rigidbody>();
      rb.setKinematic(c.otherKinematic);
      rb.setUseGravity(false);
    }
    // The trigger is still 5 units away, so this step shows that nothing is reported before they
    // meet.
    step();
    EXPECT_TRUE(log.log.empty()) << c.name;
    // The transform is set directly, without movePosition, and the next step must still find the
    // overlap.
    part.transform().setPosition({0.3f, 0, 0});  // animated onto the other
    step();
    EXPECT_EQ(log.count("tenter:other"), c.expected ? 1 : 0) << c.name;
    EXPECT_NEAR(other.transform().position().x, 0.0f, 1e-6f) << c.name << ": a trigger never pushes";
    world.destroyImmediate(part.gameObject());
    world.destroyImmediate(other);
  }
}

TEST_F(ContactTest, StaticTriggerIgnoresStaticColliders) {
  auto& gate = box("gate", {0, 0, 0}, {1, 1, 1}, true);
  auto& log = gate.gameObject().addComponent<Recorder>();
  // The wall cuts through the gate, but neither has a Rigidbody, so the pair stays silent. A body
  // on one side is enough to be heard, as the static collider case above shows.
  box("wall", {0, 0, 0}, {3, 3, 0.2f}, false);
  step(3);
  EXPECT_TRUE(log.log.empty());
}

TEST_F(ContactTest, RagdollSwitchAndBackRestoresTheAnimatedPart) {
  box("floor", {0, -0.5f, 0}, {10, 1, 10}, false);
  Rigidbody& part = ball("part", {0, 3, 0});
  auto& collider = *part.getComponent<SphereCollider>();
  // Used for the first setup and for the way back, so both end in the same settings.
  auto animated = [&] {
    collider.setTrigger(true);
    part.setKinematic(true);
    part.setUseGravity(false);
  };
  animated();
  step();

  // Ragdoll: solid, simulated, falling onto the floor.
  collider.setTrigger(false);
  part.setKinematic(false);
  part.setUseGravity(true);
  step(100);
  // The floor's top is at y 0, so a ball of radius 0.5 comes to rest with its centre at 0.5.
  EXPECT_NEAR(part.transform().position().y, 0.5f, 0.05f);

  animated();
  // Moved only once the part is kinematic again, with the speed of its fall still to be dropped.
  part.transform().setPosition({0, 3, 0});
  step(20);
  // Compared exactly: over 20 steps any gravity or leftover velocity would show as drift.
  EXPECT_EQ(part.transform().position(), glm::vec3(0, 3, 0)) << "kinematic and weightless again";
  EXPECT_EQ(part.velocity(), glm::vec3(0.0f));
  EXPECT_FALSE(part.useGravity());
  EXPECT_TRUE(part.isKinematic());
  EXPECT_TRUE(collider.isTrigger());

  // A trigger again: it reports the ball it overlaps and does not push it.
  Rigidbody& other = ball("other", {0.5f, 3, 0});
  auto& log = part.gameObject().addComponent<Recorder>();
  step(2);
  EXPECT_EQ(log.log.front(), "tenter:other");
  EXPECT_NEAR(other.transform().position().x, 0.5f, 1e-6f);
}

// Three pairs overlap here: gate and a, gate and b, a and b. Destroying a in the gate's callback
// must also silence the pairs still waiting in the same step.
TEST_F(ContactTest, DestroyInACallbackStopsItsCallbacksAtOnce) {
  auto& gate = box("gate", {0, 0, 0}, {4, 4, 4}, true);
  auto& gateLog = gate.gameObject().addComponent<Recorder>();
  Rigidbody& a = ball("a", {0, 0, 0});
  Rigidbody& b = ball("b", {0.2f, 0, 0});
  // Both balls are gone after the step, their recorders with them: count their calls out here
  // (a first step can only bring enter calls).
  int aCalls = 0, bCalls = 0;
  a.gameObject().addComponent<Recorder>().onEnter = [&](Collider&) { ++aCalls; };
  b.gameObject().addComponent<Recorder>().onEnter = [&](Collider&) { ++bCalls; };
  // The gate destroys whatever enters it, and spawns a new ball in the middle of it.
  int spawned = 0;
  // The spawned ball is let through by name; otherwise the gate would destroy it as well. Only the
  // first arrival spawns one, so a and b together leave a single new ball.
  gateLog.onEnter = [&](Collider& other) {
    if (other.gameObject().name == "spawn") return;
    world.destroy(other.gameObject());
    if (spawned++ == 0) ball("spawn", {0, 0.5f, 0});
  };
  // Static colliders are not counted, so this is 2 for a and b. Afterwards it is 2 - 2 + 1 = 1.
  const std::size_t bodiesBefore = physics.bodyCount();
  step();
  // The gate met a (lower registration) first and destroyed it: a got no call, nor did the
  // pairs that a was part of.
  EXPECT_EQ(gateLog.count("tenter:a"), 1);
  EXPECT_EQ(aCalls, 0);
  EXPECT_EQ(gateLog.count("tenter:b"), 1);
  EXPECT_EQ(bCalls, 0);
  step();
  EXPECT_EQ(physics.bodyCount(), bodiesBefore - 1);  // a and b gone, the spawned ball in
  EXPECT_EQ(gateLog.count("tenter:spawn"), 1);
}

TEST_F(ContactTest, InactiveObjectsLeaveTheWorldAndGetNoCallbacks) {
  auto& gate = box("gate", {0, 0, 0}, {2, 2, 2}, true);
  auto& gateLog = gate.gameObject().addComponent<Recorder>();
  Rigidbody& a = ball("a", {0, 0, 0});
  auto& aLog = a.gameObject().addComponent<Recorder>();
  a.gameObject().setActive(false);
  // The gate is still in the scene but has no Rigidbody, so the count is zero.
  EXPECT_EQ(physics.bodyCount(), 0u);
  step(3);
  EXPECT_TRUE(gateLog.log.empty());
  EXPECT_TRUE(aLog.log.empty());
  a.gameObject().setActive(true);
  step();
  // Coming back inside the gate counts as a fresh enter, although the ball never moved.
  EXPECT_EQ(gateLog.count("tenter:a"), 1);
}

TEST_F(ContactTest, LayerMatrixKeepsIgnoredPairsApart) {
  CollisionLayers layers;
  ASSERT_TRUE(layers.parse(R"({"layers": {"Default": 0, "Crowd": 8, "Gate": 9}, "ignore": [["Crowd", "Crowd"]]})", "physics.json"));
  EXPECT_EQ(layers.find("Crowd"), 8);
  EXPECT_FALSE(layers.collides(8, 8));
  EXPECT_TRUE(layers.collides(8, 9));
  CollisionLayers loner;
  ASSERT_TRUE(loner.parse(R"({"layers": {"Crowd": 8, "Parts": 9}, "ignore": [["Parts", "*"]]})", "physics.json"));
  // The "*" stands for every layer, the ignoring one included. Layer 8 loses only its pair with 9
  // and still meets itself and the unnamed layer 3.
  EXPECT_EQ(loner.mask(9), 0u) << "a layer that ignores every layer meets nothing";
  EXPECT_TRUE(loner.collides(8, 8));
  EXPECT_TRUE(loner.collides(8, 3));
  physics.setLayers(layers);

  struct Case {
    const char *a, *b;
    bool meets;
    const char* movedTo;  // y's layer afterwards
    bool meetsAfter;
  };
  // The first case starts filtered and enters after the move; the second enters, then exits when y
  // joins Crowd; the third meets before and after, so the move must bring neither an exit nor a
  // second enter.
  for (Case c : {Case{"Crowd", "Crowd", false, "Default", true}, Case{"Crowd", "Gate", true, "Crowd", false},
                 Case{"Default", "Crowd", true, "Gate", true}}) {
    Rigidbody& x = ball("x", {0, 0, 0});
    x.setKinematic(true);
    x.getComponent<SphereCollider>()->setTrigger(true);
    x.gameObject().setLayer(layers.find(c.a));
    auto& log = x.gameObject().addComponent<Recorder>();
    Rigidbody& y = ball("y", {0.3f, 0, 0});
    y.setKinematic(true);
    y.gameObject().setLayer(layers.find(c.b));
    step(2);
    EXPECT_EQ(log.count("tenter:y"), c.meets ? 1 : 0) << c.a << " vs " << c.b;
    // Moving a layer at run time filters the pair again.
    y.gameObject().setLayer(layers.find(c.movedTo));
    step(2);
    // The log is not cleared between the halves, so this is the total: one enter if the pair met
    // at either time.
    EXPECT_EQ(log.count("tenter:y"), c.meets || c.meetsAfter ? 1 : 0) << c.a << " vs " << c.movedTo;
    EXPECT_EQ(log.count("texit:y"), c.meets && !c.meetsAfter ? 1 : 0) << c.a << " vs " << c.movedTo;
    world.destroyImmediate(x.gameObject());
    world.destroyImmediate(y.gameObject());
  }
}

TEST_F(ContactTest, LayerFileErrorsNameTheFileAndField) {
  // Nested 50,000 deep: the parser must refuse it with a message instead of running out of stack.
  const std::string deep = std::string(50000, '[') + std::string(50000, ']');
  struct Case {
    const char* text;
    const char* message;
  };
  // 4294967304 is 2^32 + 8, which would wrap to the valid index 8 if cut to 32 bits, so the range
  // has to be checked first. Some messages are only partial because the check looks for contained
  // text.
  const Case cases[] = {
      {"[1]", "physics.json: (file): not a JSON object"},
      {R"({"layer": {}})", "physics.json: layer: unknown field"},
      {R"({"layers": {"Crowd": 40}})", "physics.json: layers.Crowd: expected an index from 0 to 31"},
      {R"({"layers": {"Crowd": 4294967304}})", "physics.json: layers.Crowd: expected a 32-bit whole number"},
      {R"({"layers": {"A": 3, "B": 3}})", "is already"},
      {R"({"layers": {"A": 3}, "ignore": [["A", "Nope"]]})", "physics.json: ignore[0]: unknown layer \"Nope\""},
      {R"({"ignore": [["Default"]]})", "physics.json: ignore[0]: expected two layer names"},
      {"", "physics.json: (file): parse error at line 1, column 1"},
      {"{}", "physics.json: layers: missing: the file must name its layers"},
      {R"({"layers": {}, "ignore": []})", "physics.json: layers: missing"},
      {deep.c_str(), "physics.json: (file): 0/0/0/0/…: nested too deeply"},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so a message logged by an earlier one cannot satisfy this
    // check.
    platform::log::ScopedCapture capture;
    CollisionLayers layers;
    // A setting that differs from the default, so a parse that resets the table before failing is
    // noticed.
    layers.setCollides(1, 2, false);
    // Keeps a failure report readable for the 100,000 character case.
    const std::string shown = std::string(c.text).substr(0, 80);
    EXPECT_FALSE(layers.parse(c.text, "physics.json")) << shown;
    EXPECT_TRUE(capture->contains(c.message)) << shown;
    EXPECT_FALSE(layers.collides(1, 2)) << "unchanged after a bad file";
  }
}

// A body whose layer meets nothing is followed by the broadphase only loosely; once its layer meets
// others again it collides where it is, not where it entered.
TEST_F(ContactTest, BodyOnALayerThatMeetsNothingCollidesOnceItsLayerMeetsAgain) {
  CollisionLayers layers;
  ASSERT_TRUE(layers.parse(R"({"layers": {"Default": 0, "Ghost": 9}, "ignore": [["Ghost", "*"]]})", "physics.json"));
  physics.setLayers(layers);
  box("ledge", {0, -5.5f, 0}, {10, 1, 10}, false);
  box("floor", {0, -20.5f, 0}, {10, 1, 10}, false);
  // The underscore matters: a variable named ball would hide the fixture's function in its own
  // initialiser.
  Rigidbody& ball_ = ball("ball", {0, 0, 0}, true);
  ball_.gameObject().setLayer(layers.find("Ghost"));
  // The ledge spans y -6 to -5, so a ball below -10 has passed right through it.
  step(80);  // falls through the ledge
  EXPECT_LT(ball_.transform().position().y, -10.0f);
  ball_.gameObject().setLayer(layers.find("Default"));
  step(100);
  // The floor's top is at -20 and the radius is 0.5, hence -19.5. If the broadphase still held the
  // ball where it entered, near y 0, it would miss the floor and fall on.
  EXPECT_NEAR(ball_.transform().position().y, -19.5f, 0.1f) << "rests on the floor";
}

}  // namespace physics_test
