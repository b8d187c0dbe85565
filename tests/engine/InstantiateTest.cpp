// Instantiate copies a tree, remaps references inside it and wakes the copies before returning.
#include "engine/core/Instantiate.hpp"
#include "engine/core/World.hpp"
#include "tests/support/TestComponents.hpp"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Ref;
using engine::World;
using test::Everything;
using test::Recorder;

namespace {

// Each test builds a small object tree in a World, copies it with engine::instantiate and compares
// the copy with the original. Recorder writes its callbacks to one journal shared by all its
// instances, so a test clears it just before the step whose calls it checks. Everything carries
// fields of many kinds, and Interleaved shows which members travel and which start afresh.
// References are compared by address, because a copied reference that still pointed into the
// original tree would look right by value.
constexpr float kFrame = 1.0f / 60.0f;

// Listed fields around unlisted working state, listed out of their order in memory.
struct Interleaved : engine::Behaviour {
  SWARM_COMPONENT(Interleaved)
  void fields(engine::FieldVisitor& v) override {
    v.field("last", last);
    v.field("first", first);
    v.field("second", second);
    v.field("owner", owner);
  }
  float first = 1;
  float second = 2;
  int hidden = 0;  // not a field: sits between listed ones
  bool last = false;
  engine::Ref<engine::GameObject> owner;
};

TEST(InstantiateTest, ReferencesInsideTheTreeFollowTheCopyOthersStay) {
  Recorder::journal().clear();
  World world;
  GameObject& outside = world.createObject("Outside");
  auto& outsideRecorder = outside.addComponent<Recorder>();

  GameObject& root = world.createObject("Root");
  GameObject& child = world.createObject("Child", &root.transform());
  // The offset lies on the y axis, which the later 90 degree turn about y leaves alone, so the
  // copied child must end at (5, 0, 0) + (0, 1, 0) = (5, 1, 0).
  child.transform().setLocalPosition({0, 1, 0});
  auto& innerRecorder = child.addComponent<Recorder>();
  auto& e = root.addComponent<Everything>();
  e.count = 7;
  e.label = "copied";
  // In double this sum is not exactly 0.3, so a copy that went through a float or rounded text
  // would fail the exact comparison below.
  e.price = 0.1 + 0.2;
  e.privateState = 99;
  e.target = child;                     // inside
  e.peer = outsideRecorder;             // outside
  e.spots = {Ref<engine::Transform>(child.transform()), Ref<engine::Transform>(outside.transform())};
  e.onFire.addPersistentListener(innerRecorder, "ping");
  e.stops = {{1.5f, child}, {2, outside}};
  e.onFire.addListener([] {});          // run-time listeners are not copied
  // The original's start and first updates happen here and are cleared away, so what the journal
  // holds next comes from the copy.
  world.frame(kFrame);
  Recorder::journal().clear();

  GameObject& copy = engine::instantiate(root, {5, 0, 0}, engine::eulerDegrees({0, 90, 0}));
  EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"Child.awake", "Child.onEnable"})) << "awake before instantiate returns";
  // The suffix goes to the root of the copy only; the journal above shows the copied child still
  // named plain "Child".
  EXPECT_EQ(copy.name, "Root(Clone)");

  auto* c = copy.getComponent<Everything>();
  ASSERT_NE(c, nullptr);
  GameObject& copiedChild = copy.transform().children().at(0)->gameObject();
  EXPECT_EQ(c->count, 7);
  EXPECT_EQ(c->label, "copied");
  EXPECT_EQ(c->price, 0.1 + 0.2);
  EXPECT_EQ(c->privateState, 0) << "only listed fields are copied";
  EXPECT_EQ(c->target.get(), &copiedChild);
  EXPECT_EQ(c->peer.get(), &outsideRecorder);
  ASSERT_EQ(c->spots.size(), 2u);
  EXPECT_EQ(c->spots[0].get(), &copiedChild.transform());
  EXPECT_EQ(c->spots[1].get(), &outside.transform());
  ASSERT_EQ(c->onFire.bindings().size(), 1u);
  // A persistent binding names its target by id, so remapping has to replace that id as well as
  // the Ref fields.
  EXPECT_EQ(c->onFire.bindings()[0].target, copiedChild.getComponent<Recorder>()->id());
  EXPECT_EQ(c->onFire.listenerCount(), 0u);
  ASSERT_EQ(c->stops.size(), 2u);
  EXPECT_EQ(c->stops[0].at, 1.5f);
  EXPECT_EQ(c->stops[0].where.get(), &copiedChild) << "references inside records follow the copy too";
  EXPECT_EQ(c->stops[1].where.get(), &outside);

  const glm::vec3 p = copiedChild.transform().position();
  EXPECT_NEAR(p.x, 5, 1e-5);
  EXPECT_NEAR(p.y, 1, 1e-5);

  Recorder::journal().clear();
  world.frame(kFrame);
  // Both recorders sit on objects named "Child", but the original started in the earlier frame, so
  // this start can only be the copy's.
  EXPECT_EQ(Recorder::journal().at(0), "Child.start") << "the copy starts before its first update";
}

TEST(InstantiateTest, InactiveAndDisabledPartsStaySo) {
  World world;
  GameObject& root = world.createObject("Root");
  GameObject& child = world.createObject("Hidden", &root.transform());
  child.setActive(false);
  // The component is switched off on an active root and the child object is switched off as a
  // whole, so the two flags are checked separately.
  root.addComponent<Recorder>().setEnabled(false);
  GameObject& copy = engine::instantiate(root);
  EXPECT_FALSE(copy.transform().children().at(0)->gameObject().activeSelf());
  EXPECT_FALSE(copy.getComponent<Recorder>()->enabled());
}

}  // namespace

namespace {

TEST(InstantiateTest, CopiesOnlyListedFieldsWhereverTheySit) {
  World world;
  GameObject& root = world.createObject("Root");
  auto& original = root.addComponent<Interleaved>();
  original.first = 10;
  original.second = 20;
  original.hidden = 99;
  original.last = true;
  original.owner = root;
  auto& copy = *engine::instantiate(root).getComponent<Interleaved>();
  EXPECT_EQ(copy.first, 10);
  EXPECT_EQ(copy.second, 20);
  EXPECT_TRUE(copy.last);
  EXPECT_EQ(copy.hidden, 0) << "working state between fields starts from the default";
  // The owner pointed at the very object that was copied, so the root itself must be remapped, not
  // just what lies below it.
  EXPECT_EQ(copy.owner.get(), &copy.gameObject());
}

TEST(InstantiateTest, CopyingAComponentCopiesItsObjectAndReturnsTheCounterpart) {
  World world;
  GameObject& root = world.createObject("Root");
  GameObject& holder = world.createObject("Holder", &root.transform());
  // A first component of the same type, with a different value, makes a plain lookup by type
  // return the wrong one.
  holder.addComponent<Interleaved>().first = 1;
  auto& second = holder.addComponent<Interleaved>();
  second.first = 2;
  second.owner = root;
  GameObject& below = world.createObject("Below", &holder.transform());

  // The last argument is the identity rotation, with w first.
  Interleaved& copy = engine::instantiate(second, {3, 0, 0}, {1, 0, 0, 0});
  EXPECT_NE(&copy, &second);
  EXPECT_EQ(copy.first, 2) << "the counterpart, not the first component of its type";
  GameObject& copied = copy.gameObject();
  EXPECT_EQ(copied.name, "Holder(Clone)");
  // Holder sat under Root, yet its copy becomes a root itself, so the given position is also its
  // world position.
  EXPECT_EQ(copied.transform().parent(), nullptr);
  EXPECT_NEAR(copied.transform().position().x, 3, 1e-6);
  ASSERT_EQ(copied.transform().children().size(), 1u);
  EXPECT_NE(&copied.transform().children()[0]->gameObject(), &below);
  EXPECT_EQ(copy.owner.get(), &root) << "the parent is not part of the copy";
}

// Each copy remaps into itself only, whatever earlier copies left behind.
TEST(InstantiateTest, EveryCopyRemapsIntoItself) {
  World world;
  GameObject& a = world.createObject("A");
  GameObject& partOfA = world.createObject("PartOfA", &a.transform());
  a.addComponent<Interleaved>().owner = partOfA;
  GameObject& b = world.createObject("B");
  b.addComponent<Interleaved>().owner = partOfA;  // outside B's tree

  for (int i = 0; i < 3; ++i) {
    GameObject& copy = engine::instantiate(a);
    // Three rounds, because a map of counterparts kept from one copy would show up as an owner
    // inside an earlier copy.
    EXPECT_EQ(copy.getComponent<Interleaved>()->owner.get(), &copy.transform().children().at(0)->gameObject());
  }
  GameObject& copyOfB = engine::instantiate(b);
  EXPECT_EQ(copyOfB.getComponent<Interleaved>()->owner.get(), &partOfA) << "not a part of an earlier copy of A";
}

}  // namespace
