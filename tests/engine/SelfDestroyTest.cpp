// A component that removes itself at once while it wakes: the engine goes on safely with the
// object's other components, whether the object is woken by a load or built in code.
#include "engine/core/World.hpp"
#include "tests/support/TestComponents.hpp"

#include <gtest/gtest.h>

namespace {

class GivesWay : public engine::Component {
  SWARM_COMPONENT(GivesWay)
  void awake() override { world().destroyImmediate(*this); }
  void onEnable() override { ADD_FAILURE() << "a removed component was enabled"; }
};

TEST(SelfDestroyTest, ComponentRemovedInItsAwakeLeavesTheOthersAwake) {
  for (bool staged : {true, false}) {
    SCOPED_TRACE(staged ? "woken by activate" : "added to a live object");
    test::Recorder::journal().clear();
    engine::World world;
    auto& go = staged ? world.createStaged("Host") : world.createObject("Host");
    go.addComponent<GivesWay>();
    go.addComponent<test::Recorder>();
    if (staged) world.activate({&go});
    EXPECT_EQ(go.getComponent<GivesWay>(), nullptr);
    EXPECT_EQ(test::Recorder::journal(), (std::vector<std::string>{"Host.awake", "Host.onEnable"}));
    world.frame(1.0f / 60);
  }
}

}  // namespace
