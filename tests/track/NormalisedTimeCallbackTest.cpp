// Entries of a NormalisedTimeCallback fire once per visit of their state, past their point.
#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorSystem.hpp"
#include "engine/core/World.hpp"
#include "track/NormalisedTimeCallback.hpp"
#include "track/Registration.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nlohmann::json;
using Entry = NormalisedTimeCallback::TimelineHolder;

// One visit step: enter the state (kEnter) or update it at a normalised time.
constexpr float kEnter = -1;

struct VisitCase {
  const char* name;
  std::vector<float> points;  // one entry each, tagged by its index
  std::vector<float> steps;
  std::vector<std::string> fired;  // "entry@update time"
};

void PrintTo(const VisitCase& c, std::ostream* os) { *os << c.name; }

class Visits : public ::testing::TestWithParam<VisitCase> {};

// Calls the state callbacks directly and never advances the world, so the steps alone decide which
// times are seen. The animator merely fills the argument.
TEST_P(Visits, FireOncePerVisitPastTheirPoint) {
  const VisitCase& c = GetParam();
  engine::World world;
  engine::AnimatorSystem::install(world, "assets");
  engine::Animator& animator = world.createObject("Boss").addComponent<engine::Animator>();
  NormalisedTimeCallback cb;
  std::vector<std::string> fired;
  float now = 0;
  // Each action captures its index by value, because i moves on, and the time by reference, so it
  // reports the update that fired it. Cutting the text to four characters turns 0.600000 into
  // "0.60".
  for (std::size_t i = 0; i < c.points.size(); ++i)
    cb.timelines.emplace_back(c.points[i], [&, i] { fired.push_back(std::to_string(i) + "@" + std::to_string(now).substr(0, 4)); });
  // Times in the table are zero or more, so -1 cannot be mistaken for one, and the exact
  // comparison is sound because the value is the same constant.
  for (float t : c.steps) {
    now = t;
    if (t == kEnter)
      cb.onStateEnter(animator, {"attack", 0}, 0);
    else
      cb.onStateUpdate(animator, {"attack", t}, 0);
  }
  EXPECT_EQ(fired, c.fired);
}

// The point must be exceeded: with 0.5, an update at 0.5 does nothing and one at 0.51 fires. Times
// above 1 are further loops of the same visit, so 1.6 does not fire again; a new entry into the
// state is needed. One update to 0.7 passes 0.6, 0.2 and 0.4 together, and they fire in list
// order, not by time.
INSTANTIATE_TEST_SUITE_P(
    NormalisedTimeCallback, Visits,
    ::testing::Values(
        VisitCase{"PlaysOnce", {0.5f}, {kEnter, 0.25f, 0.5f, 0.75f, 1.0f}, {"0@0.75"}},
        VisitCase{"ExactlyAtThePointIsNotPast", {0.5f}, {kEnter, 0.5f, 0.5f, 0.51f}, {"0@0.51"}},
        VisitCase{"LoopingStateFiresInTheFirstLoopOnly", {0.5f}, {kEnter, 0.4f, 0.6f, 1.2f, 1.6f, 2.6f}, {"0@0.60"}},
        VisitCase{"LeftEarlyAndEnteredAgain", {0.5f}, {kEnter, 0.3f, kEnter, 0.2f, 0.6f}, {"0@0.60"}},
        VisitCase{"EveryVisitFiresAgain", {0.5f}, {kEnter, 0.6f, 1.0f, kEnter, 0.7f}, {"0@0.60", "0@0.70"}},
        VisitCase{"OneUpdatePastSeveralFiresThemInListOrder",
                  {0.6f, 0.2f, 0.4f},
                  {kEnter, 0.7f, 0.9f},
                  {"0@0.70", "1@0.70", "2@0.70"}},
        VisitCase{"AtZeroFiresOnTheFirstUpdateAboveZero", {0.0f}, {kEnter, 0.0f, 0.01f}, {"0@0.01"}},
        VisitCase{"BeyondTheStatesReachNeverFires", {2.0f}, {kEnter, 0.5f, 1.0f, kEnter, 0.9f}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The passed flag alone holds an entry back: set by hand, it blocks the update at 0.8, entering
// the state clears it, and the same update then fires and sets it again.
TEST(NormalisedTimeCallbackTest, AnEntryMadePassedWaitsForTheNextEntryIntoItsState) {
  engine::World world;
  engine::AnimatorSystem::install(world, "assets");
  engine::Animator& animator = world.createObject("Boss").addComponent<engine::Animator>();
  NormalisedTimeCallback cb;
  int fired = 0;
  cb.timelines.emplace_back(0.5f, [&] { ++fired; });
  cb.timelines.back().passed = true;
  cb.onStateUpdate(animator, {"attack", 0.8f}, 0);
  EXPECT_EQ(fired, 0);
  cb.onStateEnter(animator, {"attack", 0}, 0);
  cb.onStateUpdate(animator, {"attack", 0.8f}, 0);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(cb.timelines.back().passed);
  EXPECT_EQ(Entry(0.3f).callback.listenerCount(), 0u) << "no action: an empty event";
}

// A real animator: two states of a second each, "a" then "b", back and forth.
struct TwoStates : ::testing::Test {
  engine::World world;
  engine::Animator* animator = nullptr;
  // Registration comes before parsing, because the controller data names the behaviour by its type
  // string.
  TwoStates() {
    registerTrackComponents();
    engine::AnimatorSystem::install(world, "assets");
    // In nested braces nlohmann json makes an object of a list whose elements are all pairs
    // starting with a string, and an array otherwise, so the brace depth matters. The explicit
    // array call keeps the single behaviour a list. Both states use this data, yet each must end
    // up with a callback of its own.
    const json hooked = json::array({{{"type", "NormalisedTimeCallback"}, {"fields", {{"timelines", {{{"normalizedtime", 0.5}}, {{"normalizedtime", 0.25}, {"passed", true}}}}}}}});
    const json data = {{"parameters", json::array()},
                       {"states", {{{"name", "a"}, {"behaviours", hooked}}, {{"name", "b"}, {"behaviours", hooked}}}},
                       {"transitions", {{{"from", "a"}, {"to", "b"}, {"exitTime", 1}}, {{"from", "b"}, {"to", "a"}, {"exitTime", 1}}}}};
    animator = &world.createObject("Animated").addComponent<engine::Animator>();
    animator->setController(engine::AnimatorController::parse(data, "two.json", "assets"));
  }
};

TEST_F(TwoStates, EachStateFiresItsOwnEntriesAfterTheFilesOwn) {
  std::vector<std::string> fired;
  auto callbacks = animator->getBehaviours<NormalisedTimeCallback>();
  ASSERT_EQ(callbacks.size(), 2u);
  // The file's entries are there before either state is entered, with their flags.
  for (auto* cb : callbacks) {
    ASSERT_EQ(cb->timelines.size(), 2u);
    EXPECT_FLOAT_EQ(cb->timelines[0].normalizedtime, 0.5f);
    EXPECT_FALSE(cb->timelines[0].passed);
    EXPECT_FLOAT_EQ(cb->timelines[1].normalizedtime, 0.25f);
    EXPECT_TRUE(cb->timelines[1].passed);
  }
  for (int s = 0; s < 2; ++s)
    callbacks[s]->timelines.emplace_back(0.75f, [&, s] {
      fired.push_back(std::to_string(s) + " in " + std::string(animator->currentState().name));
    });
  // Ten frames of 0.25 make 2.5 seconds, so the last visit to "a" gets only about halfway and does
  // not reach 0.75 a second time.
  for (int f = 0; f < 10; ++f) world.frame(0.25f);  // a for a second, b for a second, a again
  EXPECT_EQ(fired, (std::vector<std::string>{"0 in a", "1 in b"}));
  ASSERT_EQ(callbacks[0]->timelines.size(), 3u);
  EXPECT_FLOAT_EQ(callbacks[0]->timelines[2].normalizedtime, 0.75f) << "the file's entries come first";
  // The flag stays set after "b" has been left, since entering the state is what clears it.
  EXPECT_TRUE(callbacks[1]->timelines[0].passed);
}

}  // namespace
