// Scene and prefab files: what a good file builds, and the one line a bad file gives.
#include "engine/assets/SceneLoader.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Instantiate.hpp"
#include "engine/core/World.hpp"
#include "platform/log/CaptureSink.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/TestComponents.hpp"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::World;
using test::Everything;
using test::Recorder;

namespace {

// The tests write scene and prefab JSON into a temporary asset folder, load it into a World
// through SceneLoader or the scene manager, and check either the objects built or the lines
// logged. In that JSON "#" refers to an id in the same file, "#id/Type" to a component of that
// object, and "@" to a prefab file. The test component types are registered before each test,
// since files name components by type. loadScene gives an empty result for a bad file and logs
// why, and a ScopedCapture collects that log.
struct SceneLoaderTest : ::testing::Test {
  void SetUp() override { test::registerTestComponents(); }
  test::TempDir assets;
  World world;
  // Members are built in the order they are declared, so assets and world must stay above loader,
  // which is built from both.
  engine::SceneLoader loader{world, assets.path()};
};

TEST_F(SceneLoaderTest, BuildsObjectsFieldsReferencesAndPrefabs) {
  // Guard's target is its own child "eye", an id that the scene using the prefab does not have.
  assets.write("prefabs/guard.json", R"({"objects": [{"id": "g", "name": "Guard", "components": [
      {"type": "Recorder", "tag": "from prefab"},
      {"type": "Everything", "count": 1, "target": "#eye"}],
    "children": [{"id": "eye", "name": "Eye", "position": [0, 2, 0]}]}]})");
  // Boss refers to "#guard" before that object appears in the file, so references can be resolved
  // only after the objects exist. The guard entry also overrides parts of its prefab: the name,
  // the active flag and the Recorder's tag.
  assets.write("scenes/a.json", R"({"name": "Level A", "objects": [
    {"id": "boss", "name": "Boss", "position": [1, 2, 3], "rotation": [0, 90, 0], "layer": 3, "components": [
      {"type": "Everything", "flag": true, "count": 5, "speed": 1.5, "price": 4.99, "label": "hi", "offset": [1, 0, 0],
       "tint": "#ff000080", "mood": "Angry", "numbers": [1, 2], "target": "#guard", "peer": "#guard/Recorder",
       "spots": ["#boss", "#guard"], "template": "@prefabs/guard.json",
       "onFire": [{"target": "#guard/Recorder", "method": "ping"}], "stops": [{"at": 1}, {"where": "#guard"}]}]},
    {"id": "guard", "prefab": "prefabs/guard.json", "name": "Guard 1", "active": false,
     "components": [{"type": "Recorder", "tag": "overridden"}]}]})");

  auto built = loader.buildScene("scenes/a.json");
  EXPECT_EQ(built.name, "Level A");
  // The template named by "@prefabs/guard.json" is not among the roots; only Boss and the placed
  // guard are.
  ASSERT_EQ(built.roots.size(), 2u);
  GameObject& boss = *built.roots[0];
  GameObject& guard = *built.roots[1];
  EXPECT_EQ(boss.layer(), 3);
  EXPECT_EQ(guard.name, "Guard 1");
  EXPECT_FALSE(guard.activeSelf());
  // Unrotated, forward is +z; a turn of 90 degrees about y brings it to +x.
  EXPECT_NEAR(boss.transform().forward().x, 1, 1e-5) << "rotation is Euler degrees";

  auto& e = *boss.getComponent<Everything>();
  EXPECT_TRUE(e.flag);
  EXPECT_EQ(e.count, 5);
  EXPECT_FLOAT_EQ(e.speed, 1.5f);
  // The nearest float to 4.99 is a different number, so this exact comparison fails if the value
  // passes through 32 bits.
  EXPECT_EQ(e.price, 4.99) << "a 64-bit field keeps every digit";
  EXPECT_EQ(e.label, "hi");
  // The last two digits of "#ff000080" are alpha: hexadecimal 80 is 128, so 128 / 255, about
  // 0.502.
  EXPECT_NEAR(e.tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(e.mood, test::Mood::Angry);
  EXPECT_EQ(e.numbers, (std::vector<int>{1, 2}));
  EXPECT_EQ(e.target.get(), &guard);
  EXPECT_EQ(e.peer.get(), guard.getComponent<Recorder>());
  ASSERT_EQ(e.spots.size(), 2u);
  // The file names an object while the field holds Transforms, so the loader picks the matching
  // component of that object.
  EXPECT_EQ(e.spots[1].get(), &guard.transform());
  // The scene's Recorder entry changes the one from the prefab. Had it added a second, this lookup
  // would still find "from prefab" on the first.
  EXPECT_EQ(guard.getComponent<Recorder>()->tag, "overridden");
  EXPECT_EQ(guard.getComponent<Everything>()->target->name, "Eye") << "prefab ids resolve inside the prefab";

  ASSERT_TRUE(e.prefab);
  EXPECT_EQ(e.prefab->state(), GameObject::State::Asset);
  // The override on the placed guard must not reach the shared template.
  EXPECT_EQ(e.prefab->getComponent<Recorder>()->tag, "from prefab");
  ASSERT_EQ(e.onFire.bindings().size(), 1u);
  EXPECT_EQ(e.onFire.bindings()[0].method, "ping");
  ASSERT_EQ(e.stops.size(), 2u);
  // Each record in the file gives just one of its two fields: the first has only "at", the second
  // only "where".
  EXPECT_EQ(e.stops[0].at, 1);
  EXPECT_EQ(e.stops[1].where.get(), &guard);
}

TEST_F(SceneLoaderTest, ListenersCarryOneArgumentOfTheKindTheirMethodTakes) {
  // The method decides how its argument is read: "#button" becomes an object for meet, while "#r"
  // becomes that object's Recorder for greet. The scale listener names only the object, so its
  // method is looked for among that object's components.
  assets.write("scenes/a.json", R"({"objects": [
    {"id": "button", "name": "Button", "components": [{"type": "Everything", "onFire": [
      {"target": "#r/Recorder", "method": "count", "argument": 3},
      {"target": "#r", "method": "scale", "argument": 0.5},
      {"target": "#r/Recorder", "method": "say", "argument": "RewardedVideoAd_"},
      {"target": "#r/Recorder", "method": "flag", "argument": false},
      {"target": "#r/Recorder", "method": "meet", "argument": "#button"},
      {"target": "#r/Recorder", "method": "greet", "argument": "#r"},
      {"target": "#r/Recorder", "method": "ping"}]}]},
    {"id": "r", "name": "R", "components": [{"type": "Recorder", "tag": "me"}]}]})");
  auto built = loader.buildScene("scenes/a.json");
  GameObject& button = *built.roots[0];
  Recorder::journal().clear();
  button.getComponent<Everything>()->onFire.invoke();
  // The bindings run in file order. greet prints the tag "me", which shows that it received the
  // Recorder and not just the object.
  EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"R.count(3)", "R.scale(0.500000)", "R.say(RewardedVideoAd_)",
                                                           "R.flag(false)", "R.meet(Button)", "R.greet(me)", "R.ping"}));

  // A copy's object arguments follow it, as its other references do.
  GameObject& copy = engine::instantiate(button, {0, 0, 0}, {1, 0, 0, 0});
  // Renamed before the call so that meet's entry tells the copy from the original Button.
  copy.name = "Copy";
  Recorder::journal().clear();
  copy.getComponent<Everything>()->onFire.invoke();
  // Entry 4 is the fifth binding, meet. Its argument was inside the copied tree and moves to the
  // copy, while its target R was outside and stays.
  EXPECT_EQ(Recorder::journal()[4], "R.meet(Copy)");
}

TEST_F(SceneLoaderTest, BadFilesGiveOneClearLineAndBuildNothing) {
  // These two prefabs include each other, so loading either one would never end without a check
  // for cycles.
  assets.write("prefabs/a.json", R"({"objects": [{"name": "A", "prefab": "prefabs/b.json"}]})");
  assets.write("prefabs/b.json", R"({"objects": [{"name": "B", "prefab": "prefabs/a.json"}]})");
  assets.write("prefabs/ok.json", R"({"objects": [{"name": "Ok", "components": [{"type": "Recorder"}]}]})");
  // A chain of `levels` objects, each the only child of the one before, the last one `innermost`.
  auto chain = [](int levels, const std::string& innermost) {
    // Built from the inside out: each pass wraps the text so far as the only child of a new "L",
    // so two levels give L, then L, then the innermost object.
    std::string text = innermost;
    for (int i = 0; i < levels; ++i) text = R"({"name": "L", "children": [)" + text + "]}";
    return text;
  };
  // A level costs two levels of JSON, an object and its array, so 40 levels need a little over 80
  // and pass the limit of 100. Placed under another chain of 40, the objects reach about 80 deep
  // and break the limit of 64, which neither file does alone.
  assets.write("prefabs/tall.json", R"({"objects": [)" + chain(40, R"({"name": "T", "prefab": "prefabs/ok.json"})") + "]}");
  // This is well-formed JSON, so only the depth limit can refuse it.
  const std::string deepArray = std::string(5000, '[') + std::string(5000, ']');
  // The line is the start of the expected log text, not always the whole of it. Positions count
  // from 1: in the case with two commas, the second comma is column 27. 1e39 fits a double but not
  // a float, so the loader names the field, whereas 1E400 overflows even a double and is refused
  // while the text is parsed.
  struct Case {
    std::string scene;
    const char* line;
  } cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "speed": )" + deepArray + "}]}]}",
       "scenes/bad.json: objects/0/components/0/…: nested too deeply (more than 100 levels)"},
      {R"({"objects": [)" + chain(3000, "{}") + "]}", "scenes/bad.json: objects/0/children/0/…: nested too deeply"},
      {R"({"objects": [)" + chain(40, R"({"name": "P", "prefab": "prefabs/tall.json"})") + "]}",
       "prefabs/tall.json: L: children nested too deeply (more than 64 levels)"},
      {R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})",
       "scenes/bad.json: A.position: expected [x, y, z] of finite 32-bit numbers, got [1e+39,0,0]"},
      {R"({"objects": [{"name": "A", "rotation": [0, -3.5e38, 0]}]})", "scenes/bad.json: A.rotation: expected [x, y, z] of finite"},
      {R"({"objects": [{"name": "A", "scale": [1, 1, 1e300]}]})", "scenes/bad.json: A.scale: expected [x, y, z] of finite"},
      {R"({"objects": [{"name": "A",, }]})", "scenes/bad.json: parse error at line 1, column 27"},
      {R"({"objects": [{"name": "A", "position": [1E400, 0, 0]}]})", "scenes/bad.json: number overflow parsing '1E400'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", R"(scenes/bad.json: A.Nope: unknown component type "Nope")"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "colour": 1}]}]})", "scenes/bad.json: A.Everything.colour: unknown field"},
      {R"({"objects": [{"name": "A", "colour": 1}]})", "scenes/bad.json: A.colour: unknown field"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Everything", "count": "three"}]}]}]})",
       R"(scenes/bad.json: A/B.Everything.count: expected a whole number, got "three")"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "speed": [1]}]}]})",
       "scenes/bad.json: A.Everything.speed: expected a number, got [1]"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "stops": [{"at": 1}, {"at": "x"}]}]}]})",
       R"(scenes/bad.json: A.Everything.stops: [1].at: expected a number, got "x")"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "stops": [{"when": 1}]}]}]})",
       R"(scenes/bad.json: A.Everything.stops: [0].when: unknown field)"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "mood": "Sleepy"}]}]})",
       R"(scenes/bad.json: A.Everything.mood: expected one of Calm, Angry, got "Sleepy")"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "target": "#ghost"}]}]})",
       R"(scenes/bad.json: A.Everything.target: no object with id "ghost" in this file)"},
      {R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Everything", "peer": "#a/Everything"}]}]})",
       "scenes/bad.json: A.Everything.peer: Everything is not a Recorder"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "template": "@prefabs/missing.json"}]}]})",
       "scenes/bad.json: A.Everything.template: prefabs/missing.json: cannot read the file"},
      {R"({"objects": [{"name": "A", "prefab": "prefabs/a.json"}]})",
       "prefabs/b.json: B.prefab: prefab cycle: prefabs/a.json -> prefabs/b.json -> prefabs/a.json"},
      {R"({"objects": [{"name": "A", "prefab": "../outside.json"}]})",
       R"(scenes/bad.json: A.prefab: "../outside.json" is not a file inside the asset folder)"},
      {R"({"objects": [{"id": "x", "name": "A"}, {"id": "x", "name": "B", "prefab": "prefabs/ok.json"}]})",
       R"(scenes/bad.json: B.id: the id "x" is used twice in this file)"},
      {R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Recorder"},
          {"type": "Everything", "onFire": [{"target": "#a/Recorder", "method": "pang"}]}]}]})",
       R"(scenes/bad.json: A.Everything.onFire: Recorder has no method "pang")"},
      {R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Recorder"},
          {"type": "Everything", "onFire": [{"target": "#a", "method": "pang"}]}]}]})",
       R"(scenes/bad.json: A.Everything.onFire: no component of the target has a method "pang")"},
      {R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Recorder"},
          {"type": "Everything", "onFire": [{"target": "#a/Recorder", "method": "count", "argument": "3"}]}]}]})",
       R"(scenes/bad.json: A.Everything.onFire: expected a whole number, got "3")"},
      {R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Recorder"},
          {"type": "Everything", "onFire": [{"target": "#a/Recorder", "method": "greet", "argument": "#a/Everything"}]}]}]})",
       R"(scenes/bad.json: A.Everything.onFire: Everything is not a Recorder)"},
      {R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Recorder"},
          {"type": "Everything", "onFire": [{"target": "#a/Recorder", "method": "say"}]}]}]})",
       R"(scenes/bad.json: A.Everything.onFire: say takes a string)"},
      {R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Recorder"},
          {"type": "Everything", "onFire": [{"target": "#a/Recorder", "method": "ping", "argument": 1}]}]}]})",
       R"(scenes/bad.json: A.Everything.onFire: ping takes no argument, got 1)"},
  };
  for (auto& c : cases) {
    assets.write("scenes/bad.json", c.scene);
    // A new loader for each case, so nothing one case loaded can change the message of the next.
    engine::SceneLoader fresh(world, assets.path());
    platform::log::ScopedCapture log;
    // Some scenes run to thousands of characters, so failure messages show only the first 120.
    const std::string shown = c.scene.substr(0, 120);
    EXPECT_FALSE(fresh.loadScene("scenes/bad.json")) << shown;
    // Asserted rather than expected, because the next line reads the first entry.
    ASSERT_EQ(log->lines.size(), 1u) << shown;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(log->lines[0].text.rfind(c.line, 0), 0u) << log->lines[0].text.substr(0, 300);
    // The world is shared by the cases, so objects left by one would also be counted in those
    // after it. In the case where the id "x" is used twice the fault is in the second object, and
    // the first must be gone too.
    EXPECT_EQ(world.objectCount(), 0u) << "nothing half-built stays: " << shown;
  }
}

// Layers are written by name, as the game's layer file names them; a number still works.
TEST_F(SceneLoaderTest, LayersByNameOrNumber) {
  // An empty result means the name is unknown; 0 is a real layer and cannot serve as that sign.
  auto byName = [](const std::string& name) -> std::optional<int> {
    if (name == "Default") return 0;
    if (name == "Crowd") return 8;
    return std::nullopt;
  };
  // The layer is raw JSON text, so a name carries its own quotes and a number has none. "Default"
  // is accepted even without the lookup, while "Crowd" needs it. 4294967304 is 2^32 + 8 and would
  // pass as layer 8 if it were cut to 32 bits before the range check.
  struct Case {
    const char* layer;
    bool names;  // the loader knows the layer names
    int index;   // -1: refused
  } cases[] = {
      {R"("Crowd")", true, 8}, {"3", true, 3}, {R"("Default")", false, 0}, {R"("Nope")", true, -1},
      {R"("Crowd")", false, -1}, {"40", true, -1}, {"-1", true, -1}, {"1.5", true, -1}, {"4294967304", true, -1},
  };
  for (const Case& c : cases) {
    assets.write("scenes/layer.json", std::string(R"({"objects": [{"name": "A", "layer": )") + c.layer + "}]}");
    // With no names the loader gets an empty function, so it has to test for one before calling
    // it.
    engine::SceneLoader fresh(world, assets.path(), c.names ? byName : std::function<std::optional<int>(const std::string&)>{});
    platform::log::ScopedCapture log;
    auto built = fresh.loadScene("scenes/layer.json");
    if (c.index < 0) {
      EXPECT_FALSE(built) << c.layer;
      ASSERT_EQ(log->lines.size(), 1u) << c.layer;
      // The whole line is compared here, and it repeats the value as the file wrote it, quotes
      // included.
      EXPECT_EQ(log->lines[0].text, std::string("scenes/layer.json: A.layer: unknown layer ") + c.layer);
      continue;
    }
    ASSERT_TRUE(built) << c.layer;
    EXPECT_EQ(built->roots[0]->layer(), c.index) << c.layer;
    // No frame runs in this test, so a plain destroy would leave the object in the world for the
    // next case.
    world.destroyImmediate(*built->roots[0]);
  }
}

TEST_F(SceneLoaderTest, SceneLoadKeepsOnlyKeptObjectsAndABadSceneLeavesTheOldOne) {
  // A scene's place in this list is its build index: boot is 0, one is 1 and broken is 2.
  assets.write("build.json", R"({"scenes": ["scenes/boot.json", "scenes/one.json", "scenes/broken.json"]})");
  assets.write("scenes/boot.json", R"({"objects": [{"name": "Loader"}, {"name": "Scenery"}]})");
  assets.write("scenes/one.json", R"({"objects": [{"name": "Level", "components": [{"type": "Recorder"}]}]})");
  assets.write("scenes/broken.json", R"({"objects": [{"name": "Level", "components": [{"type": "Nope"}]}]})");
  engine::installScenes(world, assets.path());
  std::vector<std::string> loaded;
  // Writes index and name together. The scene files give no name of their own, so "boot" and "one"
  // come from their file names.
  world.sceneManager().addLoadedListener([&](const engine::Scene& s) { loaded.push_back(std::to_string(s.buildIndex) + ":" + s.name); });

  ASSERT_TRUE(world.sceneManager().loadNow(0));
  // Loader is marked to survive while Scenery, from the same scene, is not, so the next load must
  // separate the two.
  world.sceneManager().dontDestroyOnLoad(*world.find("Loader"));
  world.sceneManager().load(1);
  EXPECT_NE(world.find("Scenery"), nullptr) << "a load waits for the end of the frame";
  // The load asked for above is carried out within this frame, as its last step.
  world.frame(1.0f / 60);
  EXPECT_NE(world.find("Loader"), nullptr);
  EXPECT_EQ(world.find("Scenery"), nullptr);
  EXPECT_NE(world.find("Level"), nullptr);

  platform::log::ScopedCapture log;
  // Index 2 is in the list, so the request is accepted and the fault appears only when the file is
  // built during the frame.
  world.sceneManager().load(2);
  world.frame(1.0f / 60);
  EXPECT_TRUE(log->contains("unknown component type"));
  EXPECT_NE(world.find("Level"), nullptr) << "the old scene goes on";
  // Index 7 is not in the list, so this is reported at once, with no frame in between.
  world.sceneManager().load(7);
  EXPECT_TRUE(log->contains("no scene with build index 7"));
  // Neither failed load told the listener, so it heard only of scenes that really replaced the old
  // one.
  EXPECT_EQ(loaded, (std::vector<std::string>{"0:boot", "1:one"}));
  EXPECT_EQ(world.sceneManager().activeScene().buildIndex, 1);
}

}  // namespace
