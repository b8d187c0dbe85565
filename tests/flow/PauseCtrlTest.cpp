// Pausing a level: Escape or a lost focus stops time and shows the panel; Resume or Escape goes on.
#include "engine/core/World.hpp"
#include "engine/input/BotInput.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "flow/PauseCtrl.hpp"
#include "flow/UICtrl.hpp"
#include "game/GameManager.hpp"
#include "platform/log/CaptureSink.hpp"

#include <gtest/gtest.h>

namespace {

// Counts its physics steps and the seconds its timed sequence has waited through.
class Ticker : public engine::Behaviour {
  SWARM_COMPONENT(Ticker)
  int steps = 0, waits = 0;
  // Steps and waits watch two different things: the physics steps and the timed sequences. A pause
  // has to hold both.
  void start() override { startSequence(tick()); }
  void fixedUpdate() override { ++steps; }
  engine::Sequence tick() {
    // Ends only with its object. Each pass gives control back at the wait; without the co_await
    // the loop would never return to the frame.
    for (;;) {
      co_await engine::seconds(0.1f);
      ++waits;
    }
  }
};

// The world owns the objects, and the input source is handed over to it, so these pointers only
// look and stay valid as long as the world does.
struct Paused : ::testing::Test {
  engine::World world;
  engine::BotInput* bot = nullptr;
  PauseCtrl* pause = nullptr;
  Ticker* ticker = nullptr;
  engine::GameObject* panel = nullptr;

  Paused() {
    auto source = std::make_unique<engine::BotInput>();
    // Taken before the move, which leaves source empty.
    bot = source.get();
    engine::Input::install(world, std::move(source));
    engine::UiSystem::install(world);
    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    panel = &world.createObject("Pause Panel", &canvas.transform());
    panel->addComponent<engine::RectTransform>().size = {540, 960};
    panel->addComponent<engine::Image>().blocksPointer = true;
    auto& resume = world.createObject("Resume", &panel->transform());
    resume.addComponent<engine::RectTransform>().size = {200, 100};  // the middle of the screen
    auto& button = resume.addComponent<engine::Button>();
    panel->setActive(false);
    pause = &world.createObject("UI").addComponent<PauseCtrl>();
    // Adding a component to a live object wakes it at once, so these fields are still unset in its
    // awake; they have to be filled before the first frame.
    pause->pausepanel = panel;
    pause->resumebutton = &button;
    ticker = &world.createObject("Ticker").addComponent<Ticker>();
    // Six frames, 0.1 s, so that the components have started before a test sends any input.
    frames(6);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.frame(1.0f / 60);
  }
};

TEST_F(Paused, NothingMovesUntilTheGameResumes) {
  // Each case pairs one way to stop with one way to go on. The tap lands on the middle of the
  // screen, where the Resume button lies.
  const struct {
    const char* name;
    std::function<void(engine::BotInput&)> stop, go;
  } cases[] = {
      {"escape, then escape", [](auto& b) { b.pressKey(engine::Key::Escape); }, [](auto& b) { b.pressKey(engine::Key::Escape); }},
      {"focus lost, then resume", [](auto& b) { b.loseFocus(); }, [](auto& b) { b.tap({270, 480}); }},
  };
  for (const auto& c : cases) {
    c.stop(*bot);
    frames(1);
    // Stops the test here, since the comparisons below mean nothing in a running world.
    ASSERT_TRUE(world.paused()) << c.name;
    EXPECT_TRUE(panel->activeSelf()) << c.name;
    // Noted after the pausing frame, so whatever that frame still did is not counted as movement.
    const double time = world.clock().time;
    const int steps = ticker->steps, waits = ticker->waits;
    // A full second of frames, enough for about ten waits of 0.1 s if time still ran. The clock is
    // compared exactly: not even a small step is allowed.
    frames(60);
    EXPECT_EQ(world.clock().time, time) << c.name;
    EXPECT_EQ(ticker->steps, steps) << c.name;
    EXPECT_EQ(ticker->waits, waits) << c.name;
    c.go(*bot);
    // Half a second leaves room for several waits, even if the input takes a few frames to act.
    // The world is then running again for the next case.
    frames(30);
    EXPECT_FALSE(world.paused()) << c.name;
    EXPECT_FALSE(panel->activeSelf()) << c.name;
    EXPECT_GT(ticker->steps, steps) << c.name;
    EXPECT_GT(ticker->waits, waits) << c.name;
  }
}

TEST_F(Paused, WithoutAWindowThereIsNoPause) {
  // The flag is static and so shared by all tests; it is set back before the checks, so that later
  // tests can pause again.
  PauseCtrl::allowed = false;
  bot->pressKey(engine::Key::Escape);
  frames(2);
  PauseCtrl::allowed = true;
  EXPECT_FALSE(world.paused());
  EXPECT_FALSE(panel->activeSelf());
}

// A level not under way: its result panel is up (a paused panel over it would only hide the
// result), or its start screen still waits for PLAY (the paused panel would cover it for nothing).
TEST_F(Paused, ALevelNotUnderWayDoesNotPause) {
  const struct {
    const char* name;
    std::function<void(engine::BotInput&)> stop;
  } stops[] = {
      {"escape", [](auto& b) { b.pressKey(engine::Key::Escape); }},
      {"focus lost", [](auto& b) { b.loseFocus(); }},
  };
  platform::log::ScopedCapture log;  // the screens' unset buttons are reported
  auto& manager = world.createObject("Manager").addComponent<GameManager>();
  // Sits on the same object as the PauseCtrl.
  auto& screens = pause->gameObject().addComponent<UICtrl>();
  auto& startPanel = world.createObject("Start Panel");
  screens.startpanel = startPanel;
  // Each way to stop is tried in three states, with one obstacle at a time. The last try must
  // pause, which proves that the input arrives and that the first two refusals came from the
  // level's state.
  for (const auto& s : stops) {
    SCOPED_TRACE(s.name);
    s.stop(*bot);
    frames(2);
    EXPECT_FALSE(world.paused()) << "the start screen is up";
    // With the start screen gone, gameover alone has to hold the pause back.
    startPanel.setActive(false);
    manager.gameover = true;
    s.stop(*bot);
    frames(2);
    EXPECT_FALSE(world.paused()) << "the level is decided";
    EXPECT_FALSE(panel->activeSelf());
    manager.gameover = false;
    s.stop(*bot);
    frames(2);
    EXPECT_TRUE(world.paused()) << "under way";
    // Back to a running world with the start screen up, as the next way to stop expects it.
    pause->resume();
    startPanel.setActive(true);
  }
}

}  // namespace
