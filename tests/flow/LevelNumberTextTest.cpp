// The level title names the player's level number, also once the level scenes come round again.
#include "engine/ui/Text.hpp"
#include "flow/LevelNumberText.hpp"
#include "flow/LevelResultText.hpp"
#include "tests/flow/FlowFixture.hpp"

namespace {

engine::Text& titled(engine::World& world, engine::GameObject& parent) {
  auto& title = world.createStaged("Title", &parent.transform());
  auto& text = title.addComponent<engine::Text>();
  text.text = "Level 1";
  title.addComponent<LevelNumberText>().label = text;
  return text;
}

TEST(LevelNumberTextTest, ShowsTheStoredLevelNumberWhicheverSceneIsUp) {
  struct Case {
    int storedIndex;
    int scene;
    const char* title;
  } cases[] = {{-1, 1, "Level 1"}, {2, 3, "Level 3"}, {4, 1, "Level 5"}, {11, 4, "Level 12"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storedIndex);
    test::FlowRig rig;
    if (c.storedIndex >= 0) rig.services.prefs().setInt("LEVEL_INDEX", c.storedIndex);
    engine::Text* title = nullptr;
    rig.levelContent = [&](engine::World& w, engine::GameObject& root, int) { title = &titled(w, root); };
    rig.boot();
    rig.firstLevel();
    rig.world.frame(0.1f);
    EXPECT_EQ(rig.activeScene(), c.scene);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text, c.title);
  }
}

// A scene the program plays on its own keeps the name it was given, on its title and on its
// result panel, whatever the stored index says and however often it comes round.
TEST(LevelNumberTextTest, ALevelPlayedAloneShowsTheNameItWasGiven) {
  test::FlowRig rig;
  rig.numlevels = 1;
  rig.services.prefs().setInt("LEVEL_INDEX", 4);
  engine::Text* title = nullptr;
  engine::Text* result = nullptr;
  rig.levelContent = [&](engine::World& w, engine::GameObject& root, int) {
    title = &titled(w, root);
    auto& panel = w.createStaged("Pass Panel", &root.transform());
    panel.setActive(false);
    result = &panel.addComponent<engine::Text>();
    panel.addComponent<LevelResultText>().label = *result;
  };
  rig.boot(1);
  rig.world.frame(0.1f);
  rig.loader().levelname = "draft_wall";
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    if (round == 0) rig.firstLevel();
    else rig.loader().LevelFinished();
    rig.world.frame(0.1f);
    rig.world.frame(0.1f);
    ASSERT_TRUE(title && result);
    EXPECT_EQ(title->text, "draft_wall");
    result->gameObject().setActive(true);
    EXPECT_EQ(result->text, "draft_wall\n0 climbers left");
  }
}

TEST(LevelNumberTextTest, WithoutALevelLoaderTheScenesTextStays) {
  test::FlowRig rig;
  auto& root = rig.world.createStaged("Level");
  engine::Text& title = titled(rig.world, root);
  rig.world.activate({&root});
  rig.world.frame(0.1f);
  EXPECT_EQ(title.text, "Level 1");
}

}  // namespace
