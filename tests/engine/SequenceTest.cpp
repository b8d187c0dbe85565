// Timed sequences, delayed calls by name and scene-bound events.
#include "engine/core/Event.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "platform/log/CaptureSink.hpp"
#include "tests/support/TestComponents.hpp"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Sequence;
using engine::World;
using test::Recorder;

namespace {

// One step of 1/60 s. The waits below are easiest to follow in these frames: 0.5 s is 30 of them,
// 0.1 s is 6.
constexpr float kFrame = 1.0f / 60.0f;

// Records the frame at which each step of its sequences runs.
struct Timeline : engine::Behaviour {
  SWARM_COMPONENT(Timeline)
  std::vector<std::pair<std::string, int>> marks;
  // The frame number is read when the step runs, so a mark made inside World::frame carries the
  // number of that frame.
  void mark(const std::string& what) { marks.emplace_back(what, engine::Time::frameCount()); }

  // Everything before the first co_await runs inside startSequence, so one mark means "waiting"
  // and two mean "resumed".
  Sequence afterSeconds(float delay) {
    mark("begin");
    co_await engine::seconds(delay);
    mark("end");
  }
  // Both waits come before their marks, so starting this sequence records nothing: the first mark
  // already proves a resume.
  Sequence frameByFrame() {
    co_await engine::nextFrame();
    mark("frame");
    co_await engine::nextFixedStep();
    mark("step");
  }
};

// Member order matters: the object needs the world and the component needs the object, and the
// world is destroyed last. The journal is static and outlives each test, so SetUp empties it after
// these members are built.
struct SequenceTest : ::testing::Test {
  void SetUp() override { Recorder::journal().clear(); }
  World world;
  GameObject& go = world.createObject("A");
  Timeline& timeline = go.addComponent<Timeline>();
};

TEST_F(SequenceTest, WaitsResumeAtTheRightFrame) {
  world.frame(kFrame);  // frame 0
  timeline.startSequence(timeline.afterSeconds(0.5f));
  ASSERT_EQ(timeline.marks.size(), 1u) << "a sequence runs at once up to its first wait";
  // Ten frames more than needed. The recorded frame number, not the length of this loop, decides
  // whether the wait was right.
  for (int i = 0; i < 40; ++i) world.frame(kFrame);
  // Started at the end of frame 0 (time 1/60); 0.5 s later is frame 30 (time 31/60).
  ASSERT_EQ(timeline.marks.size(), 2u);
  EXPECT_EQ(timeline.marks[1].second, 30);

  // Emptied so that indexes 0 and 1 below belong to the second sequence alone.
  timeline.marks.clear();
  timeline.startSequence(timeline.frameByFrame());
  const int next = world.clock().frameCount;  // started between frames: the next one resumes it
  for (int i = 0; i < 4; ++i) world.frame(kFrame);
  ASSERT_EQ(timeline.marks.size(), 2u);
  EXPECT_EQ(timeline.marks[0].second, next);
  // Only a lower bound, so the test does not depend on which frame holds the physics step. Four
  // frames run, which leaves next + 1 to next + 3 for it.
  EXPECT_GE(timeline.marks[1].second, next + 1) << "the physics step comes after the frame that asked for it";
}

TEST_F(SequenceTest, SequencesDieWithTheirObjectAndOnDeactivation) {
  // The lambdas capture nothing, so they convert to plain function pointers; each gets the world
  // and the object it has to stop.
  struct Case {
    const char* what;
    void (*stop)(World&, GameObject&);
  } cases[] = {
      {"destroy", [](World& w, GameObject& g) { w.destroy(g); }},
      {"deactivate", [](World&, GameObject& g) { g.setActive(false); }},
      {"stopAllSequences", [](World&, GameObject& g) { g.getComponent<Timeline>()->stopAllSequences(); }},
  };
  for (auto& c : cases) {
    // A world for each case, beside the fixture's own, so that sequenceCount sees just the one
    // sequence started here.
    World w;
    GameObject& g = w.createObject("B");
    auto& t = g.addComponent<Timeline>();
    w.frame(kFrame);
    t.startSequence(t.afterSeconds(0.1f));
    // Proves that the sequence was alive before the stop; without this, the zero at the end would
    // also hold for one that never started.
    EXPECT_EQ(w.sequenceCount(), 1u);
    c.stop(w, g);
    // 20 frames are about 0.33 s, over three times the wait, so a sequence that survived the stop
    // would have marked "end" by now.
    for (int i = 0; i < 20; ++i) w.frame(kFrame);
    EXPECT_EQ(w.sequenceCount(), 0u) << c.what;
    // After "destroy" the component is gone and t must not be read. The name is compared as a
    // std::string because comparing the bare pointers would compare addresses.
    if (std::string(c.what) != "destroy") {
      EXPECT_EQ(t.marks.size(), 1u) << c.what << ": the sequence never resumed";
    }
  }
}

TEST_F(SequenceTest, InvokeCallsByNameAfterTheDelayAndDiesWithTheObject) {
  GameObject& r = world.createObject("R");
  auto& recorder = r.addComponent<Recorder>();
  world.frame(kFrame);
  Recorder::journal().clear();
  // 0.1 s is 6 frames. After five (0.083 s) the call must still be pending; after eight (0.133 s)
  // it must have come exactly once.
  recorder.invoke("ping", 0.1f);
  for (int i = 0; i < 5; ++i) world.frame(kFrame);
  EXPECT_EQ(std::count(Recorder::journal().begin(), Recorder::journal().end(), "R.ping"), 0);
  for (int i = 0; i < 3; ++i) world.frame(kFrame);
  EXPECT_EQ(std::count(Recorder::journal().begin(), Recorder::journal().end(), "R.ping"), 1);

  // Destroyed before any frame can run the call; the ten frames after that (0.167 s) go well past
  // its due time.
  recorder.invoke("pong", 0.1f);
  world.destroy(r);
  for (int i = 0; i < 10; ++i) world.frame(kFrame);
  EXPECT_EQ(std::count(Recorder::journal().begin(), Recorder::journal().end(), "R.pong"), 0);
}

TEST_F(SequenceTest, UnknownMethodWarnsOnceAndDoesNothing) {
  platform::log::ScopedCapture log;
  auto& recorder = world.createObject("R").addComponent<Recorder>();
  EXPECT_FALSE(recorder.callMethod("missingMethod"));
  EXPECT_FALSE(recorder.callMethod("missingMethod"));
  // The delayed call takes the same path by name when its time comes, so three attempts in this
  // world still add up to one warning.
  recorder.invoke("missingMethod", 0);
  world.frame(kFrame);
  EXPECT_EQ(log->count(platform::log::Level::Warning), 1);
  EXPECT_TRUE(log->contains("missingMethod"));

  // Once per run: the next world in the process says it again.
  World next;
  EXPECT_FALSE(next.createObject("R").addComponent<Recorder>().callMethod("missingMethod"));
  EXPECT_EQ(log->count(platform::log::Level::Warning), 2);
}

TEST_F(SequenceTest, EventListenersRunInOrderPersistentFirst) {
  GameObject& a = world.createObject("A1");
  GameObject& b = world.createObject("B1");
  auto& ra = a.addComponent<Recorder>();
  b.addComponent<Recorder>();
  engine::Event event;
  event.addListener([] { Recorder::journal().push_back("runtime.1"); });
  event.addPersistentListener(ra, "pong");
  event.addPersistentListener(b, "ping");  // an object: its first component with the method
  // The handle is kept because removeListener needs it later; the first listener stays to the end,
  // so its handle is dropped.
  auto second = event.addListener([] { Recorder::journal().push_back("runtime.2"); });
  // Adding the recorders to live objects has already journalled their awake and onEnable.
  Recorder::journal().clear();
  event.invoke();
  // "runtime.1" was added before both persistent listeners, so this order shows that the kind of
  // listener comes first and the order of adding only counts within a kind.
  EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"A1.pong", "B1.ping", "runtime.1", "runtime.2"}));

  Recorder::journal().clear();
  event.removeListener(second);
  world.destroy(a);
  // Lets the destruction take effect; the journal is then cleared again so that only the calls of
  // the second invoke are compared.
  world.frame(kFrame);
  Recorder::journal().clear();
  event.invoke();
  // The two missing entries left in different ways: "runtime.2" was removed by its handle, while
  // the entry for A1 was never removed and is passed over because its target is gone.
  EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"B1.ping", "runtime.1"})) << "destroyed targets are skipped";
}

}  // namespace
