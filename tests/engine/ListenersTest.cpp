// Run-time listeners: told in the order added, each removable by the id its add returned, also
// while the list is being told; a scene manager's load listeners are such a list.
#include "engine/core/Listeners.hpp"
#include "engine/core/World.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ListenersTest, ToldInOrderUntilRemovedAlsoFromInsideACall) {
  engine::Listeners<int> list;
  std::vector<std::string> told;
  engine::ListenerId selfRemoving = 0;
  list.add([&](int n) { told.push_back("a" + std::to_string(n)); });
  selfRemoving = list.add([&](int n) {
    told.push_back("b" + std::to_string(n));
    list.remove(selfRemoving);
    list.add([&](int m) { told.push_back("late" + std::to_string(m)); });  // first told next time
  });
  const auto c = list.add([&](int n) { told.push_back("c" + std::to_string(n)); });
  list.notify(1);
  list.remove(c);
  list.notify(2);
  EXPECT_EQ(told, (std::vector<std::string>{"a1", "b1", "c1", "a2", "late2"}));
  EXPECT_EQ(list.size(), 2u);
}

// Whoever goes away during a telling removes its listener; it must not be called after that,
// not even later in the same telling.
TEST(ListenersTest, OneRemovedByAnEarlierListenerIsNotToldAfterwards) {
  engine::Listeners<> list;
  std::vector<std::string> told;
  engine::ListenerId second = 0;
  list.add([&] {
    told.push_back("first");
    list.remove(second);
  });
  second = list.add([&] { told.push_back("second"); });
  list.notify();
  list.notify();
  EXPECT_EQ(told, (std::vector<std::string>{"first", "first"}));
  EXPECT_EQ(list.size(), 1u);
}

TEST(ListenersTest, ARemovedSceneListenerHearsNoMoreLoads) {
  engine::World world;
  auto& scenes = world.sceneManager();
  scenes.setBuildList({"a.json", "b.json"});
  scenes.setBuilder([](engine::World&, const std::string& path) -> std::optional<engine::BuiltScene> {
    return engine::BuiltScene{path, {}};
  });
  std::vector<int> heard;
  const auto id = scenes.addLoadedListener([&](const engine::Scene& s) { heard.push_back(s.buildIndex); });
  ASSERT_TRUE(scenes.loadNow(0));
  scenes.removeLoadedListener(id);
  ASSERT_TRUE(scenes.loadNow(1));
  EXPECT_EQ(heard, std::vector<int>{0});
}

}  // namespace
