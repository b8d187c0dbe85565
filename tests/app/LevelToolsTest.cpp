// The designer's tools in the real program: a level played on its own leaves the player's
// progress alone, and the level check tells a fit level from one that plays itself.
#include "app/LevelTrial.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "tests/support/LongRun.hpp"
#include "tests/support/ProgramRun.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <sstream>

using nlohmann::json;

namespace {

namespace fs = std::filesystem;

// The stored index of 5 is neither the level played nor one it leads to, so both reading it and
// writing it would show. Two wins make --levels 2 complete, and the second load of build index 1
// shows that a pass repeats the level instead of going on to the next.
TEST(LevelToolsTest, ALevelPlayedAloneComesBackAfterEachOutcomeAndKeepsNothing) {
  test::TempDir dir;
  const auto data = dir.path() / "data";
  // The store below is opened before the program has run, so the test makes the folder itself.
  fs::create_directories(data);
  {
    platform::prefs::PreferenceStore prefs(data / platform::prefs::PreferenceStore::fileName);
    prefs.setInt("LEVEL_INDEX", 5);
  }
  const auto trace = dir.path() / "t.jsonl";
  auto r = test::runProgram("--headless --autoplay --levels 2 --level scenes/level1.json --data " + data.string() +
                            " --trace " + trace.string());
  ASSERT_EQ(r.status, 0) << r.out;
  const auto lines = test::readLines(trace);
  EXPECT_EQ(test::ofType(lines, "scene", {"build_index", "name"}),
            (std::vector<json>{{{"build_index", 0}, {"name", "boot"}},
                               {{"build_index", 1}, {"name", "level1"}},
                               {{"build_index", 1}, {"name", "level1"}}}));
  EXPECT_EQ(test::ofType(lines, "outcome", {"result"}), (std::vector<json>{{{"result", "pass"}}, {{"result", "pass"}}}));
  // These lines are const, so a missing level is read through value() with a default; the index
  // operator may not be used for a key that a const json lacks.
  for (auto& l : lines) EXPECT_NE(l.value("level", ""), "error") << l;

  // The stored level, the tutorial's flag and the outbox are as they were.
  platform::prefs::PreferenceStore prefs(data / platform::prefs::PreferenceStore::fileName);
  // Two passes in the normal flow would have moved the stored level on.
  EXPECT_EQ(prefs.getInt("LEVEL_INDEX", -1), 5);
  EXPECT_FALSE(prefs.hasKey("TUTORIAL_SHOWN"));
  // Nothing put an outbox here beforehand, so its absence shows that the run did not even create
  // one.
  EXPECT_FALSE(fs::exists(data / "outbox.sqlite"));

  r = test::runProgram("--headless --level scenes/nowhere.json --data " + data.string());
  // A scene that is not there ends with status 1, and the message repeats the path as it was
  // given.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("\"scenes/nowhere.json\" is not a file inside the asset folder"), std::string::npos) << r.out;
}

// A level played alone is named as the build names it, or by its file while the build lacks it.
TEST(LevelToolsTest, ALevelPlayedAloneIsNamedAfterItsPlaceInTheBuild) {
  // The position in this list gives the number: the boot scene is at 0, so scenes/level3.json at 3
  // is "Level 3". The whole path has to match, which is why drafts/level3.json falls back to its
  // file name without the extension. The boot scene is in the list but is no level, so it gets its
  // file name too.
  const std::vector<std::string> build{"scenes/boot.json", "scenes/level1.json", "scenes/level2.json", "scenes/level3.json"};
  const std::pair<const char*, const char*> cases[] = {{"scenes/level3.json", "Level 3"},
                                                       {"scenes/level1.json", "Level 1"},
                                                       {"scenes/draft_wall.json", "draft_wall"},
                                                       {"drafts/level3.json", "level3"},
                                                       {"scenes/boot.json", "boot"}};
  for (auto [scene, name] : cases) EXPECT_EQ(app::trialLevelName(build, scene), name) << scene;
}

// A wall with one gate straight ahead and a boss of one hit point: holding on wins it, and fast.
constexpr const char* kLazyLevel = R"({ "name": "lazy", "objects": [
  { "id": "camera", "name": "Main Camera", "position": [0, 4, -9], "rotation": [12, 0, 0],
    "components": [ { "type": "Camera" }, { "type": "OffsetFolloer", "following": "#leader" } ] },
  { "id": "manager", "name": "GameManager", "position": [0, 33, -7], "rotation": [25, 0, 0],
    "components": [ { "type": "GameManager", "crowdingforce": 8, "numberUI": "#label/CamFacer", "ui": "#ui/UICtrl" } ] },
  { "id": "input", "name": "Input", "components": [ { "type": "InputController" } ] },
  { "id": "label", "name": "Count", "components": [ { "type": "WorldText", "text": "1", "height": 0.6 },
    { "type": "CamFacer", "powerlevel": "#label/WorldText" } ] },
  { "id": "boss", "name": "Boss", "position": [0, 30, 5], "rotation": [0, 180, 0], "prefab": "prefabs/boss.json",
    "components": [ { "type": "BossCtrl", "hp": 1 } ] },
  { "id": "leader", "name": "Climber", "position": [0, 1, -0.5], "prefab": "prefabs/climber.json",
    "components": [ { "type": "PlayerController", "camc": "#input/InputController", "boss": "#boss" } ] },
  { "id": "a", "name": "Gate a", "position": [0, 8, -0.5], "prefab": "prefabs/gate.json",
    "components": [ { "type": "GateCtrl", "additive": true, "gatevalue": 5, "pairedgates": ["#b/GateCtrl"] } ] },
  { "id": "b", "name": "Gate b", "position": [4, 8, -0.5], "prefab": "prefabs/gate.json",
    "components": [ { "type": "GateCtrl", "additive": true, "gatevalue": -5, "pairedgates": ["#a/GateCtrl"] } ] },
  { "id": "ui", "name": "UI", "prefab": "prefabs/level_ui.json" } ] })";

// A newline at the end adds no empty entry, so back() is the last line printed. An empty text
// gives an empty vector, which has no back().
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The check runs on a copy of the program and its assets, since the build list is replaced and two
// scenes are added. The list holds one fit level, one that wins itself and one that cannot be
// loaded, so each kind of verdict appears in one table.
TEST(LevelToolsTest, TheLevelCheckPassesAFitLevelAndNamesWhatIsWrongWithAnother) {
  test::TempDir dir;
  fs::create_directory(dir.path() / "bin");
  const auto binary = dir.path() / "bin" / "swarmclimb";
  fs::copy_file(SWARMCLIMB_BINARY, binary);
  fs::copy(SWARMCLIMB_ASSETS, dir.path() / "assets", fs::copy_options::recursive);
  dir.write("assets/scenes/lazy.json", kLazyLevel);
  // The loader refuses a field it does not know and names it by object and field, here
  // Wall.colour.
  dir.write("assets/scenes/broken.json", R"({ "objects": [ { "name": "Wall", "colour": "red" } ] })");
  dir.write("assets/build.json",
            R"({ "scenes": ["scenes/boot.json", "scenes/level1.json", "scenes/lazy.json", "scenes/broken.json"] })");

  auto r = test::runBinary(binary.string(), "--check-levels --data " + (dir.path() / "data").string());
  // One unfit level is enough to fail the whole check.
  EXPECT_EQ(r.status, 1) << r.out;
  std::vector<std::string> table;  // without the failed games' own lines on stderr
  for (const std::string& line : lines(r.out))
    if (line.rfind("swarmclimb: ", 0) != 0) table.push_back(line);
  // A heading, three levels and the summary make five lines; the boot scene gets no row. The rows
  // are indexed below, so a wrong count has to end the test here.
  ASSERT_EQ(table.size(), 5u) << r.out;
  EXPECT_EQ(table[0].rfind("level scene", 0), 0u) << r.out;

  // Level 1: the bot wins with climbers to spare over the boss; holding on loses.
  std::istringstream first(table[1]);
  std::string number, scene, bot, atTop, margin, seconds, unit, peak, hold, verdict;
  // The row is split at white space, so these names must follow the order of the printed columns.
  // The unit takes the word after the seconds, and the verdict takes one word only, enough for
  // "ok".
  first >> number >> scene >> bot >> atTop >> margin >> seconds >> unit >> peak >> hold >> verdict;
  EXPECT_EQ(scene, "scenes/level1.json");
  EXPECT_EQ(bot, "won");
  EXPECT_GT(std::stoi(margin), 0);
  EXPECT_GE(std::stoi(peak), std::stoi(atTop));
  // These are the same bounds that the check names in its own "outside 30-60 s".
  EXPECT_GE(std::stod(seconds), 30);
  EXPECT_LE(std::stod(seconds), 60);
  // A fit level must be lost without steering, or the player's choices would not matter.
  EXPECT_EQ(hold, "lost");
  EXPECT_EQ(verdict, "ok");

  EXPECT_NE(table[2].find("scenes/lazy.json"), std::string::npos) << r.out;
  // One row gives both reasons, joined by a semicolon. The climber and gate a share x 0, so
  // holding on meets the gate of +5, and 1 + 5 = 6 climbers face a boss of one hit point. The text
  // searched for starts after the number of seconds, so the exact time does not matter.
  EXPECT_NE(table[2].find("s is outside 30-60 s; won without steering"), std::string::npos) << r.out;
  // A level that cannot be loaded gets a row of its own and does not stop the check.
  EXPECT_NE(table[3].find("could not be played: scenes/broken.json: Wall.colour: unknown field"), std::string::npos) << r.out;
  // The broken level counts in the total, as a level that is not fit.
  EXPECT_EQ(table[4], "1 of 3 levels fit");

  // One level alone, by its file.
  r = test::runBinary(binary.string(), "--check-levels --level scenes/level1.json --data " + (dir.path() / "data").string());
  // The build still lists the lazy and the broken level, but --level leaves them out of both the
  // count and the status.
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(lines(r.out).back(), "1 of 1 levels fit");
}

// The whole cycle, as a designer checks it before a release: every level fit.
TEST(LevelToolsTest, EveryLevelOfTheGameIsFit) {
  // This plays the whole game as shipped, so it is skipped unless a long run is asked for.
  if (!test::longRun()) GTEST_SKIP() << "the full level check runs under ./test --long";
  test::TempDir dir;
  const auto r = test::runProgram("--check-levels --data " + (dir.path() / "data").string());
  EXPECT_EQ(r.status, 0) << r.out;
  // The number is written out, so adding or removing a level in the build means changing it here.
  // The boot scene is not counted.
  EXPECT_EQ(lines(r.out).back(), "12 of 12 levels fit") << r.out;
}

}  // namespace
