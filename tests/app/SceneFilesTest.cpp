// The game's scene files load cleanly with every component they name, and their screens work
// with the services the boot scene leaves running.
#include "app/Registration.hpp"
#include "engine/anim/AnimatorSystem.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/input/BotInput.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"
#include "flow/PauseCtrl.hpp"
#include "flow/UICtrl.hpp"
#include "game/GameManager.hpp"
#include "services/AccountCorner.hpp"
#include "track/GateCtrl.hpp"
#include "tests/flow/FlowFixture.hpp"

namespace {

// The real build list with every system a level needs, no window.
struct SceneFiles : ::testing::Test {
  SceneFiles() {
    app::registerComponents();
    engine::UiSystem::install(rig.world);
    auto& physics = engine::PhysicsWorld::install(rig.world);
    engine::CollisionLayers layers;
    EXPECT_TRUE(layers.load("assets/physics.json"));
    physics.setLayers(layers);
    engine::AnimatorSystem::install(rig.world, "assets");
    engine::installScenes(rig.world, "assets", physics.layers().byName());
  }
  // The boot scene through to level 1's start screen, on a screen whose size the test sets.
  engine::BotInput& startOnABotsScreen() {
    auto source = std::make_unique<engine::BotInput>();
    engine::BotInput& bot = *source;
    engine::Input::install(rig.world, std::move(source));
    EXPECT_TRUE(rig.world.sceneManager().loadNow(0));
    rig.runUntil(1.0);
    return bot;
  }
  test::FlowRig rig;
};

TEST_F(SceneFiles, EveryBuildSceneLoadsWithItsScreensWired) {
  const int count = rig.world.sceneManager().sceneCount();
  ASSERT_GT(count, 1) << "the boot scene and at least one level";
  ASSERT_TRUE(rig.world.sceneManager().loadNow(0));
  const auto* loader = rig.world.find("Level Loader")->getComponent<SceneLoadController>();
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(loader->numlevels, count - 1) << "every level scene in the build is played";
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

// Wherever the crowd steers on the way up, the camera keeps both edges of the wall in the
// portrait picture, so the gates on the far side stay readable; it still rises with the crowd.
TEST_F(SceneFiles, EveryLevelCameraKeepsTheWholeWallInViewWhileTheCrowdSteers) {
  for (int n = 1; n < rig.world.sceneManager().sceneCount(); ++n) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(rig.world.sceneManager().loadNow(n));
    rig.world.frame(0.01f);  // shorter than a physics step: only the camera moves below
    engine::Transform& leader = rig.world.find("Climber")->transform();
    const glm::vec3 start = leader.position();
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const float cameraStartY = camera->transform().position().y;
    for (const float x : {-4.0f, 4.0f}) {
      leader.setPosition(start + glm::vec3(x, 10, 0));
      rig.world.frame(0.01f);
      EXPECT_NEAR(camera->transform().position().y, cameraStartY + 10, 1e-3f);
      const glm::mat4 viewProjection = camera->projection(540.0f / 960.0f) * camera->view();
      for (const float edge : {-5.0f, 5.0f}) {
        const glm::vec4 clip = viewProjection * glm::vec4(edge, leader.position().y, 0, 1);
        EXPECT_LE(std::abs(clip.x / clip.w), 1.0f) << "the wall edge at x " << edge << " with the crowd at x " << x;
      }
    }
  }
}

// The account corner lives on in the boot scene's services; over the real level scenes it shows
// on the start screen and the pass screen and keeps out of the climb between them.
TEST_F(SceneFiles, TheAccountCornerShowsOnTheScreensAndNotOverTheClimb) {
  ASSERT_TRUE(rig.world.sceneManager().loadNow(0));
  auto cornerShown = [&] {
    engine::GameObject* corner = rig.world.find("Account Corner");
    return corner && corner->getComponent<AccountCorner>()->panel->activeInHierarchy();
  };
  rig.world.frame(0.1f);
  EXPECT_TRUE(cornerShown()) << "the splash";
  rig.runUntil(1.0);
  ASSERT_EQ(rig.activeScene(), 1);
  EXPECT_TRUE(cornerShown()) << "the start screen";

  auto* ui = rig.world.find("UI")->getComponent<UICtrl>();
  ui->startbutton->onClick.invoke();
  rig.world.frame(0.1f);
  EXPECT_FALSE(cornerShown()) << "the climb";

  ui->win();
  rig.world.frame(0.1f);
  EXPECT_TRUE(cornerShown()) << "the pass screen";
}

// Where the corner shows, it keeps clear of the level's progress strip and its label: on the
// reference phone and on a taller one, where the canvas gains height but no width.
TEST_F(SceneFiles, TheAccountCornerKeepsClearOfTheProgressStrip) {
  engine::BotInput& bot = startOnABotsScreen();
  ASSERT_EQ(rig.activeScene(), 1);
  auto rectOf = [](engine::GameObject* go) {
    EXPECT_NE(go, nullptr);
    return go ? go->getComponent<engine::RectTransform>()->screenRect() : engine::Rect{};
  };
  auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  };
  for (const glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(1080, 2340)}) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    bot.setScreenSize(screen.x, screen.y);
    rig.world.frame(0.1f);
    const engine::Rect corner = rectOf(rig.world.find("Account Corner")->getComponent<AccountCorner>()->panel.get());
    for (const char* part : {"Progress", "Level"}) {
      const engine::Rect strip = rectOf(rig.world.find(part));
      EXPECT_FALSE(overlap(corner, strip)) << part;
      EXPECT_GE(strip.min.x, 0.0f) << part;
      EXPECT_LE(strip.max.x, screen.x) << part;
    }
    EXPECT_LE(corner.max.x, screen.x);
    EXPECT_LE(corner.max.y, screen.y);
  }
}

// On the narrowest phones we play on (360x740 and 390x844 CSS pixels at a device scale of 3),
// every button of a screen, the account corner's included, takes a fingertip: at least 44 CSS
// pixels each way, whole on the screen, clear of its edges and of the other buttons shown with it.
TEST_F(SceneFiles, EveryButtonTakesAFingertipOnASmallPhone) {
  engine::BotInput& bot = startOnABotsScreen();
  ASSERT_EQ(rig.activeScene(), 1);
  auto* ui = rig.world.find("UI")->getComponent<UICtrl>();
  auto* pause = rig.world.find("UI")->getComponent<PauseCtrl>();
  ASSERT_TRUE(ui && pause && pause->pausepanel);
  auto buttonsOf = [](engine::GameObject* root) {
    return root ? root->getComponentsInChildren<engine::Button>(true) : std::vector<engine::Button*>{};
  };
  const auto corner = buttonsOf(rig.world.find("Account Corner"));
  ASSERT_EQ(corner.size(), 2u) << "log in and share";
  constexpr float deviceScale = 3, fingertip = 44, edge = 8;
  for (const glm::ivec2 css : {glm::ivec2(360, 740), glm::ivec2(390, 844)}) {
    SCOPED_TRACE(testing::Message() << css.x << "x" << css.y);
    bot.setScreenSize(css.x * 3, css.y * 3);
    rig.world.frame(0.1f);
    for (engine::GameObject* panel : {ui->startpanel.get(), ui->passpanel.get(), ui->failpanel.get(), pause->pausepanel.get()}) {
      std::vector<engine::Button*> shown = buttonsOf(panel);
      ASSERT_FALSE(shown.empty()) << panel->name;
      shown.insert(shown.end(), corner.begin(), corner.end());
      std::vector<engine::Rect> rects;
      for (engine::Button* button : shown) {
        const engine::Rect r = button->getComponent<engine::RectTransform>()->screenRect();
        const std::string name = panel->name + " / " + button->gameObject().name;
        EXPECT_GE((r.max.x - r.min.x) / deviceScale, fingertip) << name;
        EXPECT_GE((r.max.y - r.min.y) / deviceScale, fingertip) << name;
        EXPECT_GE(r.min.x / deviceScale, edge) << name;
        EXPECT_GE(r.min.y / deviceScale, edge) << name;
        EXPECT_LE(r.max.x / deviceScale, css.x - edge) << name;
        EXPECT_LE(r.max.y / deviceScale, css.y - edge) << name;
        for (std::size_t i = 0; i < rects.size(); ++i) {
          const engine::Rect& o = rects[i];
          const bool apart = r.max.x <= o.min.x || o.max.x <= r.min.x || r.max.y <= o.min.y || o.max.y <= r.min.y;
          EXPECT_TRUE(apart) << name << " overlaps " << shown[i]->gameObject().name;
        }
        rects.push_back(r);
      }
    }
  }
}

// The pass screen's rewarded-ad button reports the request, through the analytics manager that
// the boot scene keeps, and says that no advert can be shown; the level stays on its pass screen.
TEST_F(SceneFiles, ThePassScreensAdButtonReportsARewardedAdRequest) {
  ASSERT_TRUE(rig.world.sceneManager().loadNow(0));
  for (int n = 1; n < rig.world.sceneManager().sceneCount(); ++n) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(rig.world.sceneManager().loadNow(n));
    auto* ui = rig.world.find("UI")->getComponent<UICtrl>();
    ui->win();
    const auto before = rig.services.appEvents().size();
    engine::GameObject* button = nullptr;
    for (auto* b : ui->passpanel->getComponentsInChildren<engine::Button>())
      if (b->gameObject().name == "Rewarded Ad Button") button = &b->gameObject();
    ASSERT_NE(button, nullptr);
    button->getComponent<engine::Button>()->onClick.invoke();
    const auto events = rig.services.appEvents();
    ASSERT_EQ(events.size(), before + 1);
    EXPECT_EQ(events.back(), (nlohmann::json{{"name", "RewardedVideoAd_PassPanel"}, {"value", 1.0f}}));
    EXPECT_TRUE(ui->passpanel->activeSelf());
    engine::GameObject* notice = rig.world.find("Ad Notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeInHierarchy());
    EXPECT_EQ(notice->getComponent<engine::Text>()->text, "No ad available right now");
  }
}

}  // namespace
