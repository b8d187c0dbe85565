// The level screens: panels, buttons handing over to the loader, the progress bar.
#include "engine/audio/AudioSystem.hpp"
#include "engine/input/BotInput.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/UiSystem.hpp"
#include "flow/LevelDebugKeys.hpp"
#include "game/GameManager.hpp"
#include "game/LevelOutcomes.hpp"
#include "game/OutcomeSounds.hpp"
#include "tests/flow/FlowFixture.hpp"
#include "tests/flow/LevelScreens.hpp"

using nlohmann::json;
using test::levelEvent;

namespace {

// Plays the level screens as a user would, with a scripted pointer and the real loader behind
// them. Each level scene is filled with screens through levelContent, and a tap in the middle of
// the screen reaches the button of the panel that is up, so the start panel must be tapped away
// before the pass or fail button can be. Results are read from the panels, the scene loads and the
// app events. The last tests listen to LevelOutcomes, which the screens notify when win() or
// lose() is called. A UICtrl reference belongs to one scene, so ui() must be called again after a
// load.
struct Screens : test::FlowFixture {
  engine::BotInput* bot = nullptr;

  Screens() {
    auto source = std::make_unique<engine::BotInput>();
    // Taken before the move, which leaves source empty. The installed input owns the object and
    // bot only borrows it.
    bot = source.get();
    engine::Input::install(world, std::move(source));
    engine::UiSystem::install(world);
    // Set before boot() so that the first level scene is already built with its screens.
    levelContent = [](engine::World& w, engine::GameObject& root, int) { test::buildScreens(w, root); };
  }

  // The screens of the level scene that is up.
  UICtrl& ui() { return *world.find(("level" + std::to_string(activeScene())).c_str())->getComponent<UICtrl>(); }

  // Boots and runs until the first level's screens are up.
  void firstLevelScreens() {
    boot();
    firstLevel();
    // One more frame after the load, so that the new scene's components have started before a test
    // touches them.
    world.frame(0.1f);
  }

  // The tap is only queued by the bot; the frame after it delivers it to the buttons.
  void tapMiddle() {
    bot->tap(test::kScreenMiddle);
    world.frame(0.1f);
  }
};

TEST_F(Screens, StartButtonHidesTheStartPanelAfterCallingStartgame) {
  firstLevelScreens();
  UICtrl& screens = ui();
  EXPECT_TRUE(screens.startpanel->activeSelf());
  EXPECT_FALSE(screens.passpanel->activeSelf());
  EXPECT_FALSE(screens.failpanel->activeSelf());

  // Starts false, so the test also fails if startgame is never called.
  bool panelUpDuringCall = false;
  screens.startgame = [&] { panelUpDuringCall = screens.startpanel->activeSelf(); };
  tapMiddle();
  EXPECT_TRUE(panelUpDuringCall);
  EXPECT_FALSE(screens.startpanel->activeSelf());
  EXPECT_FALSE(screens.passpanel->activeSelf());

  tapMiddle();  // nothing is up any more: no button takes the tap
  // The one event is the level's start. A tap reaching the hidden pass or fail button would have
  // added another.
  EXPECT_EQ(services.appEvents().size(), 1u);
}

// With startgame left empty the button must not call it, and it asks for no scene load.
TEST_F(Screens, StartButtonWithoutStartgameOnlyHidesThePanel) {
  firstLevelScreens();
  tapMiddle();
  EXPECT_FALSE(ui().startpanel->activeSelf());
  EXPECT_EQ(loads, (std::vector<int>{0, 1}));
}

TEST_F(Screens, PassButtonGoesOnToTheNextLevel) {
  firstLevelScreens();
  tapMiddle();
  ui().win();
  EXPECT_TRUE(ui().passpanel->activeSelf());
  tapMiddle();
  // The frame inside tapMiddle handles the button; this one lets the next scene's screens start.
  world.frame(0.1f);
  EXPECT_EQ(loads, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(services.prefs().getInt("LEVEL_INDEX"), 1);
  EXPECT_EQ(services.appEvents(), (std::vector<json>{levelEvent("Level Start", 1), levelEvent("Achieved Level", 1),
                                                     levelEvent("Level Start", 2)}));
  EXPECT_TRUE(ui().startpanel->activeSelf());  // a fresh scene, fresh screens
}

TEST_F(Screens, FailPanelReportsOnceAndRetryReplaysTheLevel) {
  services.prefs().setInt("LEVEL_INDEX", 2);
  firstLevelScreens();
  tapMiddle();
  ui().lose();
  EXPECT_TRUE(ui().failpanel->activeSelf());
  // The fail panel stays up for 2 s and the event list must not grow, so the report belongs to the
  // call and not to each frame of the panel.
  run(2.0f);
  EXPECT_EQ(services.appEvents(), (std::vector<json>{levelEvent("Level Start", 3), levelEvent("Failed Level", 3)}));

  tapMiddle();
  world.frame(0.1f);
  EXPECT_EQ(loads, (std::vector<int>{0, 3, 3}));
  EXPECT_EQ(services.appEvents(), (std::vector<json>{levelEvent("Level Start", 3), levelEvent("Failed Level", 3),
                                                     levelEvent("Restarted Level", 3), levelEvent("Level Start", 3)}));
}

TEST_F(Screens, ProgressBarFillsAndHidesWithItsContainer) {
  firstLevelScreens();
  UICtrl& screens = ui();
  // Values outside 0 to 1 are clamped: 1.5 fills the bar to 1 and -2 empties it.
  const std::pair<float, float> fills[] = {{0.25f, 0.25f}, {0, 0}, {1, 1}, {1.5f, 1}, {-2, 0}};
  for (auto [given, shown] : fills) {
    screens.setprogress(given);
    EXPECT_EQ(screens.progressbar->fillAmount(), shown) << given;
  }
  screens.deactivateprogressbar();
  // The bar's parent is what gets switched off. The bar keeps its own active flag and is hidden
  // only through the hierarchy.
  auto& container = screens.progressbar->transform().parent()->gameObject();
  EXPECT_FALSE(container.activeSelf());
  EXPECT_TRUE(screens.progressbar->gameObject().activeSelf());
  EXPECT_FALSE(screens.progressbar->gameObject().activeInHierarchy());
}

// boot() is not called, so no loader exists, and the bare UICtrl has none of its references set.
// Each operation must still return, and lose() says in the log that it found no loader.
TEST_F(Screens, MissingReferencesAndAMissingLoaderAreReportedNotFatal) {
  auto& screens = world.createObject("Bare").addComponent<UICtrl>();
  world.frame(0.1f);
  for (const char* field : {"startbutton", "levelpassbutton", "levelfailbutton"})
    EXPECT_TRUE(log->contains(std::string("Bare: UICtrl.") + field + " is not set")) << field;
  screens.win();
  screens.setprogress(0.5f);
  screens.deactivateprogressbar();
  screens.lose();  // no loader runs: said, not crashed
  EXPECT_TRUE(log->contains("no level loader is running"));
  EXPECT_TRUE(services.appEvents().empty());
}

TEST_F(Screens, RosterFacingOperationsCanBeCalledByName) {
  firstLevelScreens();
  ui().invoke("deactivateprogressbar", 0);
  ui().invoke("win", 0);
  // A call made by name with delay 0 is carried out by the next frame.
  world.frame(0.1f);
  EXPECT_TRUE(ui().passpanel->activeSelf());
  EXPECT_FALSE(ui().progressbar->gameObject().activeInHierarchy());
}

// L loses and W wins through GameManager. The first key settles the level, and a later one must
// change nothing.
TEST_F(Screens, DebugKeysDecideTheLevelOnceThroughTheRoster) {
  levelContent = [](engine::World& w, engine::GameObject& root, int) {
    auto& manager = w.createStaged("Manager", &root.transform()).addComponent<GameManager>();
    manager.ui = &test::buildScreens(w, root);
    root.addComponent<LevelDebugKeys>();
  };
  boot();
  firstLevel();
  bot->pressKey(engine::Key::L);
  world.frame(0.1f);
  EXPECT_TRUE(GameManager::live()->gameover);
  EXPECT_FALSE(ui().progressbar->gameObject().activeInHierarchy());
  // 12 frames of 0.1 s pass the one second between losing and the fail screen.
  for (int i = 0; i < 12; ++i) world.frame(0.1f);  // the fail screen comes after the roster's delay
  EXPECT_TRUE(ui().failpanel->activeSelf());

  bot->pressKey(engine::Key::W);  // already decided
  world.frame(0.1f);
  // 2.5 s, longer than the two seconds after which a win would show its screen.
  for (int i = 0; i < 25; ++i) world.frame(0.1f);
  EXPECT_FALSE(ui().passpanel->activeSelf());
  EXPECT_EQ(services.appEvents(), (std::vector<json>{levelEvent("Level Start", 1), levelEvent("Failed Level", 1)}));
}

// Listeners get the stored index 6, not the level number 7 that the app events use.
TEST_F(Screens, OutcomesAreToldWithTheLevelIndex) {
  std::vector<std::pair<std::string, int>> told;
  auto& outcomes = LevelOutcomes::install(world);
  const auto id = outcomes.shown.add([&](const LevelOutcome& o) { told.emplace_back(o.result, o.levelIndex); });
  services.prefs().setInt("LEVEL_INDEX", 6);
  boot();
  firstLevel();
  ui().win();
  ui().lose();
  // Removal goes by the id that add() returned, so the later win reaches no listener and told
  // keeps two entries.
  outcomes.shown.remove(id);
  ui().win();  // told to nobody
  EXPECT_EQ(told, (std::vector<std::pair<std::string, int>>{{"pass", 6}, {"fail", 6}}));
}

// The jingles answer the outcome: each screen shown gives its one jingle, and an outcome told by
// other code than the screens sounds the same.
TEST_F(Screens, EachOutcomeGivesExactlyOneJingle) {
  std::string error;
  auto bank = engine::SoundBank::parse(R"({"rate": 8000, "sounds": {
      "win":  {"seed": 1, "volume": 0.3, "segments": [{"wave": "sine", "from": 600, "to": 900, "seconds": 0.05}]},
      "lose": {"seed": 2, "volume": 0.3, "segments": [{"wave": "sine", "from": 600, "to": 300, "seconds": 0.05}]}}})",
                                       "sounds", error);
  ASSERT_TRUE(bank) << error;
  auto& audio = engine::AudioSystem::install(world, std::move(*bank));
  std::vector<std::string> played;
  audio.addPlayListener([&](std::string_view name) { played.emplace_back(name); });
  auto& outcomes = LevelOutcomes::install(world);
  const auto jingles = playOutcomeSounds(outcomes);
  boot();
  firstLevel();
  // Drops whatever sounded while the level came up, so the counts below cover the outcomes alone.
  played.clear();

  ui().win();
  world.frame(0.1f);
  EXPECT_EQ(played, (std::vector<std::string>{"win"}));
  ui().lose();
  world.frame(0.1f);
  // Told directly, without a screen: "pass" must still play "win", as "fail" plays "lose".
  outcomes.shown.notify({"pass", 0});
  EXPECT_EQ(played, (std::vector<std::string>{"win", "lose", "win"}));

  outcomes.shown.remove(jingles);
  ui().lose();
  EXPECT_EQ(played.size(), 3u) << "undone: the screens themselves play nothing";
}

}  // namespace
