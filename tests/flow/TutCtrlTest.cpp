// The tutorial overlay: up until the first held press, then never again on the device.
#include "engine/core/World.hpp"
#include "engine/input/BotInput.hpp"
#include "engine/input/Input.hpp"
#include "flow/HardDataCleaner.hpp"
#include "flow/TutCtrl.hpp"
#include "platform/log/CaptureSink.hpp"
#include "tests/support/GameServices.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct Tutorial : ::testing::Test {
  test::GameServices services;
  platform::log::ScopedCapture log;
  std::optional<engine::World> world;
  engine::BotInput* bot = nullptr;

  Tutorial() { launch(); }

  // A new run of the program: a new world, the store reopened (with it, empty key lists).
  void launch() {
    world.reset();
    services.reopenStore();
    world.emplace();
    auto source = std::make_unique<engine::BotInput>();
    bot = source.get();
    engine::Input::install(*world, std::move(source));
  }

  // What a scene start with the overlay does.
  engine::GameObject& overlay() {
    auto& go = world->createObject("Tutorial");
    go.addComponent<TutCtrl>();
    return go;
  }
  void frame() { world->frame(1.0f / 60); }
};

TEST_F(Tutorial, ShownUntilTheFirstFrameWithThePointerHeld) {
  auto& tut = overlay();
  frame();
  bot->tap({100, 100});  // down and up inside one frame: never held
  frame();
  frame();
  EXPECT_TRUE(tut.activeSelf());
  EXPECT_FALSE(services.prefs().hasKey("TUTORIAL_SHOWN"));

  bot->press({100, 100});
  frame();
  EXPECT_FALSE(tut.activeSelf());
  EXPECT_EQ(services.prefs().getInt("TUTORIAL_SHOWN", -1), 1);
}

TEST_F(Tutorial, APressBeganBeforeTheOverlayDismissesItInItsFirstFrame) {
  bot->press({100, 100});
  frame();
  auto& tut = overlay();
  frame();
  EXPECT_FALSE(tut.activeSelf());
  EXPECT_EQ(services.prefs().getInt("TUTORIAL_SHOWN", -1), 1);
}

TEST_F(Tutorial, NeverShownAgainInThisRunOrTheNext) {
  auto& first = overlay();
  bot->press({100, 100});
  frame();
  bot->release();
  world->destroy(first);  // the scene is left
  frame();

  auto& again = overlay();  // the next scene start, or a restart of this one
  frame();
  EXPECT_FALSE(again.activeSelf());
  EXPECT_TRUE(log->contains("Duplicate keys: TUTORIAL_SHOWN!")) << "the second load in one run";

  launch();
  auto& nextRun = overlay();
  frame();
  EXPECT_FALSE(nextRun.activeSelf());
}

TEST_F(Tutorial, StoredFlagDecidesAtTheStart) {
  const std::pair<std::optional<int>, bool> cases[] = {{std::nullopt, true}, {0, true}, {1, false}, {5, false}};
  for (auto [stored, shown] : cases) {
    launch();
    services.prefs().deleteKey("TUTORIAL_SHOWN");
    if (stored) services.prefs().setInt("TUTORIAL_SHOWN", *stored);
    auto& tut = overlay();
    frame();
    EXPECT_EQ(tut.activeSelf(), shown) << stored.value_or(-1);
  }
}

TEST_F(Tutorial, ShownAgainAfterTheValuesAreCleared) {
  overlay();
  bot->press({100, 100});
  frame();
  VELD::HardDataCleaner::Clean();
  EXPECT_FALSE(services.prefs().hasKey("TUTORIAL_SHOWN"));
  bot->release();
  frame();
  auto& again = overlay();
  frame();
  EXPECT_TRUE(again.activeSelf());
}

}  // namespace
