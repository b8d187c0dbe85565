// The order in which the engine calls behaviours, and what destroy and setActive do to them.
#include "engine/core/World.hpp"
#include "tests/support/TestComponents.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>

using engine::GameObject;
using engine::World;
using test::Recorder;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct LifecycleTest : ::testing::Test {
  void SetUp() override { Recorder::journal().clear(); }
  std::vector<std::string>& journal() { return Recorder::journal(); }
  // Journal entries of one object, without the object's name.
  std::vector<std::string> of(const std::string& name) {
    std::vector<std::string> out;
    for (auto& e : journal())
      if (e.rfind(name + ".", 0) == 0) out.push_back(e.substr(name.size() + 1));
    return out;
  }
  World world;
};

TEST_F(LifecycleTest, AwakeAtOnceStartBeforeTheFirstUpdateOrFixedUpdate) {
  struct Case {
    float firstFrame;
    std::vector<std::string> expected;
  } cases[] = {
      {kFrame, {"awake", "onEnable", "start", "update", "lateUpdate"}},  // too short for a physics step
      {0.02f, {"awake", "onEnable", "start", "fixedUpdate", "update", "lateUpdate"}},
  };
  for (auto& c : cases) {
    journal().clear();
    World w;
    GameObject& go = w.createObject("A");
    go.addComponent<Recorder>();
    w.frame(c.firstFrame);
    EXPECT_EQ(of("A"), c.expected) << "first frame of " << c.firstFrame << " s";
  }
}

TEST_F(LifecycleTest, FixedStepsFollowTheAccumulatedTime) {
  GameObject& go = world.createObject("A");
  go.addComponent<Recorder>();
  for (int i = 0; i < 60; ++i) world.frame(kFrame);
  auto calls = of("A");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "fixedUpdate"), 50);  // one second of 0.02 s steps
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "update"), 60);
  EXPECT_EQ(world.clock().frameCount, 60);
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenActivated) {
  GameObject& parent = world.createObject("P");
  parent.setActive(false);
  GameObject& child = world.createObject("C", &parent.transform());
  child.addComponent<Recorder>();
  world.frame(kFrame);
  EXPECT_TRUE(of("C").empty()) << "nothing runs under an inactive parent";
  parent.setActive(true);
  world.frame(kFrame);
  parent.setActive(false);
  // The second 1/60 s frame completes the first 0.02 s physics step.
  EXPECT_EQ(of("C"), (std::vector<std::string>{"awake", "onEnable", "start", "fixedUpdate", "update", "lateUpdate", "onDisable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourStartsOnlyOnceEnabled) {
  GameObject& go = world.createObject("A");
  auto& r = go.addComponent<Recorder>();
  r.setEnabled(false);
  world.frame(kFrame);
  r.setEnabled(true);
  world.frame(kFrame);
  EXPECT_EQ(of("A"),
            (std::vector<std::string>{"awake", "onEnable", "onDisable", "onEnable", "start", "fixedUpdate", "update", "lateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameWithChildren) {
  GameObject& parent = world.createObject("P");
  GameObject& child = world.createObject("C", &parent.transform());
  child.addComponent<Recorder>();
  engine::Ref<GameObject> parentRef(parent), childRef(child);
  engine::Ref<Recorder> recorderRef(child.getComponent<Recorder>());
  world.frame(kFrame);
  journal().clear();

  world.destroy(parent);
  EXPECT_FALSE(parentRef.alive() || childRef.alive() || recorderRef.alive()) << "absent as soon as destroy is asked";
  EXPECT_EQ(recorderRef.live(), nullptr);
  EXPECT_TRUE(parentRef && childRef && recorderRef) << "still reachable until the frame ends";
  world.frame(kFrame);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recorderRef);
  EXPECT_EQ(of("C"), (std::vector<std::string>{"onDisable", "onDestroy"})) << "no updates once destroy was asked for";
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
  GameObject& go = world.createObject("A");
  auto& r = go.addComponent<Recorder>();
  world.frame(kFrame);
  engine::Ref<Recorder> recorder(r);
  world.destroy(r);
  EXPECT_EQ(go.getComponent<Recorder>(), nullptr) << "a component being destroyed is not found any more";
  EXPECT_FALSE(recorder.alive());
  EXPECT_TRUE(engine::Ref<GameObject>(go).alive()) << "its object stays";
  world.frame(kFrame);
  EXPECT_EQ(go.components().size(), 1u);  // the transform
  engine::Ref<GameObject> ref(go);
  EXPECT_TRUE(ref);
}

struct Chain : engine::Behaviour {
  SWARM_COMPONENT(Chain)
  engine::Ref<GameObject> next;
  void onDestroy() override {
    if (next) world().destroy(*next);
  }
};

TEST_F(LifecycleTest, DestroyFromOnDestroyIsCarriedOutInTheSameFrame) {
  GameObject& a = world.createObject("A");
  GameObject& b = world.createObject("B");
  a.addComponent<Chain>().next = b;
  engine::Ref<GameObject> refB(b);
  world.destroy(a);
  world.frame(kFrame);
  EXPECT_FALSE(refB);
}

// Behaviours with one callback each, and one that removes another at once from its update.
struct OnlyFixed : engine::Behaviour {
  SWARM_COMPONENT(OnlyFixed)
  void fixedUpdate() override { Recorder::journal().push_back(gameObject().name + ".fixedUpdate"); }
};
struct OnlyUpdate : engine::Behaviour {
  SWARM_COMPONENT(OnlyUpdate)
  engine::Ref<GameObject> removes;
  void update() override {
    Recorder::journal().push_back(gameObject().name + ".update");
    if (auto* go = removes.get()) world().destroyImmediate(*go);
  }
};
struct OnlyLate : engine::Behaviour {
  SWARM_COMPONENT(OnlyLate)
  void lateUpdate() override { Recorder::journal().push_back(gameObject().name + ".lateUpdate"); }
};

// Each behaviour gets the callbacks it has, in the order the behaviours came, also after others
// went and came; one removed during a pass is not called in it.
TEST_F(LifecycleTest, EachCallbackReachesItsBehavioursInOrderAsTheyComeAndGo) {
  auto make = [&](const std::string& name, auto tag) -> GameObject& {
    GameObject& go = world.createObject(name);
    go.addComponent<typename decltype(tag)::type>();
    return go;
  };
  make("f1", std::type_identity<OnlyFixed>{});
  GameObject& u1 = make("u1", std::type_identity<OnlyUpdate>{});
  make("l1", std::type_identity<OnlyLate>{});
  GameObject& f2 = make("f2", std::type_identity<OnlyFixed>{});
  make("u2", std::type_identity<OnlyUpdate>{});
  world.frame(0.02f);
  EXPECT_EQ(journal(), (std::vector<std::string>{"f1.fixedUpdate", "f2.fixedUpdate", "u1.update", "u2.update", "l1.lateUpdate"}));

  world.destroy(f2);
  world.destroy(u1);
  world.frame(0.02f);  // they go at its end
  make("f3", std::type_identity<OnlyFixed>{});
  GameObject& u3 = make("u3", std::type_identity<OnlyUpdate>{});
  make("l3", std::type_identity<OnlyLate>{});
  GameObject& u4 = make("u4", std::type_identity<OnlyUpdate>{});
  u3.getComponent<OnlyUpdate>()->removes = u4;
  journal().clear();
  world.frame(0.02f);
  EXPECT_EQ(journal(), (std::vector<std::string>{"f1.fixedUpdate", "f3.fixedUpdate", "u2.update", "u3.update", "l1.lateUpdate", "l3.lateUpdate"}));
}

// Objects going a few at a time, by destroy at the end of a frame or destroyImmediate at once,
// leave the others listed and updated in their order of creation, frame after frame.
TEST_F(LifecycleTest, SurvivorsKeepTheirOrderAsObjectsGoAFewAtATime) {
  std::vector<std::string> alive;
  for (int i = 0; i < 40; ++i) {
    alive.push_back("o" + std::to_string(i));
    world.createObject(alive.back()).addComponent<Recorder>();
  }
  auto gone = [&](const std::string& name) { alive.erase(std::find(alive.begin(), alive.end(), name)); };
  const std::vector<std::vector<std::string>> rounds = {{"o3"}, {"o17", "o30"}, {"o0", "o1"}, {"o4", "o5", "o6", "o7", "o8"}, {"o20"}};
  for (std::size_t r = 0; r < rounds.size(); ++r) {
    for (auto& name : rounds[r]) world.destroy(*world.find(name)), gone(name);
    world.frame(kFrame);
    // One from late in the list goes at once, with holes ahead of it still open or just closed.
    const std::string late = alive[alive.size() - 1 - r];
    world.destroyImmediate(*world.find(late));
    gone(late);
    journal().clear();
    world.frame(kFrame);
    std::vector<std::string> names, updated;
    for (GameObject* root : world.roots()) names.push_back(root->name);
    for (auto& e : journal())
      if (e.size() > 7 && e.compare(e.size() - 7, 7, ".update") == 0) updated.push_back(e.substr(0, e.size() - 7));
    EXPECT_EQ(names, alive) << "round " << r;
    EXPECT_EQ(updated, alive) << "round " << r;
    EXPECT_EQ(world.objectCount(), alive.size());
  }
}

}  // namespace
