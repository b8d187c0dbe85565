/*
 * Drives animators through parsed JSON controllers and checks the callbacks, poses and log lines
 * that come out. Helpers build the JSON, `AnimatorController::parse` turns it into a controller,
 * and `World::frame` advances the enabled animators by the given seconds. State machine tests
 * compare the global `calls` log, which the probes fill and the fixture empties before each test;
 * clip tests compare the transform of a child object instead. The first frame after a controller
 * is set enters the start state at time 0 whatever the frame's length, so expected times count
 * from the second frame. Later tests load files written to a temporary folder.
 */
#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorSystem.hpp"
#include "engine/core/Instantiate.hpp"
#include "engine/core/World.hpp"
#include "platform/log/CaptureSink.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

using namespace engine;
using nlohmann::json;

namespace {

// Writes every callback it gets to one shared log.
std::vector<std::string> calls;

class Probe : public StateMachineBehaviour {
  SWARM_STATE_BEHAVIOUR(Probe)
public:
  std::string tag;
  int hits = 0;
  void fields(FieldVisitor& v) override {
    v.field("tag", tag);
    v.field("hits", hits);
  }
  void onStateEnter(Animator&, const StateInfo& s, int) override { note("enter", s); }
  void onStateUpdate(Animator&, const StateInfo& s, int) override { note("update", s); }
  void onStateExit(Animator&, const StateInfo& s, int) override { note("exit", s); }
  void note(const char* what, const StateInfo& s) {
    // With the tag "swing" this gives "enter attack/swing 0.00", without one "enter attack 0.00".
    // Two decimals hide float rounding, so the lists can be compared exactly.
    calls.push_back(fmt::format("{} {}{} {:.2f}", what, s.name, tag.empty() ? "" : "/" + tag, s.normalizedTime));
  }
};

// A state with a probe, no clip: its time runs as a one-second clip.
json state(const char* name, bool loop = false, float speed = 1) {
  return {{"name", name}, {"loop", loop}, {"speed", speed}, {"behaviours", json::array({{{"type", "Probe"}}})}};
}

// Lists, not json: a braced single element would turn into an object or an array depending on
// the compiler.
using List = std::vector<json>;

// Declares the same three parameters whatever the test needs. `grounded` starts true, so a
// condition on it holds from the first frame, and another name, such as "jump", is unknown to the
// animator.
json controller(List states, List transitions) {
  return {{"parameters", json::array({{{"name", "attack"}, {"type", "trigger"}},
                                      {{"name", "die"}, {"type", "trigger"}},
                                      {{"name", "grounded"}, {"type", "bool"}, {"default", true}}})},
          {"states", json(std::move(states))},
          {"transitions", json(std::move(transitions))}};
}

struct Fixture : ::testing::Test {
  World world;
  Fixture() {
    AnimatorSystem::install(world, "assets");
    // Parsing refuses a behaviour type that is not registered, so this must come before a test
    // parses a controller with probes.
    StateMachineBehaviour::registerType<Probe>();
    // The log is global and would otherwise still hold the previous test's lines.
    calls.clear();
  }
  Animator& animated(const json& data, const char* name = "Character") { return animate(world.createObject(name), data); }
  Animator& animate(GameObject& go, const json& data) {
    auto c = AnimatorController::parse(data, "test.json", "assets");
    // Not an ASSERT: those return without a value, which does not compile in a function that
    // returns a reference.
    EXPECT_TRUE(c);
    Animator& a = go.addComponent<Animator>();
    a.setController(c);
    return a;
  }
};

struct ControllerCase {
  const char* name;
  json controller;
  std::map<int, std::string> triggers;  // frame -> trigger set before that frame
  int frames;
  const char* finalState;
  std::vector<std::string> calls;
};

// GoogleTest finds this by argument type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const ControllerCase& c, std::ostream* os) { *os << c.name; }

class ControllerCases : public Fixture, public ::testing::WithParamInterface<ControllerCase> {};

// Triggers go in before the frame of their number, so one set at 2 is seen by the third `frame`
// call. The whole log is compared, so an extra callback fails a case just as a missing one does.
TEST_P(ControllerCases, RunsTheStateMachine) {
  const ControllerCase& c = GetParam();
  Animator& a = animated(c.controller);
  for (int f = 0; f < c.frames; ++f) {
    if (auto it = c.triggers.find(f); it != c.triggers.end()) a.setTrigger(it->second);
    world.frame(0.25f);
  }
  EXPECT_EQ(a.currentState().name, c.finalState);
  EXPECT_EQ(calls, c.calls);
}

// Two halves of a loop: this one waits for a trigger, the next has no condition and leaves once
// the normalized time reaches 0.5.
const json idleToAttack = {{"from", "idle"}, {"to", "attack"}, {"conditions", json::array({{{"trigger", "attack"}}})}};
const json attackBack = {{"from", "attack"}, {"to", "idle"}, {"exitTime", 0.5}};

INSTANTIATE_TEST_SUITE_P(
    Animator, ControllerCases,
    ::testing::Values(
        ControllerCase{"TriggerTransition",
                       controller({state("idle"), state("attack")}, {idleToAttack}),
                       {{2, "attack"}},
                       4,
                       "attack",
                       {"enter idle 0.00", "update idle 0.25", "update idle 0.50", "exit idle 0.50", "enter attack 0.00",
                        "update attack 0.25"}},
        ControllerCase{"ExitTimeTransition",
                       controller({state("attack"), state("idle")}, {attackBack}),
                       {},
                       4,
                       "idle",
                       {"enter attack 0.00", "update attack 0.25", "update attack 0.50", "exit attack 0.50", "enter idle 0.00",
                        "update idle 0.25"}},
        ControllerCase{"AnyStateTransitionNeverReentersItsTarget",
                       controller({state("walk"), state("die")},
                                  {{{"from", "*"}, {"to", "die"}, {"conditions", json::array({{{"bool", "grounded"}}})}}}),
                       {},
                       3,
                       "die",
                       {"enter walk 0.00", "exit walk 0.00", "enter die 0.00", "update die 0.25", "update die 0.50"}},
        ControllerCase{"TriggerIsConsumedOnce",
                       controller({state("idle"), state("attack")}, {idleToAttack, attackBack}),
                       {{0, "attack"}},
                       5,
                       "idle",
                       {"enter idle 0.00", "exit idle 0.00", "enter attack 0.00", "update attack 0.25", "update attack 0.50",
                        "exit attack 0.50", "enter idle 0.00", "update idle 0.25", "update idle 0.50"}},
        ControllerCase{"TriggerWaitsForItsTransition",
                       controller({state("walk"), state("idle"), state("attack")},
                                  {{{"from", "walk"}, {"to", "idle"}, {"exitTime", 0.5}}, idleToAttack}),
                       {{0, "attack"}},
                       4,
                       "attack",
                       {"enter walk 0.00", "update walk 0.25", "update walk 0.50", "exit walk 0.50", "enter idle 0.00",
                        "update idle 0.25", "exit idle 0.25", "enter attack 0.00"}},
        ControllerCase{"LoopingStateKeepsCountingPastOne",
                       controller({state("spin", true, 0.8f)}, List{}),
                       {},
                       7,
                       "spin",
                       {"enter spin 0.00", "update spin 0.20", "update spin 0.40", "update spin 0.60", "update spin 0.80",
                        "update spin 1.00", "update spin 1.20"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fixture, EachAnimatorHasItsOwnBehaviourInstancesWithTheFileFields) {
  json data = controller({state("idle"), state("attack")}, {idleToAttack});
  // State 1 is "attack" and its only behaviour is the probe, so index 1 of the lists below is the
  // one that gets these values.
  data["states"][1]["behaviours"][0]["fields"] = {{"tag", "swing"}, {"hits", 2}};
  Animator& a = animated(data, "A");
  Animator& b = animated(data, "B");
  auto mine = a.getBehaviours<Probe>();
  auto theirs = b.getBehaviours<Probe>();
  ASSERT_EQ(mine.size(), 2u);
  ASSERT_EQ(theirs.size(), 2u);
  EXPECT_NE(mine[1], theirs[1]);
  EXPECT_EQ(mine[1]->tag, "swing");
  EXPECT_EQ(mine[1]->hits, 2);
  mine[1]->tag = "changed";
  EXPECT_EQ(theirs[1]->tag, "swing");
}

TEST_F(Fixture, DisabledAnimatorGetsNoCallbacksAndResumesWhereItWas) {
  Animator& a = animated(controller({state("idle")}, List{}));
  world.frame(0.25f);
  world.frame(0.25f);
  // The first frame entered at 0.00 and the second reached 0.25. From here two frames pass that
  // must not count: the update after enabling says 0.50, where a running clock would have given
  // 1.00.
  a.setEnabled(false);
  calls.clear();
  world.frame(0.25f);
  a.setTrigger("attack");
  world.frame(0.25f);
  EXPECT_TRUE(calls.empty());
  a.setEnabled(true);
  world.frame(0.25f);
  EXPECT_EQ(calls, std::vector<std::string>{"update idle 0.50"});
}

TEST_F(Fixture, UnknownTriggerWarnsOnceAndChangesNothing) {
  platform::log::ScopedCapture log;
  Animator& a = animated(controller({state("idle")}, List{}));
  a.setTrigger("jump");
  a.setTrigger("jump");
  EXPECT_EQ(log->count(platform::log::Level::Warning), 1);
  EXPECT_TRUE(log->contains("no parameter \"jump\""));
}

// Code drives bool conditions and may take back a trigger; a transition with a duration blends
// for that long, and the bool it fired on is not consumed.
TEST_F(Fixture, BoolsFromCodeResetTriggersAndBlendedTransitions) {
  // The first transition needs `grounded` false and the file starts it true, so idle holds until
  // the code clears it. The second leaves any state on the trigger, so a trigger that survived its
  // reset would show as "hit".
  Animator& a = animated(controller(
      {state("idle", true), state("fall", true), state("hit", true)},
      {{{"from", "idle"}, {"to", "fall"}, {"conditions", json::array({{{"bool", "grounded"}, {"value", false}}})}, {"duration", 0.5}},
       {{"from", "*"}, {"to", "hit"}, {"conditions", json::array({{{"trigger", "attack"}}})}}}));
  world.frame(0.1f);
  EXPECT_TRUE(a.getBool("grounded")) << "the file's default";

  a.setTrigger("attack");
  a.resetTrigger("attack");
  world.frame(0.1f);
  EXPECT_EQ(a.currentState().name, "idle") << "a trigger taken back before the animator ran";

  a.setBool("grounded", false);
  world.frame(0.1f);
  // The target is the current state as soon as the blend begins; `inTransition` is what tells that
  // the blend is still running.
  EXPECT_EQ(a.currentState().name, "fall");
  EXPECT_TRUE(a.inTransition());
  world.frame(0.25f);
  EXPECT_TRUE(a.inTransition()) << "still blending after 0.35 s of 0.5 s";
  world.frame(0.25f);
  EXPECT_FALSE(a.inTransition());
  EXPECT_FALSE(a.getBool("grounded"));
}

// ---- clips ----

struct ClipFixture : Fixture {
  GameObject* arm = nullptr;
  // Character/Body/Arm, the arm starting away from every keyed pose.
  Animator& rig(List states, List transitions = {}) {
    // The clip tracks look up "Body/Arm" from the object that carries the animator, so these names
    // and this nesting have to match the path in `clipState`.
    GameObject& character = world.createObject("Character");
    GameObject& body = world.createObject("Body", &character.transform());
    arm = &world.createObject("Arm", &body.transform());
    arm->transform().setLocalPosition({5, 5, 5});
    return animate(character, controller(std::move(states), std::move(transitions)));
  }
};

// Two keys, at 0 and 2 seconds, with straight movement between them; `yawTo` is in degrees. Going
// from the origin to {0, 2, 0} with a yaw of 90 makes the height equal the seconds played: at 1 s
// the pose is y 1 and yaw 45. No behaviours are given, so the state adds nothing to `calls`.
json clipState(const char* name, glm::vec3 from, glm::vec3 to, float yawTo) {
  return {{"name", name},
          {"clip",
           {{"length", 2},
            {"tracks", json::array({{{"path", "Body/Arm"},
                                     {"position", json::array({{{"time", 0}, {"value", {from.x, from.y, from.z}}},
                                                               {{"time", 2}, {"value", {to.x, to.y, to.z}}}})},
                                     {"rotation", json::array({{{"time", 0}, {"value", {0, 0, 0}}},
                                                               {{"time", 2}, {"value", {0, yawTo, 0}}}})}}})}}}};
}

// Compares local values, and of the rotation only the yaw. The angle has a wider tolerance because
// it comes back through a conversion to Euler degrees.
void expectPose(const Transform& t, glm::vec3 position, float yawDegrees) {
  EXPECT_NEAR(t.localPosition().x, position.x, 1e-4);
  EXPECT_NEAR(t.localPosition().y, position.y, 1e-4);
  EXPECT_NEAR(t.localPosition().z, position.z, 1e-4);
  EXPECT_NEAR(toEulerDegrees(t.localRotation()).y, yawDegrees, 1e-2);
}

TEST_F(ClipFixture, ClipMovesTheNamedChildToItsKeyedPose) {
  rig({clipState("reach", {0, 0, 0}, {0, 2, 0}, 90)});
  world.frame(0.5f);  // enters at time 0
  expectPose(arm->transform(), {0, 0, 0}, 0);
  world.frame(1.0f);  // half-way through the two-second clip
  expectPose(arm->transform(), {0, 1, 0}, 45);
  world.frame(5.0f);  // a clip that does not loop holds its last key
  expectPose(arm->transform(), {0, 2, 0}, 90);
}

TEST_F(ClipFixture, TransitionBlendsFromThePoseItLeft) {
  json toLower = {{"from", "up"}, {"to", "down"}, {"conditions", json::array({{{"trigger", "attack"}}})}, {"duration", 1.0}};
  // Both clips hold still, so the height shows the blend weight alone: 4 at the switch, 2 after
  // 0.5 s of the 1 s blend, and 0 when it is over.
  Animator& a = rig({clipState("up", {0, 4, 0}, {0, 4, 0}, 0), clipState("down", {0, 0, 0}, {0, 0, 0}, 0)}, {toLower});
  world.frame(0.5f);
  a.setTrigger("attack");
  world.frame(0.5f);  // switches: pose still where "up" left it
  expectPose(arm->transform(), {0, 4, 0}, 0);
  world.frame(0.5f);
  expectPose(arm->transform(), {0, 2, 0}, 0);
  world.frame(0.5f);
  expectPose(arm->transform(), {0, 0, 0}, 0);
}

// Characters sharing a clip each keep their own moment of it, and one playing another clip at
// the same moment gets that clip's pose.
TEST_F(ClipFixture, EachCharacterGetsThePoseOfItsOwnClipAndMoment) {
  // Both clips have the same state name, length and key times and differ only in their values, so
  // a pose looked up by name and time alone would be handed to the wrong character.
  auto shared = AnimatorController::parse(controller({clipState("reach", {0, 0, 0}, {0, 2, 0}, 90)}, {}), "a.json", "assets");
  auto other = AnimatorController::parse(controller({clipState("reach", {0, 0, 0}, {0, -2, 0}, 60)}, {}), "b.json", "assets");
  ASSERT_TRUE(shared && other);
  auto character = [&](const char* name, std::shared_ptr<const AnimatorController> c) -> Transform& {
    GameObject& root = world.createObject(name);
    GameObject& body = world.createObject("Body", &root.transform());
    Transform& arm = world.createObject("Arm", &body.transform()).transform();
    root.addComponent<Animator>().setController(std::move(c));
    return arm;
  };
  Transform& first = character("First", shared);
  world.frame(0.5f);
  Transform& later = character("Later", shared);  // evaluated right after First, a second behind it
  Transform& otherClip = character("Other", other);
  world.frame(1.0f);
  expectPose(first, {0, 1, 0}, 45);
  expectPose(later, {0, 0, 0}, 0);
  expectPose(otherClip, {0, 0, 0}, 0);
  // Later is now at 1 s, where First was a frame ago, and Other is at 1 s of its own clip: half of
  // -2 and half of 60.
  world.frame(1.0f);
  expectPose(first, {0, 2, 0}, 90);
  expectPose(later, {0, 1, 0}, 45);
  expectPose(otherClip, {0, -1, 0}, 30);
}

// Moments asked for out of turn, and more of them in a frame than are kept, each get their own
// pose; a new frame samples again.
TEST(ClipSamplerTest, EachMomentGetsItsOwnPose) {
  auto c = AnimatorController::parse(controller({clipState("reach", {0, 0, 0}, {0, 2, 0}, 90)}, {}), "a.json", "assets");
  ASSERT_TRUE(c);
  const AnimationClip& clip = *c->states[0].clip;  // y goes from 0 to 2 over its 2 seconds
  ClipSampler sampler;
  // `nextFrame` runs after each whole pass of 300, so the second pass asks for the same moments in
  // a new frame.
  for (int frame = 0; frame < 2; ++frame, sampler.nextFrame())
    for (int i = 0; i < 300; ++i) {
      // Steps of 7 modulo 90 jump about: i = 12 gives 84 and asks for 1.68 s, i = 13 gives 1 and
      // asks for 0.02 s. 7 and 90 share no factor, so 90 different moments come before a repeat,
      // and 300 requests go through them more than three times.
      const float at = float((i * 7) % 90) * 0.02f;
      EXPECT_NEAR(sampler.sample(c, clip, at)[0].position->y, at, 1e-5) << "at " << at;
    }
}

TEST_F(ClipFixture, DisabledAnimatorLeavesThePose) {
  // The yaw stays 0 throughout, which leaves the position alone to show whether the disabled
  // animator wrote the pose.
  Animator& a = rig({clipState("reach", {0, 0, 0}, {0, 2, 0}, 0)});
  world.frame(0.5f);
  world.frame(1.0f);
  a.setEnabled(false);
  arm->transform().setLocalPosition({3, 3, 3});  // the ragdoll moved it
  world.frame(1.0f);
  expectPose(arm->transform(), {3, 3, 3}, 0);
}

// ---- bad files ----

struct BadController {
  const char* name;
  json data;
  const char* message;
};

void PrintTo(const BadController& c, std::ostream* os) { *os << c.name; }

class BadControllers : public ::testing::TestWithParam<BadController> {};

TEST_P(BadControllers, AreRefusedWithOneClearLine) {
  // This suite has no `Fixture` to register the type; run alone without this line, the cases with
  // probes would meet an unknown behaviour.
  StateMachineBehaviour::registerType<Probe>();
  platform::log::ScopedCapture log;
  EXPECT_FALSE(AnimatorController::parse(GetParam().data, "anim/boss.json", "assets"));
  // Exactly one line at any level: a second complaint about the same file fails the test, and so
  // does silence, before `lines[0]` is read.
  ASSERT_EQ(log->lines.size(), 1u);
  EXPECT_NE(log->lines[0].text.find(GetParam().message), std::string::npos) << log->lines[0].text;
}

// Each message leads to the mistake by state name, type and field, or by an index counted from 0.
// ClipKeysOutOfOrder puts 0.2 after 0.5, so the second key, `position[1]`, is blamed. In
// ClipTimeBeyondAFloat 1e39 fits a double but not a float, whose limit is about 3.4e38. The last
// two cases differ in kind: a missing file is looked for under the asset folder and reported with
// the system's own reason, while a path that climbs out of that folder is refused as such.
INSTANTIATE_TEST_SUITE_P(
    Animator, BadControllers,
    ::testing::Values(
        BadController{"UnknownBehaviourField",
                      controller({{{"name", "idle"}, {"behaviours", json::array({{{"type", "Probe"}, {"fields", {{"nope", 1}}}}})}}},
                                 List{}),
                      "anim/boss.json: idle.Probe.nope: unknown field"},
        BadController{"WrongFieldType",
                      controller({{{"name", "idle"}, {"behaviours", json::array({{{"type", "Probe"}, {"fields", {{"hits", "two"}}}}})}}},
                                 List{}),
                      "idle.Probe.hits: expected a whole number, got \"two\""},
        BadController{"UnregisteredBehaviour",
                      controller({{{"name", "idle"}, {"behaviours", json::array({{{"type", "Ghost"}}})}}}, List{}),
                      "idle.Ghost: no state behaviour of that type is registered"},
        BadController{"TransitionToUnknownState", controller({state("idle")}, {{{"from", "idle"}, {"to", "run"}, {"exitTime", 1}}}),
                      "transitions[0].to: no state \"run\""},
        BadController{"TransitionThatWouldAlwaysFire", controller({state("idle"), state("run")}, {{{"from", "idle"}, {"to", "run"}}}),
                      "transitions[0]: needs a condition or an exit time"},
        BadController{"TriggerConditionOnABool",
                      controller({state("idle"), state("run")},
                                 {{{"from", "idle"}, {"to", "run"}, {"conditions", json::array({{{"trigger", "grounded"}}})}}}),
                      "\"grounded\" is not a trigger"},
        BadController{"ClipKeysOutOfOrder",
                      controller({{{"name", "idle"},
                                   {"clip",
                                    {{"length", 1},
                                     {"tracks", json::array({{{"path", "Arm"},
                                                              {"position", json::array({{{"time", 0.5}, {"value", {0, 0, 0}}},
                                                                                        {{"time", 0.2}, {"value", {0, 0, 0}}}})}}})}}}}},
                                 List{}),
                      "idle.clip: tracks[0] (Arm).position[1].time: keys must be in increasing time"},
        BadController{"ClipTimeBeyondAFloat",
                      controller({{{"name", "idle"},
                                   {"clip",
                                    {{"length", 1},
                                     {"tracks", json::array({{{"path", "Arm"},
                                                              {"position", json::array({{{"time", 1e39}, {"value", {0, 0, 0}}}})}}})}}}}},
                                 List{}),
                      "idle.clip: tracks[0] (Arm).position[0].time: expected a finite 32-bit number, got 1e+39"},
        BadController{"MissingClipFile", controller({{{"name", "idle"}, {"clip", "anim/none.json"}}}, List{}),
                      "assets/anim/none.json: cannot read the file (No such file or directory)"},
        BadController{"ClipOutsideTheAssetFolder", controller({{{"name", "idle"}, {"clip", "../../../../etc/passwd"}}}, List{}),
                      "(../../../../etc/passwd): not a file inside the asset folder"}),
    [](const auto& info) { return std::string(info.param.name); });

// Behaviour fields in a controller file read exactly as component fields in a scene file do.
class Tint : public StateMachineBehaviour {
  SWARM_STATE_BEHAVIOUR(Tint)
public:
  Color colour;
  float strength = 0;
  int times = 0;
  void fields(FieldVisitor& v) override {
    v.field("colour", colour);
    v.field("strength", strength);
    v.field("times", times);
  }
};

TEST(AnimatorFiles, BehaviourFieldsReadAsSceneFieldsDo) {
  StateMachineBehaviour::registerType<Tint>();
  // Each row sets one field. 1e39 is past the range of a float and 5e9 past that of a 32-bit
  // integer, whose largest value is 2147483647; both are refused, not clipped, while 2.0 still
  // reads as the whole number 2.
  struct Case {
    json fields;
    const char* error;  // null: accepted
  } cases[] = {
      {{{"colour", "#ff000080"}}, nullptr},
      {{{"colour", {0, 1, 0}}}, nullptr},
      {{{"times", 2.0}}, nullptr},
      {{{"strength", 1e39}}, "idle.Tint.strength: expected a finite 32-bit number, got 1e+39"},
      {{{"times", 3.5}}, "idle.Tint.times: expected a whole number, got 3.5"},
      {{{"times", 5e9}}, "idle.Tint.times: expected a 32-bit whole number"},
      {{{"colour", "#ff00"}}, "idle.Tint.colour: expected a colour"},
  };
  for (const Case& c : cases) {
    // A capture for each row keeps a message from an earlier row from satisfying this one.
    platform::log::ScopedCapture log;
    const json data = {{"states", json::array({{{"name", "idle"}, {"behaviours", json::array({{{"type", "Tint"}, {"fields", c.fields}}})}}})}};
    auto controller = AnimatorController::parse(data, "anim/tint.json", "assets");
    if (c.error) {
      EXPECT_FALSE(controller) << c.fields;
      EXPECT_TRUE(log->contains(c.error)) << c.fields << (log->lines.empty() ? "" : ": " + log->lines[0].text);
      continue;
    }
    ASSERT_TRUE(controller) << c.fields;
    World world;
    AnimatorSystem::install(world, "assets");
    Animator& animator = world.createObject("Tinted").addComponent<Animator>();
    animator.setController(controller);
    world.frame(0.02f);
    ASSERT_EQ(animator.getBehaviours<Tint>().size(), 1u);
    const Tint& tint = *animator.getBehaviours<Tint>()[0];
    // The kind of value says which row this is. "#ff000080" ends in the alpha byte 0x80, 128 of
    // 255; three numbers leave alpha at 1; the only accepted row without a colour is `times`.
    if (c.fields.contains("colour") && c.fields["colour"].is_string())
      EXPECT_EQ(tint.colour, (Color{1, 0, 0, 128 / 255.0f}));
    else if (c.fields.contains("colour"))
      EXPECT_EQ(tint.colour, (Color{0, 1, 0, 1}));
    else
      EXPECT_EQ(tint.times, 2);
  }
}

}  // namespace

namespace {

// The stream is a temporary, closed at the end of its statement, so the file is complete before an
// animator opens it.
void writeFile(const std::filesystem::path& file, const json& data) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << data.dump(2);
}

TEST(AnimatorFiles, PrefabCopiesLoadTheControllerFileAndOwnTheirBehaviours) {
  StateMachineBehaviour::registerType<Probe>();
  // This folder is also given to `install`, and paths in the files count from it: the controller
  // names its clip as "anim/clips/wave.json", not relative to its own place in `anim`.
  const auto root = std::filesystem::path(testing::TempDir()) / "anim_assets";
  writeFile(root / "anim/clips/wave.json",
            {{"length", 1},
             {"tracks", json::array({{{"path", "Arm"},
                                      {"position", json::array({{{"time", 0}, {"value", {0, 0, 0}}},
                                                                {{"time", 1}, {"value", {0, 1, 0}}}})}}})}});
  writeFile(root / "anim/waver.json",
            {{"states", json::array({{{"name", "wave"},
                                      {"clip", "anim/clips/wave.json"},
                                      {"loop", true},
                                      {"behaviours", json::array({{{"type", "Probe"}, {"fields", {{"tag", "w"}}}}})}}})}});
  World world;
  AnimatorSystem::install(world, root);
  GameObject& prefab = world.createAsset("Waver");
  GameObject& arm = world.createAsset("Arm");
  arm.transform().setParent(&prefab.transform());
  // Only a path is set on the prefab. The copies must have loaded it by the time their behaviours
  // are asked for, which happens before any frame.
  prefab.addComponent<Animator>().controller = "anim/waver.json";

  GameObject& a = instantiate(prefab);
  GameObject& b = instantiate(prefab);
  auto* animA = a.getComponent<Animator>();
  auto* animB = b.getComponent<Animator>();
  ASSERT_EQ(animA->getBehaviours<Probe>().size(), 1u);
  EXPECT_EQ(animA->getBehaviours<Probe>()[0]->tag, "w");
  EXPECT_NE(animA->getBehaviours<Probe>()[0], animB->getBehaviours<Probe>()[0]);

  // A still copy makes the last checks telling: only A's arm may move, while B's arm and the
  // prefab's stay at 0.
  animB->setEnabled(false);
  world.frame(0.25f);
  world.frame(1.25f);  // looping: 1.25 plays like 0.25
  EXPECT_NEAR(animA->currentState().normalizedTime, 1.25f, 1e-5);
  EXPECT_NEAR(a.transform().children()[0]->localPosition().y, 0.25f, 1e-5);
  EXPECT_EQ(b.transform().children()[0]->localPosition().y, 0.0f);
  EXPECT_EQ(prefab.transform().children()[0]->localPosition().y, 0.0f);
}

// The controller field is a file path that may change while the animator plays: each change
// binds the file it names, a missing one leaves the pose alone, and a file named again binds again.
TEST(AnimatorFiles, ChangingTheControllerFieldBindsTheFileItNames) {
  const auto root = std::filesystem::path(testing::TempDir()) / "anim_switch";
  // With a one-second clip starting at the origin, the pose after 0.25 s is a quarter of `to`: {0,
  // 1, 0} gives {0, 0.25, 0}.
  auto mover = [&](const std::string& name, json to) {
    writeFile(root / ("anim/clips/" + name + ".json"),
              {{"length", 1},
               {"tracks", json::array({{{"path", "Arm"},
                                        {"position", json::array({{{"time", 0}, {"value", {0, 0, 0}}}, {{"time", 1}, {"value", to}}})}}})}});
    writeFile(root / ("anim/" + name + ".json"),
              {{"states", json::array({{{"name", name}, {"clip", "anim/clips/" + name + ".json"}, {"loop", true}}})}});
  };
  mover("up", {0, 1, 0});
  mover("side", {1, 0, 0});
  World world;
  AnimatorSystem::install(world, root);
  GameObject& body = world.createObject("Body");
  Transform& arm = world.createObject("Arm", &body.transform()).transform();
  auto& animator = body.addComponent<Animator>();
  struct Step {
    std::string controller;
    glm::vec3 pose;  // a quarter of a second in
  } steps[] = {
      {"anim/up.json", {0, 0.25f, 0}},
      {"anim/side.json", {0.25f, 0, 0}},
      {"anim/missing.json", {0, 0, 0}},  // not moved
      {"anim/up.json", {0, 0.25f, 0}},
  };
  for (const Step& step : steps) {
    animator.controller = step.controller;
    // Back to the origin, or the pose of the step before would remain and the missing file could
    // not be told from one that moved the arm.
    arm.setLocalPosition({0, 0, 0});
    world.frame(0.0f);  // enters the state at time 0
    world.frame(0.25f);
    EXPECT_NEAR(glm::distance(arm.localPosition(), step.pose), 0.0f, 1e-5f) << step.controller;
  }
}

}  // namespace
