// The test level from its file, run headless: the climber prefab climbs, spawns, reaches the
// top, walks to the boss and starts the fight, with the count label and the camera follower.
#include "engine/anim/Animator.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/WorldText.hpp"
#include "platform/log/CaptureSink.hpp"
#include "tests/support/crowd/CrowdScene.hpp"
#include "track/BossCtrl.hpp"

#include <gtest/gtest.h>

namespace {

// Plays one level from start to fight in a single run, so each phase begins where the previous one
// ended. The scene file is loaded and activated, a key tap enlarges the crowd, a held pointer
// makes it climb, and the rest is waiting for the top and the boss. The frame counts are time
// allowances: shortening one leaves the next phase without its starting state.
TEST(LevelSceneTest, CrowdClimbsToTheBossAndStartsTheFight) {
  engine::World world;
  test::PointerScript& pointer = test::installLevelSystems(world);
  // The level systems have to be installed first, since the loader takes its layer names from the
  // physics world.
  engine::SceneLoader loader(world, "assets", world.system<engine::PhysicsWorld>()->layers().byName());
  auto built = loader.loadScene("scenes/level_test.json");
  ASSERT_TRUE(built);
  world.activate(built->roots);
  auto frame = [&](int n) {
    for (int i = 0; i < n; ++i) world.frame(1.0f / 60);
  };

  GameManager* manager = GameManager::live();
  ASSERT_TRUE(manager);
  engine::GameObject& camera = *world.find("Main Camera");
  auto& follower = *camera.getComponent<OffsetFolloer>();
  auto& count = *world.find("Count")->getComponent<engine::WorldText>();
  auto& boss = *world.find("Boss")->getComponent<BossCtrl>();

  frame(2);
  ASSERT_EQ(manager->playercrowd.size(), 1u);
  pointer.tap(engine::Key::Z);
  frame(2);
  EXPECT_EQ(manager->playercrowd.size(), 11u);
  EXPECT_EQ(count.text, "11");

  const float camStart = camera.transform().position().y;
  pointer.press(270);
  frame(60);
  EXPECT_GT(manager->primarytarget()->position().y, 2.5f) << "a second of climbing";
  EXPECT_GT(camera.transform().position().y, camStart + 1.5f) << "the camera follows";

  // The pointer is still pressed, so the climb goes on through these fourteen seconds.
  frame(60 * 14);
  EXPECT_TRUE(manager->topreached);
  EXPECT_FALSE(follower.enabled());
  // Four seconds must end in mid-fight: the checks below want losses in the crowd, but neither a
  // lost level nor a beaten boss.
  frame(60 * 4);
  EXPECT_EQ(boss.anim->currentState().name, "attack") << "the first climber to arrive starts the fight";
  EXPECT_FALSE(manager->gameover);
  EXPECT_LT(manager->playercrowd.size(), 11u) << "the boss's blows have begun to land";
  EXPECT_GT(boss.hp, 0);
}

}  // namespace
