// The game's scene files load cleanly with every component they name.
#include "app/Registration.hpp"
#include "engine/anim/AnimatorSystem.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/ui/UiSystem.hpp"
#include "flow/UICtrl.hpp"
#include "game/GameManager.hpp"
#include "track/GateCtrl.hpp"
#include "tests/flow/FlowFixture.hpp"

namespace {

TEST(SceneFiles, EveryBuildSceneLoadsWithItsScreensWired) {
  app::registerComponents();
  test::FlowRig rig;
  engine::UiSystem::install(rig.world);
  engine::PhysicsWorld::install(rig.world);
  engine::AnimatorSystem::install(rig.world, "assets");
  engine::installScenes(rig.world, "assets");
  const int count = rig.world.sceneManager().sceneCount();
  ASSERT_EQ(count, 5);
  ASSERT_TRUE(rig.world.sceneManager().loadNow(0));
  EXPECT_NE(rig.world.find("Level Loader")->getComponent<SceneLoadController>(), nullptr);
  for (int n = 1; n < count; ++n) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(rig.world.sceneManager().loadNow(n));
    auto* ui = rig.world.find("UI")->getComponent<UICtrl>();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->startpanel && ui->passpanel && ui->failpanel && ui->startbutton && ui->levelpassbutton &&
                ui->levelfailbutton && ui->progressbar);
    EXPECT_TRUE(ui->startpanel->activeSelf());
    EXPECT_FALSE(ui->passpanel->activeSelf());
    EXPECT_FALSE(ui->failpanel->activeSelf());
    EXPECT_NE(ui->progressbar->transform().parent(), nullptr);  // the bar sits in its container

    // The roster shows these screens, and the level has a leader, a boss and gates to climb through.
    auto* manager = rig.world.find("GameManager")->getComponent<GameManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->ui.get(), ui);
    EXPECT_TRUE(manager->numberUI);
    auto* leader = rig.world.find("Climber")->getComponent<PlayerController>();
    ASSERT_NE(leader, nullptr);
    EXPECT_TRUE(leader->camc && leader->boss);
    int gates = 0;
    for (auto* root : rig.world.roots())
      if (auto* gate = root->getComponent<GateCtrl>()) {
        ++gates;
        EXPECT_FALSE(gate->pairedgates.empty()) << root->name;
        EXPECT_LT(gate->transform().position().y, leader->topHeight()) << root->name;
      }
    EXPECT_GE(gates, 8);
  }
  for (auto& line : rig.log->lines) EXPECT_NE(line.level, platform::log::Level::Error) << line.text;
}

}  // namespace
